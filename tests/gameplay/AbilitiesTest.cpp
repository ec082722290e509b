// The attack buttons' cool-down and shortcuts, the special attack's effect, the opponents' health
// bars, the meat pickup and the player's death, in the gameplay scene.
#include "gameplay/AiHealthSystem.h"
#include "core/AttackTimer.h"
#include "gameplay/GameplayFixture.h"
#include "gameplay/InitSpcialAttack.h"
#include "gameplay/SkyControlPanel.h"
#include "gameplay/SpecialAttackEffect.h"
#include "core/TriggerOver.h"
#include "platform/packages/SkyController.h"
#include "platform/packages/WorldHealthBar.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/input/InputScript.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

class AbilitiesTest : public GameplayFixture {
 protected:
  void Play() {
    PlayerPrefs::SetInt("CharacterSpecialAttack00", 1);
    PlayerPrefs::SetInt("CharacterSpecialAttack01", 1);
    StartMission({MakeLevel({{Species::Zebra, 2}})});
    Click("MissionObjectivePanel", "Panel/ContinueButton");
  }
  GameObject* Button0() { return gm().AttackButton[0].get(); }
  bool Pressable(GameObject* b) { return b->GetComponent<Button>()->IsInteractable(); }
  // A tap on the button, through its press filter.
  static void Press(GameObject* b) {
    PointerEventData e;
    b->GetComponent<TriggerOver>()->OnPointerDown(e);
  }
  AnimalController* Player() { return gm().SpawnedCharacterModel->GetComponent<AnimalController>(); }
  void Fail() {
    Play();
    Player()->ReceiveDamage(1e6f, nullptr);
    StepSeconds(1.2f);
    ASSERT_TRUE(Shown(gm().CanvasGameFailed));
  }
};

TEST_F(AbilitiesTest, AttackButtonCoolsDownForFiveSecondsOfGameTime) {
  for (float scale : {1.0f, 0.1f}) {
    Fresh();
    Play();
    Time::SetTimeScale(scale);
    GameObject* b = Button0();
    Press(b);
    EXPECT_FALSE(Pressable(b));
    EXPECT_EQ(b->GetComponent<Image>()->fillAmount, 0);
    Press(b);
    EXPECT_EQ(LoggedCount("On Down"), 1) << "a press while cooling down is ignored";
    StepSeconds(2.5f / scale);
    EXPECT_NEAR(b->GetComponent<Image>()->fillAmount, 0.5f, 0.02f) << scale;
    StepSeconds(2.4f / scale);  // 4.9 s of game time
    EXPECT_FALSE(Pressable(b)) << scale;
    StepSeconds(0.2f / scale);
    EXPECT_TRUE(Pressable(b)) << scale;
    EXPECT_EQ(b->GetComponent<AttackTimer>()->timer, 0);
  }
}

