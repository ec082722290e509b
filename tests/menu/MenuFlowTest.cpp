// The menu's flow around the shop: the first run (consent, name, first skin), a later launch, the
// count routine, the click of every button, the menu reward and the play control.
#include "menu/MenuFixture.h"
#include "core/TriggerOver.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/sdk/ReleaseSettings.h"
#include "platform/sdk/SdkHost.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/ui/Slider.h"

namespace bf::test {
namespace {

class MenuFlowTest : public MenuFixture {};

TEST_F(MenuFlowTest, AFirstRunAsksConsentThenANameThenTheFirstSkin) {
  Open();  // a fresh installation
  ASSERT_TRUE(manager().PrivacyPolicyPanel->activeSelf());
  EXPECT_FALSE(manager().PlayerNamePanel->activeSelf()) << "the name is asked once consent is given, not under it";
  EXPECT_FALSE(manager().MainMenuPanels->activeSelf());
  Press("Overlays/PrivacyPolicyPanel/Box/Accept");
  EXPECT_EQ(Int(GlobalValues::_PrivacyPolicyAcceptance), 1);
  EXPECT_TRUE(manager().PlayerNamePanel->activeSelf());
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
    GlobalValues::Sound = 1;
    // Browsing takes the offer away from the buy button: it holds a slot of the animal on show again.
    if (b->gameObject() == manager().BuyButtonSpecialAttack.get()) manager().OnAttackButton(manager().currentIndex, 1);
    source->Stop();
    source->clip = nullptr;
    b->onClick.Invoke();
    // The one press that turns the effects off is rightly not heard.
    const bool heard = GlobalValues::Sound == 1;
    EXPECT_EQ(source->isPlaying() && source->clip == click, heard) << b->gameObject()->name();
  }
  // With the sound switched off nothing plays.
  GlobalValues::Sound = 0;
  source->Stop();
  At("Screens/MainMenuPanels/Button2_SKINS")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_FALSE(source->isPlaying());
}

// The main menu's entries open their screens, and each screen's way back leaves the main menu on show.
TEST_F(MenuFlowTest, MenuEntriesOpenTheirScreensAndComeBack) {
  struct Case {
    const char* entry;
    const char* screen;
    const char* back;
    bool columnWhileOpen;
  } const cases[] = {
      {"Button0_PLAY", "Overlays/LevelSelection", "Overlays/LevelSelection/BackButton", true},
      {"Button3_ANIMALS", "Screens/AnimalPanel/AnimalsBack", "Screens/AnimalPanel/AnimalsBack", false},
      {"Button8_SETTINGS", "Overlays/Settings/Panel", "Overlays/Settings/Panel/Card/Close", true},
  };
  OpenReturning();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Press(std::string("Screens/MainMenuPanels/") + c.entry);
    EXPECT_TRUE(At(c.screen)->activeInHierarchy());
    EXPECT_EQ(manager().MainMenuPanels->activeSelf(), c.columnWhileOpen);
    EXPECT_TRUE(manager().AnimalPanel->activeSelf());
    Press(c.back);
    EXPECT_FALSE(At(c.screen)->activeInHierarchy());
    EXPECT_TRUE(manager().MainMenuPanels->activeSelf());
  }
}

// The back key closes the screen on top; on the main menu it asks whether to leave, and once more
// takes the question away. It never skips the consent.
TEST_F(MenuFlowTest, TheBackKeyClosesTheTopScreenThenAsksToLeave) {
  auto back = [this] {
    InputScript script(*engine_->GetSubsystem<InputState>());
    script.TapKey(KeyCode::Escape);
    Step(3);
  };
  Open([] {
    GlobalValues::PlayerPanel = 1;
    GlobalValues::WolfTexturePanelFirstTime = 1;
  });
  back();
  EXPECT_TRUE(manager().PrivacyPolicyPanel->activeSelf());
  EXPECT_FALSE(manager().exitpanel->activeSelf());
  Press("Overlays/PrivacyPolicyPanel/Box/Accept");

  Press("Screens/MainMenuPanels/Button0_PLAY");
  Press("Overlays/LevelSelection/Mode2Tab");
  back();
  EXPECT_FALSE(At("Overlays/LevelSelection")->activeSelf());
  EXPECT_FALSE(manager().exitpanel->activeSelf());
  back();
  EXPECT_TRUE(manager().exitpanel->activeSelf());
  EXPECT_FALSE(manager().MainMenuPanels->activeSelf());
  back();
  EXPECT_FALSE(manager().exitpanel->activeSelf());
  EXPECT_TRUE(manager().MainMenuPanels->activeSelf());
  EXPECT_FALSE(engine_->application.quitRequested);
}

