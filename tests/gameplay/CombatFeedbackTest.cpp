// What the player sees of a fight: the health bar and number follow the animal's health, a hit
// flashes the screen red, stamina shows while running, and the failure screen says why.
#include <gtest/gtest.h>

#include "gameplay/HitMarks.h"
#include "gameplay/PlayerDeath.h"
#include "gameplay/PlayerVitals.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Image.h"
#include "gameplay/GameplayFixture.h"

namespace bf::test {
namespace {

// Plays short missions in the fixture's headless game and compares the on-screen widgets with the
// state behind them. Each test calls Play first, which loads the gameplay scene, presses the
// objective panel's continue button and runs a frame; the player, the vitals and the hit marks are
// looked up after that. Tests then deal damage or steer directly and step frames before reading a
// widget. Object pointers belong to the current scene, so they must be fetched again after Fresh.
class CombatFeedbackTest : public GameplayFixture {
 protected:
  void Play(LevelManager::Levels level = MakeLevel({{Species::Zebra, 2}})) {
    StartMission({level});
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    Step();
  }
  AnimalController* Player() { return gm().SpawnedCharacterModel->GetComponent<AnimalController>(); }
  PlayerVitals* Vitals() { return FindObjectOfType<PlayerVitals>(); }
  // The placeholder turns an absent widget into a readable text mismatch instead of a null
  // dereference.
  std::string Reason() { return gm().FailureReasonText ? gm().FailureReasonText->text : "<no reason widget>"; }
};

TEST_F(CombatFeedbackTest, HealthBarAndNumberFollowHealthAndAHitFlashes) {
  Play();  // the test wolf has 300 health
  Player()->defence = 0;  // each hit taken in full
  PlayerVitals* v = Vitals();
  ASSERT_TRUE(v);
  EXPECT_FLOAT_EQ(v->HealthFill->fillAmount, 1.0f);
  EXPECT_EQ(v->HealthText->text, "300/300");
  EXPECT_FALSE(v->HurtFlash->gameObject()->activeSelf());

  // Damage adds up across the rows, so their order matters: 300 - 75 = 225, then 225 - 150 = 75,
  // then 75 - 74.5 = 0.5. That last half point must read as 1, not 0, while the animal still
  // lives.
  struct Case {
    float damage;
    float fill;
    const char* text;
  } cases[] = {{75, 0.75f, "225/300"}, {150, 0.25f, "75/300"}, {74.5f, 0.5f / 300, "1/300"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Player()->ReceiveDamage(c.damage, nullptr);
    Step();
    EXPECT_NEAR(v->HealthFill->fillAmount, c.fill, 1e-4f);
    EXPECT_EQ(v->HealthText->text, c.text);
    EXPECT_TRUE(v->HurtFlash->gameObject()->activeSelf()) << "no flash on a hit";
    EXPECT_GT(v->HurtFlash->color.a, 0.2f);
    // The trail drains down to the fill, never below it.
    EXPECT_GE(v->HealthTrail->fillAmount, v->HealthFill->fillAmount);
    // A hundred frames let the trail catch up and the flash go out, so the next row's flash can
    // only come from its own hit.
    StepSeconds(2);
    EXPECT_NEAR(v->HealthTrail->fillAmount, v->HealthFill->fillAmount, 1e-4f);
    EXPECT_FALSE(v->HurtFlash->gameObject()->activeSelf()) << "the flash did not fade";
  }
}

TEST_F(CombatFeedbackTest, StaminaShowsWhileRunningAndRefilling) {
  Play();
  PlayerVitals* v = Vitals();
  ASSERT_TRUE(v);
  Player()->stamina()->constantValue = false;
  Step();
  EXPECT_FALSE(v->StaminaBar->activeSelf());
  Player()->SetJoystick({0, 1});
  Player()->sprint = true;
  StepSeconds(1);
  EXPECT_TRUE(v->StaminaBar->activeSelf());
  EXPECT_LT(v->StaminaFill->fillAmount, 1.0f);
  Player()->SetJoystick({0, 0});
  Player()->sprint = false;
  // Refilling is given 1500 frames at rest, after which the bar must be hidden as it was before
  // the run.
  StepSeconds(30);
  EXPECT_FALSE(v->StaminaBar->activeSelf()) << "a full bar at rest stays up";
}

TEST_F(CombatFeedbackTest, EachHitOnAnOpponentShowsItsMarkAndDamageNumber) {
  Play();
  auto* marks = HitMarks::Instance.get();
  ASSERT_TRUE(marks);
  std::vector<CreatureAI*> zebras = Opponents(Species::Zebra);
  ASSERT_GE(zebras.size(), 2u);
  Transform* wolf = gm().SpawnedCharacterModel->transform();
  for (size_t i = 0; i < 2; ++i)  // in sight, in front of the animal
    zebras[i]->transform()->SetPosition(wolf->position() + wolf->forward() * 4.0f + wolf->right() * (i ? 1.5f : -1.5f));
  Step();
  // This holds the health before the hit, not a loss; the loss is the difference taken after it.
  const float lossBefore = zebras[0]->currentHealth;
  zebras[0]->ReceiveDamage(25, gm().SpawnedCharacterModel.get());
  zebras[1]->ReceiveDamage(12.4f, gm().SpawnedCharacterModel.get());
  Step();
  ASSERT_EQ(marks->popups().size(), 2u);
  EXPECT_FLOAT_EQ(lossBefore - zebras[0]->currentHealth, 25);
  // Texts are in the order of the hits, and 12.4 damage shows as a whole number, -12.
  const char* numbers[] = {"-25", "-12"};
  for (size_t i = 0; i < 2; ++i) {
    const auto& p = marks->popups()[i];
    ASSERT_TRUE(p.number && p.mark);
    EXPECT_EQ(p.number->GetComponent<Text>()->text, numbers[i]);
    EXPECT_TRUE(p.mark->activeSelf());
    EXPECT_TRUE(p.number->activeSelf());
  }
  // The number rises as it fades, and then it goes.
  const float y0 = marks->popups()[0].number->rectTransform()->anchoredPosition.y;
  // Twenty frames on, the popup must still exist to be read; fifty more and the list must be
  // empty.
  StepSeconds(0.4f);
  EXPECT_GT(marks->popups()[0].number->rectTransform()->anchoredPosition.y, y0);
  StepSeconds(1);
  EXPECT_TRUE(marks->popups().empty());
}

TEST_F(CombatFeedbackTest, TheFailureScreenSaysWhy) {
  struct Case {
    const char* name;
    bool timed;
    // Unused in the timed row, where nobody deals the blow.
    Species killer;
    const char* reason;
  } cases[] = {
      {"hyena", false, Species::Hyena, "Killed by a hyena"},
      {"lion", false, Species::Loin, "Killed by a lion"},
      {"elephant", false, Species::Elephant, "Killed by an elephant"},
      {"clock", true, Species::Zebra, "Time ran out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine and store for each row, so no failure screen or reason carries over from the
    // one before.
    Fresh();
    Play(c.timed ? MakeLevel({{Species::Zebra, 1}}, LevelManager::LevelType::TimeAttack, 3)
                 : MakeLevel({{c.killer, 1}}));
    if (!c.timed) {
      std::vector<CreatureAI*> killers = Opponents(c.killer);
      ASSERT_FALSE(killers.empty());
      // Far more than the wolf's 300 health, so one blow kills; the object passed as the attacker
      // is the one the reason has to name.
      Player()->ReceiveDamage(1e6f, killers.front()->gameObject());
    }
    // The timed row runs half a second past its 3 s clock with its zebra left alive; a death gets
    // 1.2 s for the screen to appear.
    StepSeconds(c.timed ? 3.5f : 1.2f);
    ASSERT_TRUE(Shown(gm().CanvasGameFailed));
    EXPECT_EQ(Reason(), c.reason);
  }
  // A death from nowhere still fails the mission, without naming anybody.
  EXPECT_EQ(PlayerDeath::KilledBy(nullptr), "Killed");
}

}  // namespace
}  // namespace bf::test