TEST_F(AbilitiesTest, ShortcutsPressTheButtons) {
  Play();
  InputScript keys(*engine_->GetSubsystem<InputState>());
  keys.TapKey(KeyCode::Alpha2);
  Step(2);
  EXPECT_FALSE(Pressable(gm().AttackButton[1].get()));
  EXPECT_TRUE(Pressable(Button0()));
  EXPECT_TRUE(Logged("On Down"));
  keys.NextFrame().TapKey(KeyCode::Alpha3);  // attack 2 is not owned: its button is hidden
  Step(3);
  EXPECT_EQ(LoggedCount("On Down"), 1);
  InputScript esc(*engine_->GetSubsystem<InputState>());
  esc.TapKey(KeyCode::Escape);
  Step(2);
  EXPECT_TRUE(Shown(gm().PauseCanvas));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  InputScript again(*engine_->GetSubsystem<InputState>());
  again.TapKey(KeyCode::Escape);
  Step(2);
  EXPECT_FALSE(Shown(gm().PauseCanvas));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// A press that fires nothing, because another attack is still playing, costs no cool-down: its
// button stays ready, by tap and by shortcut alike, and fires once the other attack is over.
TEST_F(AbilitiesTest, APressThatFiresNothingCostsNoCoolDown) {
  Play();
  GameObject* second = gm().AttackButton[1].get();
  Press(Button0());
  ASSERT_FALSE(Pressable(Button0()));
  Press(second);
  EXPECT_TRUE(Pressable(second)) << "attack 0 is still playing: attack 1 did not fire";
  EXPECT_FALSE(second->GetComponent<AttackTimer>()->abc);
  InputScript keys(*engine_->GetSubsystem<InputState>());
  keys.TapKey(KeyCode::Alpha2);
  Step(2);
  EXPECT_TRUE(Pressable(second));
  StepSeconds(1.5f);  // attack 0 is over
  Press(second);
  EXPECT_FALSE(Pressable(second));
  EXPECT_EQ(LoggedCount("On Down"), 4) << "every press reached the filter";
}

// The back key acts on the screen in front and on nothing behind it: it pauses the hunt and
// resumes from the pause screen; on the objective panel, the failure and completion screens and
// the loading overlay it does nothing, so their time scale and the waits behind them stay as they
// are. Behind every screen the player's animal takes no keys either.
TEST_F(AbilitiesTest, BackKeyActsOnTheScreenInFrontOnly) {
  struct Case {
    const char* name;
    std::function<void()> reach;  // brings the screen to the front
    float timeScale;                            // as that screen set it, after two presses
    float sceneAfter;                           // seconds to a new scene (0: none is loading)
  };
  const Case cases[] = {
      {"objective panel", [this] { StartMission({MakeLevel({{Species::Zebra, 2}})}); }, 0, 0},
      {"failure", [this] { Fail(); }, 0.1f, 0},
      {"completion",
       [this] {
         Play();
         Kill(Species::Zebra);
         Kill(Species::Zebra);
         StepSeconds(8.2f);
         ASSERT_TRUE(Shown(gm().CanvasGameCompleted));
       },
       1, 0},
      {"loading after home",
       [this] {
         Fail();
         Click("CanvasGameFailed", "Panel/HomeButton");
       },
       1, 6},
      {"loading after restart",
       [this] {
         Fail();
         Click("CanvasGameFailed", "Panel/RestartButton");
       },
       1, 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    c.reach();
    const uint64_t before = gm().GetInstanceID();
    for (int press = 0; press < 2; ++press) {
      InputScript(*engine_->GetSubsystem<InputState>()).TapKey(KeyCode::Escape);
      Step(2);
    }
    EXPECT_FALSE(Shown(gm().PauseCanvas));
    EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale);
    EXPECT_FALSE(Player()->useKeyboard);
    if (c.sceneAfter > 0) {
      StepSeconds(c.sceneAfter + 0.4f);
      EXPECT_TRUE(ActiveScene() == 1 || gm().GetInstanceID() != before) << "the wait was stretched";
    }
  }
  // During the hunt the keys steer again.
  Fresh();
  Play();
  Step();
  EXPECT_TRUE(Player()->useKeyboard);
}

// The mission's panels are walked by the controller while they are shown, and only then: during
// the hunt the stick steers the animal.
TEST_F(AbilitiesTest, TheControllerWalksThePausePanelOnly) {
  Play();
  EventSystem* es = EventSystem::current();
  ASSERT_NE(es, nullptr);
  InputState* in = engine_->GetSubsystem<InputState>();
  const auto tap = [&](PadButton b) {
    InputScript(*in).TapPad(b);
    Step(2);
  };
  tap(PadButton::DPadDown);
  EXPECT_FALSE(es->padFocus()) << "the hunt is not walked";
  InputScript esc(*in);
  esc.TapKey(KeyCode::Escape);
  Step(2);
  ASSERT_TRUE(Shown(gm().PauseCanvas));
  for (int i = 0; i < 6 && !(es->currentSelectedGameObject() && es->currentSelectedGameObject()->name() == "ResumeButton"); ++i)
    tap(PadButton::DPadDown);
  ASSERT_NE(es->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(es->currentSelectedGameObject()->name(), "ResumeButton");
  tap(PadButton::South);
  EXPECT_FALSE(Shown(gm().PauseCanvas));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(es->padFocus()) << "the panel went, and the controller's hold with it";
}

TEST_F(AbilitiesTest, SceneWiredGreyOutStaysGrey) {
  Play();
  GameObject* b = Button0();
  gm().AttackCounter(b);
  EXPECT_EQ(gm().RefButton.get(), b);
  EXPECT_TRUE(gm().abc);
  EXPECT_FALSE(Pressable(b));
  EXPECT_EQ(b->GetComponent<Image>()->fillAmount, 0);
}

TEST_F(AbilitiesTest, SpecialAttackEffectHurtsOpponentsInItsArea) {
  Play();
  std::vector<CreatureAI*> zebras = Opponents(Species::Zebra);
  ASSERT_EQ(zebras.size(), 2u);
  Transform* player = gm().SpawnedCharacterModel->transform();
  Vector3 p = player->position();
  zebras[0]->transform()->SetPosition(p + Vector3(0, 0, 2.5f));
  zebras[1]->transform()->SetPosition(p + Vector3(30, 0, 30));
  player->SetEulerAngles({0, 0, 0});
  const float near0 = zebras[0]->currentHealth, far0 = zebras[1]->currentHealth;
  Step();
  ASSERT_TRUE(Player()->SpecialAttack(0));
  StepSeconds(1.0f);
  auto* init = gm().SpawnedCharacterModel->GetComponent<InitSpcialAttack>();
  ASSERT_TRUE(init->InitObject);
  EXPECT_LT(zebras[0]->currentHealth, near0);
  EXPECT_EQ(zebras[1]->currentHealth, far0);
  EXPECT_EQ(init->InitObject->transform()->parent(), nullptr);
  StepSeconds(1.0f);
  EXPECT_FALSE(init->InitObject) << "the effect removes itself";
}

TEST_F(AbilitiesTest, HealthBarFollowsTheOpponentsHealth) {
  Play();
  Step();
  CreatureAI* zebra = Opponents(Species::Zebra)[0];
  auto* bar = zebra->GetComponentInChildren<AiHealthSystem>()->HealthBAr.get();
  auto* drawn = zebra->GetComponent<WorldHealthBar>();
  EXPECT_FLOAT_EQ(bar->maxValue, zebra->startingHealth);
  EXPECT_FLOAT_EQ(bar->value(), zebra->startingHealth);
  EXPECT_FLOAT_EQ(bar->normalizedValue(), 1);
  zebra->ReceiveDamage(zebra->startingHealth / 4, nullptr);
  Step();
  EXPECT_FLOAT_EQ(bar->normalizedValue(), 0.75f);
  EXPECT_FLOAT_EQ(drawn->shownFraction(), 0.75f) << "the bar over the back shows the same";
  zebra->ReceiveDamage(1e6f, nullptr);
  Step();
  EXPECT_EQ(bar->value(), 0);
  EXPECT_FALSE(drawn->barVisible()) << "the carcass carries no bar";
  EXPECT_EQ(AiHealthSystem::Instence.get(), Opponents(Species::Zebra).back()->GetComponentInChildren<AiHealthSystem>());
}

TEST_F(AbilitiesTest, MeatAtTheCarcassIsTakenByThePlayerOnly) {
  Play();
  CreatureAI* zebra = Opponents(Species::Zebra)[0];
  GameObject* meat = zebra->transform()->Find("Meat")->gameObject();
  EXPECT_FALSE(meat->activeSelf());
  zebra->ReceiveDamage(1e6f, nullptr);
  Step();
  ASSERT_TRUE(meat->activeSelf());
  GameObject* stranger = GameObject::Create("Stranger");
  stranger->AddComponent<SphereCollider>()->radius = 0.5f;
  stranger->transform()->SetPosition(meat->transform()->position());
  Step(3);
  EXPECT_TRUE(meat->activeSelf());
  gm().SpawnedCharacterModel->transform()->SetPosition(meat->transform()->position());
  Step(3);
  EXPECT_FALSE(meat->activeSelf());
  EXPECT_EQ(LoggedCount("Meat collected"), 1);
  EXPECT_EQ(GlobalValues::Coins, 0);
}

TEST_F(AbilitiesTest, PlayersDeathFailsTheMissionOneSecondLater) {
  Play();
  Player()->ReceiveDamage(1e6f, nullptr);
  StepSeconds(0.9f);
  EXPECT_FALSE(Shown(gm().CanvasGameFailed));
  StepSeconds(0.2f);
  EXPECT_TRUE(Shown(gm().CanvasGameFailed));
  EXPECT_TRUE(gm().isFinished);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
}

}  // namespace
}  // namespace bf::test