// A message over a view (not enough coins over the customisation) is what the back key closes.
TEST_F(MenuFlowTest, TheBackKeyClosesAMessageBeforeTheViewBehindIt) {
  OpenReturning([] { GlobalValues::Coins = 100; });
  Press("Screens/MainMenuPanels/Button1_CUSTOMISE");
  Press("Screens/CustomizePanel/Panel/UpgradeTab");
  Press("Screens/CustomizePanel/Panel/UpgradeView/Health/Buy");
  ASSERT_TRUE(manager().NoShopPanel->activeSelf());
  InputScript script(*engine_->GetSubsystem<InputState>());
  script.TapKey(KeyCode::Escape);
  Step(3);
  EXPECT_FALSE(manager().NoShopPanel->activeSelf());
  EXPECT_TRUE(At("Screens/CustomizePanel")->activeSelf()) << "the view behind the message stays";
}

// In the views that replace the main menu the back key does what their Back button does.
TEST_F(MenuFlowTest, TheBackKeyLeavesTheCustomisationAndTheAnimalBrowser) {
  OpenReturning();
  for (const char* entry : {"Screens/MainMenuPanels/Button1_CUSTOMISE", "Screens/MainMenuPanels/Button3_ANIMALS"}) {
    SCOPED_TRACE(entry);
    Press(entry);
    ASSERT_FALSE(manager().MainMenuPanels->activeSelf());
    InputScript script(*engine_->GetSubsystem<InputState>());
    script.TapKey(KeyCode::Escape);
    Step(3);
    EXPECT_TRUE(manager().MainMenuPanels->activeSelf());
    EXPECT_FALSE(At("Screens/CustomizePanel")->activeSelf());
    EXPECT_FALSE(At("Screens/AnimalPanel/AnimalsBack")->activeSelf());
    EXPECT_FALSE(manager().exitpanel->activeSelf()) << "one press, one step back";
  }
}

// With a controller the menu is walked with the d-pad: the selected widget is outlined, and the
// south button presses it.
TEST_F(MenuFlowTest, AControllerWalksTheMainMenu) {
  OpenReturning([] { GlobalValues::PlayerName = "Aurora"; });
  Step(90);
  InputState* in = engine_->GetSubsystem<InputState>();
  const auto tap = [&](PadButton b) {
    InputScript(*in).TapPad(b);
    Step(2);
  };
  tap(PadButton::DPadDown);
  ASSERT_NE(es_->currentSelectedGameObject(), nullptr);
  EXPECT_TRUE(es_->padFocus());
  GameObject* play = At("Screens/MainMenuPanels/Button0_PLAY");
  for (int i = 0; i < 12 && es_->currentSelectedGameObject() != play; ++i) tap(PadButton::DPadDown);
  for (int i = 0; i < 12 && es_->currentSelectedGameObject() != play; ++i) tap(PadButton::DPadUp);
  ASSERT_EQ(es_->currentSelectedGameObject(), play) << "the play button can be reached";
  tap(PadButton::South);
  EXPECT_TRUE(At("Overlays/LevelSelection")->activeInHierarchy());
  tap(PadButton::East);  // back
  EXPECT_FALSE(At("Overlays/LevelSelection")->activeInHierarchy());
}

// The free-coins button shows a rewarded advert; each one watched to the end pays 500 coins once,
// and an advert shown for another reason pays nothing.
TEST_F(MenuFlowTest, AWatchedRewardedAdvertPaysFiveHundredCoinsOncePerReward) {
  HouseNetworkSettings house;
  house.latencySeconds = 0.2;
  SdkHostOptions options;
  options.dataDir = dir_.path();
  options.house = house;
  SdkRuntime& sdk = InstallSdk(*engine_, options);
  withAds_ = true;
  release_.units.rewarded = "house/rewarded";
  OpenReturning([] { GlobalValues::Coins = 20; });
  AdMobManager* ads = AdMobManager::Instance.get();
  ASSERT_TRUE(ads);
  auto watch = [&] {
    Step(2);
    ASSERT_TRUE(sdk.fullScreen().has_value()) << "a rewarded advert is on screen";
    Step(static_cast<int>(house.rewardedLength * 60) + 60);
    ASSERT_FALSE(sdk.fullScreen().has_value());
    Step(60);  // the next one loads
  };
  Press("Screens/MainMenuPanels/Button4_+500 FREE COINS");
  watch();
  EXPECT_EQ(Int(GlobalValues::_Coins), 520);
  EXPECT_EQ(manager().TotalCoins->text, "520");
  EXPECT_FALSE(MainMenuManager::menureward);

  ads->ShowRewardedVideo();  // not asked for by the menu
  watch();
  EXPECT_EQ(Int(GlobalValues::_Coins), 520);

  Press("Screens/MainMenuPanels/Button4_+500 FREE COINS");
  watch();
  EXPECT_EQ(Int(GlobalValues::_Coins), 1020);
  EXPECT_EQ(manager().TotalCoins->text, "1020");
}

