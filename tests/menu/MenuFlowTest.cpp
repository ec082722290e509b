// The menu's flow around the shop: the first run (consent, name, first skin), a later launch, the
// count routine, the click of every button, the menu reward and the play control.
#include "menu/MenuFixture.h"
#include "menu/TriggerOver.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/sdk/SdkRuntime.h"

namespace bf::test {
namespace {

class MenuFlowTest : public MenuFixture {};

TEST_F(MenuFlowTest, AFirstRunAsksConsentThenANameThenTheFirstSkin) {
  Open();  // a fresh installation
  ASSERT_TRUE(manager().PrivacyPolicyPanel->activeSelf());
  EXPECT_TRUE(manager().PlayerNamePanel->activeSelf());
  EXPECT_FALSE(manager().MainMenuPanels->activeSelf());
  Press("Overlays/PrivacyPolicyPanel/Box/Accept");
  EXPECT_EQ(Int(GlobalValues::_PrivacyPolicyAcceptance), 1);
  Press("Overlays/PlayerNamePanel/Box/PlayerName");
  {
    InputScript script(*engine_->GetSubsystem<InputState>());
    script.Type("Ráðgjöf");
    Step();
  }
  Press("Overlays/PlayerNamePanel/Box/Confirm");
  EXPECT_EQ(GlobalValues::PlayerName.get(), "Ráðgjöf");
  EXPECT_EQ(Int(GlobalValues::_PlayerPanel), 1);
  EXPECT_FALSE(manager().PlayerNamePanel->activeSelf());
  EXPECT_TRUE(manager().WolfTexturePanel->activeSelf()) << "the first skin is chosen next";
  EXPECT_EQ(manager().CharacterName->text, "Ráðgjöf");
  Press("Screens/WolfTexturePanel/Confirm");
  EXPECT_TRUE(manager().MainMenuPanels->activeSelf());
  EXPECT_EQ(Int(GlobalValues::_WolfTexturePanelFirstTime), 1);
}

TEST_F(MenuFlowTest, ALaterLaunchGoesStraightToTheMainMenu) {
  OpenReturning();
  EXPECT_FALSE(manager().PlayerNamePanel->activeSelf());
  EXPECT_TRUE(manager().MainMenuPanels->activeSelf());
  EXPECT_TRUE(manager().AnimalPanel->activeSelf());
  EXPECT_FALSE(manager().PrivacyPolicyPanel->activeSelf());
}

TEST_F(MenuFlowTest, ACountRunsFromItsStartToItsTargetInRedAndEndsWhite) {
  OpenReturning();
  Text* t = manager().TotalCoins.get();
  manager().StartCount(1000, 600, t, 1.0f);
  EXPECT_EQ(t->text, "1000");
  EXPECT_EQ(t->color, Color(1, 0, 0, 1));
  int last = 1000;
  for (int frame = 0; frame < 55; ++frame) {
    Step();
    const int shown = std::stoi(t->text);
    EXPECT_LE(shown, last);
    EXPECT_GE(shown, 600);
    last = shown;
  }
  EXPECT_LT(last, 1000);
  Step(10);
  EXPECT_EQ(t->text, "600");
  EXPECT_EQ(t->color, Color::white());
}

TEST_F(MenuFlowTest, EveryButtonOfTheMenuPlaysTheClick) {
  OpenReturning();
  AudioSource* source = manager().AudioSource.get();
  const AudioClipPtr click = manager().audioClips.at(0);
  ASSERT_TRUE(click);
  // The attack slots click through their press filter; the attack's buy button once it holds a slot.
  PointerEventData press;
  for (const Ref<GameObject>& slot : manager().Attacks) {
    source->Stop();
    slot->GetComponent<TriggerOver>()->OnPointerDown(press);
    EXPECT_TRUE(source->isPlaying()) << slot->name();
  }
  std::vector<Button*> buttons = menu_.canvas->GetComponentsInChildren<Button>(true);
  ASSERT_GT(buttons.size(), 30u);
  for (Button* b : buttons) {
    if (b->GetComponent<TriggerOver>()) continue;
    source->Stop();
    source->clip = nullptr;
    b->onClick.Invoke();
    EXPECT_TRUE(source->isPlaying() && source->clip == click) << b->gameObject()->name() << " is silent";
  }
  // With the sound switched off nothing plays.
  GlobalValues::Sound = 0;
  source->Stop();
  At("Screens/MainMenuPanels/Button2_SKINS")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MenuFlowTest, TheMenuRewardAddsFiveHundredCoinsPerReward) {
  OpenReturning([] { GlobalValues::Coins = 20; });
  manager().MenuRewrdGranted();
  EXPECT_EQ(Int(GlobalValues::_Coins), 520);
  EXPECT_EQ(manager().TotalCoins->text, "520");
  manager().MenuRewrdGranted();
  EXPECT_EQ(Int(GlobalValues::_Coins), 1020);
}

TEST_F(MenuFlowTest, ShareSendsTheStorePageThroughTheChooser) {
  SdkRuntime& sdk = SdkRuntime::Install(*engine_);
  OpenReturning();
  manager().OnAndroidTextSharingClick();
  Step();
  EXPECT_EQ(manager().subject, "Download Brakenfell");
  ASSERT_EQ(sdk.sharedTexts.size(), 1u);
  EXPECT_EQ(sdk.sharedTexts[0], manager().storePagePrefix + Application::identifier());
  EXPECT_FALSE(LoggedError("ShareAndroidText"));
}

TEST_F(MenuFlowTest, PlayLoadsAnExistingLevelAndTakesTheOverlayDownPastTheLast) {
  engine_->RegisterScene(2, "GamePlay", [](Scene&) {});
  OpenReturning([] { GlobalValues::CurrentLevel = 7; });  // the test catalogue has three levels
  bool told = false;
  manager().onNoLevelToPlay.AddListener([&] { told = true; });
  Press("Screens/MainMenuPanels/Button0_PLAY");
  EXPECT_TRUE(manager().LoadingScreen->activeSelf());
  Step(60 * 8);
  EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
  EXPECT_FALSE(manager().LoadingScreen->activeSelf());
  EXPECT_TRUE(told);
  EXPECT_TRUE(LoggedError("LoadingWait: no level 7 to play (the catalogue has 3)"));

  GlobalValues::CurrentLevel = 2;
  Press("Screens/MainMenuPanels/Button0_PLAY");
  Step(60 * 8);
  EXPECT_EQ(SceneManager::activeBuildIndex(), 2);
}

}  // namespace
}  // namespace bf::test