namespace bf::test {
namespace {

class SkyPanelTest : public GameplayFixture {};

TEST_F(SkyPanelTest, SliderDrivesTheHourAndTheBarShowsTheTransition) {
  StartMission({MakeLevel({{Species::Zebra, 1}})});
  GameObject* panel = GameObject::CreateUI("SkyControlPanel");
  auto* sky = GameObject::Create("Sky")->AddComponent<SkyController>();
  sky->driveRenderSettings = false;
  auto* slider = GameObject::CreateUI("Hour", panel->transform())->AddComponent<Slider>();
  slider->maxValue = 24;
  auto* bar = GameObject::CreateUI("Transition", panel->transform())->AddComponent<Image>();
  auto* control = panel->AddComponent<SkyControlPanel>();
  control->skyController = sky;
  control->slider = slider;
  control->transitionBar = bar;
  // A weather change of 10 s of game time, read at its start, at 4 s and after its end.
  Click("MissionObjectivePanel", "Panel/ContinueButton");  // the world runs again
  sky->SetWeather(SkyWeather::Rain, 10);
  for (auto [hour, seconds, progress] : {std::tuple{6.5f, 0.0f, 0.0f}, {18.0f, 4.0f, 0.4f}, {0.0f, 6.0f, 1.0f}}) {
    StepSeconds(seconds);
    slider->SetValue(hour);
    Step(1, 0.0001f);
    EXPECT_FLOAT_EQ(sky->timeOfDay(), hour);
    EXPECT_NEAR(bar->transform()->localScale().x, progress, 0.01f);
    EXPECT_NEAR(control->m_scale.x, progress, 0.01f);
  }
  control->transitionBar = nullptr;  // the bar is optional
  Step();
}

}  // namespace
}  // namespace bf::test