// Every way out saves the skins the player owns, and never the designed values over them: a quit
// while consent is still being asked comes before the start-up has read the saved ownership.
TEST_F(MenuFlowTest, EveryQuitKeepsTheOwnedSkins) {
  struct Case {
    const char* name;
    int framesBeforeQuit;
    std::function<void()> quit;
    bool quitAsked;  // the game asked the host to end
  } const cases[] = {
      {"exit panel", 60,
       [this] {
         Press("Screens/MainMenuPanels/Button9_EXIT");
         Press("Overlays/ExitPanel/Box/Yes");
       },
       true},
      {"declined consent at once", 1, [this] { Press("Overlays/PrivacyPolicyPanel/Box/Decline"); },
       true},
      {"window closed", 60, [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Open(
        [] {
          GlobalValues::PlayerPanel = 1;
          GlobalValues::WolfTexturePanelFirstTime = 1;
          PlayerPrefs::SetInt("Texture2", 1);  // bought in an earlier session
        },
        c.framesBeforeQuit);
    if (c.framesBeforeQuit > 1) Press("Overlays/PrivacyPolicyPanel/Box/Accept");
    c.quit();
    EXPECT_EQ(engine_->application.quitRequested, c.quitAsked);
    engine_->NotifyQuit();  // what the host does when its loop ends
    EXPECT_EQ(Int("Texture2"), 1);
    EXPECT_EQ(Int("Texture3"), 0);
  }
}

// The privacy policy, rate and more games open through the platform: the store app on Android, its
// web page elsewhere; only web and store addresses are opened.
TEST_F(MenuFlowTest, PolicyRateAndMoreGamesOpenTheReleaseLinks) {
  content_.folder = FindContentFolder();  // the release's links
  Open([] {
    GlobalValues::PlayerPanel = 1;
    GlobalValues::WolfTexturePanelFirstTime = 1;
  });
  Press("Overlays/PrivacyPolicyPanel/Box/ReadPolicy");
  Press("Overlays/PrivacyPolicyPanel/Box/Accept");
  ReleaseSettings release;
  ASSERT_EQ(LoadReleaseSettings(content_.folder / "release.json", release), "");
  const std::string id = Application::identifier();
  Press("Screens/MainMenuPanels/Button5_RATE US");
  engine_->application.platform = RuntimePlatform::Android;
  Press("Screens/MainMenuPanels/Button5_RATE US");
  Press("Screens/MainMenuPanels/Button6_MORE GAMES");
  for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)", "intent://x"}) manager().MoreGames(refused);
  EXPECT_EQ(engine_->application.openedUrls,
            (std::vector<std::string>{release.links.privacyPolicy, release.links.storePagePrefix + id, release.links.storeAppPrefix + id,
                                      release.links.moreGames.at(0)}));
  EXPECT_TRUE(Logged("MoreGames: not a web or store address, not opened: file:///etc/passwd"));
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
  manager().OnPlay();
  EXPECT_TRUE(manager().LoadingScreen->activeSelf());
  Step(60 * 8);
  EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
  EXPECT_FALSE(manager().LoadingScreen->activeSelf());
  EXPECT_TRUE(told);
  EXPECT_TRUE(At("Overlays/LevelSelection")->activeSelf()) << "the player picks a level that exists";
  EXPECT_TRUE(LoggedError("LoadingWait: no level 7 to play (the catalogue has 3)"));

  GlobalValues::CurrentLevel = 2;
  manager().OnPlay();
  Slider* bar = manager().LoadingSlider.get();
  EXPECT_LT(bar->normalizedValue(), 0.05f);
  Step(60 * 3);
  const float part = bar->normalizedValue();
  EXPECT_GT(part, 0.2f);
  EXPECT_LT(part, 0.8f);
  Step(60 * 5);
  EXPECT_EQ(SceneManager::activeBuildIndex(), 2);
}

}  // namespace
}  // namespace bf::test
