// Whole runs of the game without a window, from a fresh data folder: the splash, the menu's first
// run pressed through scripted input the way a player would, and the way into a mission.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Game.h"
#include "core/GlobalValues.h"
#include "gameplay/GameManager.h"
#include "levels/LevelManager.h"
#include "menu/MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/HostSession.h"
#include "platform/host/Platform.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/packages/AnimalController.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/WidgetScript.h"
#include "shell/Setting.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kMenu = "MenuCanvas/";

class MenuRunTest : public ::testing::Test {
 protected:
  void TearDown() override { Quit(); }

  // Starts the game on the data folder and runs it until the menu has started.
  void Launch() {
    Quit();
    engine_ = std::make_unique<Engine>();
    session_ = std::make_unique<HostSession>();
    session_->Open(*engine_, dir_->path());
    InstallPlatform(*engine_, 1280, 720);
    auto content = std::make_shared<GameContent>();
    std::string error;
    ASSERT_TRUE(LoadGameContent(FindContentFolder(), *content, &error)) << error;
    RegisterScenes(*engine_, content);
    engine_->LoadSceneNow(0);
    for (int i = 0; i < 60 * 15 && SceneManager::activeBuildIndex() != 1; ++i) engine_->Frame(kFrame);
    ASSERT_EQ(SceneManager::activeBuildIndex(), 1) << "the splash hands over to the menu";
    Run(60);
  }
  // Ends the run the way a host does when its loop stops.
  void Quit() {
    if (!engine_) return;
    engine_->NotifyQuit();
    session_->Close();
    session_.reset();
    engine_.reset();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Frame(kFrame);
  }

  // A press and release on the widget at `path`, through the input state, as a player's click.
  void Click(const std::string& path) {
    InputScript script(*engine_->GetSubsystem<InputState>());
    ASSERT_TRUE(ClickWidget(script, path)) << "no widget to press at " << path;
    Run(3);
  }
  static std::string PathOf(GameObject* g) {
    std::string path = g->name();
    for (Transform* t = g->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
  }
  static bool Shown(const std::string& path) {
    GameObject* g = GameObject::Find(path);
    return g && g->activeInHierarchy();
  }

  // Consent, a typed name, the first skin confirmed: the first run of an installation.
  void FirstRun(const char* name) {
    ASSERT_TRUE(Shown(kMenu + "Overlays/PrivacyPolicyPanel"));
    Click(kMenu + "Overlays/PrivacyPolicyPanel/Box/Accept");
    ASSERT_TRUE(Shown(kMenu + "Overlays/PlayerNamePanel"));
    Click(kMenu + "Overlays/PlayerNamePanel/Box/PlayerName");
    {
      InputScript script(*engine_->GetSubsystem<InputState>());
      script.Type(name);
      Run(2);
    }
    Click(kMenu + "Overlays/PlayerNamePanel/Box/Confirm");
    ASSERT_TRUE(Shown(kMenu + "Screens/WolfTexturePanel")) << "the first skin is picked after the name";
    Click(kMenu + "Screens/WolfTexturePanel/Confirm");
    ASSERT_TRUE(Shown(kMenu + "Screens/MainMenuPanels"));
  }

  std::unique_ptr<TempDir> dir_ = std::make_unique<TempDir>("bf-run");
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<HostSession> session_;
};

TEST_F(MenuRunTest, TheFirstRunIsAskedOnceAndConsentAtEveryLaunch) {
  Launch();
  FirstRun("Kestrel");
  EXPECT_EQ(GlobalValues::PlayerName.get(), "Kestrel");
  Launch();
  EXPECT_TRUE(Shown(kMenu + "Overlays/PrivacyPolicyPanel"));
  Click(kMenu + "Overlays/PrivacyPolicyPanel/Box/Accept");
  EXPECT_FALSE(Shown(kMenu + "Overlays/PlayerNamePanel"));
  EXPECT_FALSE(Shown(kMenu + "Screens/WolfTexturePanel"));
  EXPECT_TRUE(Shown(kMenu + "Screens/MainMenuPanels"));
  EXPECT_EQ(GlobalValues::PlayerName.get(), "Kestrel");
}

// From a fresh installation to a mission of either mode: the level picked is the one played, under
// its own time of day and weather (not those a previous mission left).
TEST_F(MenuRunTest, PickingALevelAndPressingStartLoadsItsMission) {
  struct Case {
    const char* tab;
    const char* start;
    int level;
  } const cases[] = {{"Mode1Tab", "FirstMode/ButtonRace", 0}, {"Mode2Tab", "SecondMode/ButtonRace2", 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    dir_ = std::make_unique<TempDir>("bf-run");  // a fresh installation
    Launch();
    FirstRun("Kestrel");
    LevelManager* levels = LevelManager::Instance.get();
    ASSERT_TRUE(levels);
    const LevelManager::Levels* level = levels->LevelAt(c.level);
    ASSERT_TRUE(level);
    GlobalValues::Time = 1 - static_cast<int>(level->Time);
    GlobalValues::Weather = (static_cast<int>(level->Wheather) + 3) % 6;
    if (c.level >= LevelManager::kSecondModeFirstLevel)
      PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, c.level), 1);  // a first mission was won

    Click(kMenu + "Screens/MainMenuPanels/Button0_PLAY");
    ASSERT_TRUE(Shown(kMenu + "Overlays/LevelSelection"));
    Click(kMenu + "Overlays/LevelSelection/" + c.tab);
    ASSERT_FALSE(levels->SpawnedLevels.empty());
    Click(PathOf(levels->SpawnedLevels.front().get()));
    EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), c.level);
    Click(kMenu + "Overlays/LevelSelection/" + c.start);
    EXPECT_TRUE(Shown(kMenu + "Overlays/LoadingScreen"));
    EXPECT_EQ(static_cast<int>(GlobalValues::Time), static_cast<int>(level->Time));
    EXPECT_EQ(static_cast<int>(GlobalValues::Weather), static_cast<int>(level->Wheather));
    for (int i = 0; i < 60 * 10 && SceneManager::activeBuildIndex() != 2; ++i) engine_->Frame(kFrame);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 2) << "the mission loads";
    Run(2);
    EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), c.level);
    EXPECT_EQ(static_cast<int>(GlobalValues::Time), static_cast<int>(level->Time));
    EXPECT_EQ(static_cast<int>(GlobalValues::Weather), static_cast<int>(level->Wheather));
    // The mission plays the animal's own template; the showroom shows the same template, whose
    // controller stays off there, so it never takes the player's input.
    ASSERT_TRUE(GameManager::Instance && GameManager::Instance->SpawnedCharacterModel);
    EXPECT_TRUE(GameManager::Instance->SpawnedCharacterModel->GetComponentInChildren<AnimalController>(true));
    SceneManager::LoadSceneAsync(1);
    for (int i = 0; i < 60 * 2 && SceneManager::activeBuildIndex() != 1; ++i) engine_->Frame(kFrame);
    Run(60);
    ASSERT_TRUE(MainMenuManager::Instance && MainMenuManager::Instance->SpawnedCharacterModel);
    auto* onShow = MainMenuManager::Instance->SpawnedCharacterModel->GetComponentInChildren<AnimalController>(true);
    ASSERT_TRUE(onShow);
    EXPECT_FALSE(onShow->enabled()) << "the mission enabled its own copy, not the template";
    ASSERT_TRUE(Setting::instance);
    EXPECT_FLOAT_EQ(Setting::instance->SteerSensitivity->value(), 0.1f) << "the mission set it";
    Quit();
  }
}

}  // namespace
}  // namespace bf::test
