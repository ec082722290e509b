// The clock, the outcome sequences, the prize and level-up, the level skip, the navigation buttons
// and the weather, driven through the gameplay scene.
#include <fmt/format.h>

#include "gameplay/GameplayFixture.h"
#include "platform/render/Light.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "shell/Scorecounter.h"

namespace bf::test {
namespace {

using LT = LevelManager::LevelType;

class MissionOutcomeTest : public GameplayFixture {
 protected:
  AnimalController* Player() { return gm().SpawnedCharacterModel->GetComponent<AnimalController>(); }
  // Steps until another gameplay scene than the one of `before` runs; false after `seconds`.
  bool StepUntilNewMission(uint64_t before, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Step();
      if (GameManager::Instance && GameManager::Instance->GetInstanceID() != before) return true;
    }
    return false;
  }
  void Win() {
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    Kill(Species::Zebra);
    StepSeconds(8.2f);
  }
};

TEST_F(MissionOutcomeTest, ClockCountsDownOnlyInPlayAndFailsBelowZero) {
  StartMission({MakeLevel({{Species::Zebra, 1}}, LT::TimeAttack, 60)});
  EXPECT_EQ(gm().TimeText->text, "60.00 sec");
  StepSeconds(3);  // under the objective panel
  EXPECT_EQ(gm().timeLeft, 60);
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  Step();
  EXPECT_EQ(gm().TimeText->text, "59.98 sec");
  StepSeconds(59.9f);
  EXPECT_FALSE(Shown(gm().CanvasGameFailed));
  StepSeconds(0.2f);
  EXPECT_TRUE(gm().isFinished);
  EXPECT_TRUE(Shown(gm().CanvasGameFailed));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  EXPECT_EQ(gm().timeLeft, 0);
  const std::string shown = gm().TimeText->text;
  StepSeconds(2);
  EXPECT_EQ(gm().TimeText->text, shown);  // the clock stays stopped after the mission is lost
  // The failure asks for the rectangle advert once, and costs and pays nothing.
  EXPECT_EQ(std::count(ads.begin(), ads.end(), AdCall::ShowRectangle), 1);
  EXPECT_EQ(GlobalValues::Coins, 0);
  EXPECT_EQ(GlobalValues::CurrentLevel, 0);
}

TEST_F(MissionOutcomeTest, CompletionPaysAfterThreeAndFiveSeconds) {
  GlobalValues::Coins = 200;
  GlobalValues::Diamonds = 10;
  GlobalValues::RequiredXP = 100;
  std::vector<LevelManager::Levels> catalogue(5, MakeLevel({{Species::Zebra, 1}}));
  StartMission(catalogue, 3);
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  Kill(Species::Zebra);
  EXPECT_FALSE(Shown(gm().MainCanvas));
  EXPECT_FALSE(Shown(gm().MobileCanvas));
  StepSeconds(2.9f);
  EXPECT_FALSE(gm().isFinished);
  StepSeconds(0.2f);
  EXPECT_TRUE(gm().isFinished);
  EXPECT_TRUE(Logged("Game/Mission Completed"));
  EXPECT_TRUE(Logged("fox"));
  // Victory pose: the playing body hidden, the posed body and its camera shown.
  Transform* fox = gm().fox->transform();
  EXPECT_FALSE(fox->GetChild(2)->gameObject()->activeSelf());
  EXPECT_TRUE(fox->GetChild(3)->gameObject()->activeSelf());
  EXPECT_TRUE(fox->GetChild(4)->gameObject()->activeSelf());
  EXPECT_EQ(fox->GetChild(3)->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>()->drawnMaterial()->mainTexture,
            animals->Characters[0].CharacterTextures[0].AnimalTexture.value);
  StepSeconds(4.7f);
  EXPECT_FALSE(Shown(gm().CanvasGameCompleted));
  EXPECT_EQ(GlobalValues::Coins, 200);
  StepSeconds(0.4f);
  EXPECT_TRUE(Shown(gm().CanvasGameCompleted));
  EXPECT_EQ(GlobalValues::Coins, 300);
  EXPECT_EQ(GlobalValues::Diamonds, 15);
  EXPECT_EQ(gm().DiamondText->text, "5");
  EXPECT_EQ(PlayerPrefs::GetInt("Complete"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Level15"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Level4"), 1);
  EXPECT_EQ(GlobalValues::CurrentLevel, 4);
  StepSeconds(1.2f);
  EXPECT_EQ(Scorecounter::instance->Numbertext->text, "100");
}

// A second winning kill during the delay, or a death after the win, must not change the outcome.
TEST_F(MissionOutcomeTest, OutcomeIsDecidedOnce) {
  GlobalValues::Coins = 0;
  StartMission({MakeLevel({{Species::Zebra, 1}, {Species::Gazelle, 1}}), MakeLevel({{Species::Zebra, 1}})});
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  Kill(Species::Gazelle);
  Spawn(Species::Zebra);
  Kill(Species::Zebra);  // wins
  Kill(Species::Zebra);  // within its count again: the original would pay twice
  gm().SpawnedCharacterModel->GetComponent<AnimalController>()->ReceiveDamage(1e6f, nullptr);
  StepSeconds(9);
  EXPECT_TRUE(Shown(gm().CanvasGameCompleted));
  EXPECT_FALSE(Shown(gm().CanvasGameFailed));
  EXPECT_EQ(GlobalValues::Coins, 100);
  EXPECT_EQ(GlobalValues::CurrentLevel, 1);
}

// The player's death is seen before the failure screen: the screen comes a second after the fall,
// with the killer's name, even when the clock runs out during that second.
TEST_F(MissionOutcomeTest, TheFailureScreenFollowsTheFallWithTheFirstReason) {
  StartMission({MakeLevel({{Species::Hyena, 1}}, LT::TimeAttack, 30)});
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  Step();
  gm().timeLeft = 0.4f;
  Player()->ReceiveDamage(1e6f, Opponents(Species::Hyena).front()->gameObject());
  StepSeconds(0.9f);
  EXPECT_TRUE(Player()->isDead());
  EXPECT_FALSE(Shown(gm().CanvasGameFailed));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);  // the fall plays at full speed
  StepSeconds(0.2f);
  ASSERT_TRUE(Shown(gm().CanvasGameFailed));
  EXPECT_EQ(gm().FailureReasonText->text, "Killed by a hyena");
}

TEST_F(MissionOutcomeTest, LevelUpTable) {
  struct Case {
    float xp;
    int required;
    int gain;
    bool levelUp;
    float left;
    int requiredAfter;
  };
  for (Case c : {Case{80, 100, 50, true, 30, 360}, Case{0, 100, 1000, true, 900, 360}, Case{40, 100, 30, false, 70, 100},
                 Case{20, 360, 340, true, 0, 620}}) {
    Fresh();
    animals->Characters[0].CurrentCharacterXP = c.xp;
    GlobalValues::RequiredXP = c.required;
    PlayerPrefs::SetInt("PlayerLevel0", 1);
    auto level = MakeLevel({{Species::Zebra, 1}});
    level.XP = c.gain;
    StartMission({level});
    Win();
    EXPECT_FLOAT_EQ(animals->Characters[0].CurrentCharacterXP, c.left) << c.xp << "+" << c.gain;
    EXPECT_EQ(GlobalValues::RequiredXP, c.requiredAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerLevel0"), c.levelUp ? 2 : 1);
    // Stored with or without a level-up: what is left over, or what was gathered so far.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CurrentCharacterXp0"), c.left);
    EXPECT_EQ(gm().PlayerLevel->text, c.levelUp ? "Level# 2" : "Level# 1");
  }
}

// The level skip starts the next level as completely as the level selection does, after the clock
// ran out and after the player's death alike: a fresh scene with a live animal, the new level's
// opponents only, its own time of day and weather, and a clock that runs. Nothing is paid.
TEST_F(MissionOutcomeTest, LevelSkipStartsTheNextLevelAfresh) {
  for (const bool died : {false, true}) {
    SCOPED_TRACE(died ? "after the player's death" : "after the clock ran out");
    Fresh();
    std::vector<LevelManager::Levels> catalogue(4, MakeLevel({{Species::Zebra, 1}}, LT::TimeAttack, 5));
    catalogue[3] = MakeLevel({{Species::Gazelle, 2}, {Species::Hyena, 1}}, LT::TimeAttack, 30);
    catalogue[3].Detail = "Level four.";
    catalogue[3].Time = LevelManager::Time::Night;
    catalogue[3].Wheather = LevelManager::Wheather::HeavyRain;
    StartMission(catalogue, 2);
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    if (died) {
      Player()->ReceiveDamage(1e6f, nullptr);
      StepSeconds(1.2f);
    } else {
      StepSeconds(5.2f);
    }
    ASSERT_TRUE(Shown(gm().CanvasGameFailed));
    const uint64_t failed = gm().GetInstanceID();
    Click("CanvasGameFailed", "Panel/SkipButton");
    EXPECT_EQ(GlobalValues::CurrentLevel, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Level3"), 1);
    EXPECT_EQ(GlobalValues::Coins, 0);
    EXPECT_EQ(GlobalValues::Time, 1);
    EXPECT_EQ(GlobalValues::Weather, 3);
    EXPECT_FALSE(Shown(gm().CanvasGameFailed));
    ASSERT_TRUE(StepUntilNewMission(failed, 1));
    Step();
    EXPECT_FALSE(gm().isFinished);
    EXPECT_TRUE(Shown(gm().MissionObjectivePanel));
    EXPECT_EQ(gm().MissionObjectiveText->text, "Level four.");
    ASSERT_EQ(gm().QuestList.size(), 2u);
    EXPECT_EQ(Row(0), "Kill 2 Gazelle 0/2");
    EXPECT_EQ(Row(1), "Kill 1 Hyena 0/1");
    EXPECT_EQ(Opponents(Species::Gazelle).size(), 2u);
    EXPECT_EQ(Opponents(Species::Hyena).size(), 3u);
    EXPECT_TRUE(Opponents(Species::Zebra).empty()) << "the failed level's opponents went with its scene";
    EXPECT_EQ(RenderSettings::Get().skybox->name, "NightSky");
    EXPECT_TRUE(Shown(gm().Rain));
    ASSERT_TRUE(Player()->IsAlive());
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    StepSeconds(1);
    EXPECT_NEAR(gm().timeLeft, 29, 0.05f) << "the new level's clock runs";
    EXPECT_TRUE(Player()->Bite()) << "the animal plays";
    Player()->ReceiveDamage(1e6f, nullptr);
    StepSeconds(1.2f);
    EXPECT_TRUE(Shown(gm().CanvasGameFailed)) << "and the new mission can be lost";
  }
}

// Next and Restart start their level as the level selection's start does: under its own time of
// day and weather, whatever the level before left in the store.
TEST_F(MissionOutcomeTest, NextAndRestartStartTheirLevelUnderItsOwnSky) {
  for (const bool next : {true, false}) {
    SCOPED_TRACE(next ? "next" : "restart");
    Fresh();
    std::vector<LevelManager::Levels> catalogue = {MakeLevel({{Species::Zebra, 1}}),
                                                   MakeLevel({{Species::Zebra, 1}}, LT::TimeAttack, 2)};
    catalogue[1].Time = LevelManager::Time::Night;
    catalogue[1].Wheather = LevelManager::Wheather::HeavyRain;
    GlobalValues::Time = 0;  // a day without rain, as level 0 (or an older game) left them
    GlobalValues::Weather = 0;
    StartMission(catalogue, next ? 0 : 1);
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    if (next) {
      Kill(Species::Zebra);
      StepSeconds(8.2f);
      ASSERT_TRUE(Shown(gm().CanvasGameCompleted));
    } else {
      StepSeconds(2.2f);
      ASSERT_TRUE(Shown(gm().CanvasGameFailed));
    }
    const uint64_t before = gm().GetInstanceID();
    if (next)
      Click("CanvasGameCompleted", "Panel/NextButton");
    else
      Click("CanvasGameFailed", "Panel/RestartButton");
    ASSERT_TRUE(StepUntilNewMission(before, 5));
    Step();
    EXPECT_EQ(GlobalValues::CurrentLevel, 1);
    EXPECT_EQ(GlobalValues::Time, 1);
    EXPECT_EQ(GlobalValues::Weather, 3);
    EXPECT_EQ(RenderSettings::Get().skybox->name, "NightSky");
    EXPECT_TRUE(Shown(gm().Rain));
  }
}

// The mission clock holds while the pause screen is up, though the world behind it goes on at a
// tenth of its speed: a pause costs no mission time.
TEST_F(MissionOutcomeTest, ClockHoldsWhilePaused) {
  StartMission({MakeLevel({{Species::Zebra, 1}}, LT::TimeAttack, 60)});
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  StepSeconds(1);
  const float before = gm().timeLeft;
  Click("MainCanvas", "PauseButton");
  ASSERT_TRUE(Shown(gm().PauseCanvas));
  StepSeconds(20);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  EXPECT_FLOAT_EQ(gm().timeLeft, before);
  EXPECT_EQ(gm().TimeText->text, fmt::format("{:.2f} sec", before));
  Click("PauseCanvas", "Panel/ResumeButton");
  StepSeconds(1);
  EXPECT_NEAR(gm().timeLeft, before - 1, 0.05f);
}

TEST_F(MissionOutcomeTest, LevelSkipFromTheLastLevelLeadsHome) {
  StartMission({MakeLevel({{Species::Zebra, 1}}, LT::TimeAttack, 1)});
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  StepSeconds(1.2f);
  Click("CanvasGameFailed", "Panel/SkipButton");
  EXPECT_EQ(GlobalValues::CurrentLevel, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Level1"), 1);
  EXPECT_TRUE(Shown(gm().LaodingGame));
  StepSeconds(6.2f);
  EXPECT_EQ(ActiveScene(), 1);
  EXPECT_FALSE(LoggedContaining("No level at index"));
}

// Each navigation button: the time scale at once, the adverts asked for, and the scene loaded when.
TEST_F(MissionOutcomeTest, NavigationButtons) {
  struct Case {
    const char* name;
    int levels;  // in the catalogue
    int current;
    std::function<void(GameManager&)> press;
    float timeScale;
    std::vector<AdCall> ads;
    float notBefore;  // seconds after the press when the scene has not changed yet
    int scene;        // then loaded by notBefore + 0.3 s (2 again: a fresh gameplay scene; -1: none)
  };
  const Case cases[] = {
      {"pause", 2, 0, [](GameManager& g) { g.OnPause(); }, 0.1f, {AdCall::ShowInterstitial, AdCall::ShowRectangle}, 8, -1},
      {"resume", 2, 0, [](GameManager& g) { g.OnResume(); }, 1, {AdCall::HideRectBanner}, 8, -1},
      {"continue", 2, 0, [](GameManager& g) { g.OnContinue(); }, 1, {}, 8, -1},
      {"restart", 2, 0, [](GameManager& g) { g.OnRestart(); }, 1, {AdCall::ShowInterstitial, AdCall::HideRectBanner}, 4.4f, 2},
      {"next", 2, 1, [](GameManager& g) { g.OnNext(); }, 1, {AdCall::ShowInterstitial, AdCall::HideRectBanner}, 4.4f, 2},
      {"next into the second mode", 20, 16, [](GameManager& g) { g.OnNext(); }, 1,
       {AdCall::ShowInterstitial, AdCall::HideRectBanner}, 4.4f, 2},
      {"next after the last level", 2, 2, [](GameManager& g) { g.OnNext(); }, 1, {AdCall::HideBanner, AdCall::HideRectBanner},
       5.9f, 1},
      {"home", 2, 0, [](GameManager& g) { g.OnHome(); }, 1, {AdCall::HideBanner, AdCall::HideRectBanner}, 5.9f, 1},
  };
  for (const Case& c : cases) {
    Fresh();
    StartMission(std::vector<LevelManager::Levels>(static_cast<size_t>(c.levels), MakeLevel({{Species::Zebra, 1}})));
    // The level the mission goes on to, as a completion (or none) leaves it.
    GlobalValues::CurrentLevel = c.current;
    gm().mission.nextLevel = c.current;
    Time::SetTimeScale(0.1f);
    ads.clear();
    const uint64_t before = gm().GetInstanceID();
    auto current = [] { return GameManager::Instance ? GameManager::Instance->GetInstanceID() : 0; };
    c.press(gm());
    EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale) << c.name;
    StepSeconds(c.notBefore);
    EXPECT_EQ(current(), before) << c.name;
    StepSeconds(0.3f);
    if (c.scene == 1) {
      EXPECT_EQ(ActiveScene(), 1) << c.name;
    }
    if (c.scene == 2) {
      EXPECT_NE(current(), before) << c.name;
    }
    if (c.scene < 0) {
      EXPECT_EQ(current(), before) << c.name;
    }
    if (c.scene != 1) {
      EXPECT_EQ(ActiveScene(), 2) << c.name;
    }
    EXPECT_EQ(std::vector<AdCall>(ads.begin(), ads.begin() + std::min(ads.size(), c.ads.size())), c.ads) << c.name;
  }
}

// The mission reads the current level from the store once, when it starts: the kills, the win,
// the reward and Next go by the mission's own value, and the next mission's start reads it again.
TEST_F(MissionOutcomeTest, TheCurrentLevelIsReadFromTheStoreOncePerMissionStart) {
  int reads = 0;
  store_->onRead = [&reads](std::string_view key) {
    if (key == GlobalValues::_CurrentLevel || key == GlobalValues::_CurrentLevel1) ++reads;
  };
  StartMission({MakeLevel({{Species::Zebra, 2}}), MakeLevel({{Species::Gazelle, 1}})}, 0);
  EXPECT_EQ(reads, 1);
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  StepSeconds(1.5f);
  Kill(Species::Zebra);
  EXPECT_EQ(Row(0), "Kill 2 Zebra 1/2");
  StepSeconds(0.5f);
  Kill(Species::Zebra);
  StepSeconds(8.2f);
  ASSERT_TRUE(Shown(gm().CanvasGameCompleted));
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(gm().mission.outcome, Mission::Outcome::Won);
  EXPECT_NEAR(gm().mission.timeTaken, 2.0f, 2 * kFrame);
  EXPECT_EQ(gm().mission.nextLevel, 1);
  const uint64_t before = gm().GetInstanceID();
  Click("CanvasGameCompleted", "Panel/NextButton");
  ASSERT_TRUE(StepUntilNewMission(before, 5));
  Step();
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(gm().mission.index, 1);
  EXPECT_EQ(gm().mission.CurrentKill, std::vector<int>{0});
  EXPECT_EQ(Row(0), "Kill 1 Gazelle 0/1");
  store_->onRead = nullptr;
  EXPECT_EQ(GlobalValues::CurrentLevel, 1);
}

TEST_F(MissionOutcomeTest, NextSetsUpTheNewLevelBehindTheOverlayThenReloads) {
  std::vector<LevelManager::Levels> catalogue(2, MakeLevel({{Species::Zebra, 1}}));
  StartMission(catalogue, 0);
  Win();
  ASSERT_EQ(GlobalValues::CurrentLevel, 1);
  Click("CanvasGameCompleted", "Panel/NextButton");
  EXPECT_TRUE(Shown(gm().LaodingGame));
  EXPECT_FALSE(Shown(gm().CanvasGameCompleted));
  const uint64_t before = gm().GetInstanceID();
  StepSeconds(4.4f);
  EXPECT_EQ(gm().GetInstanceID(), before);
  EXPECT_TRUE(Shown(gm().LaodingGame));
  StepSeconds(0.3f);
  ASSERT_NE(gm().GetInstanceID(), before);
  EXPECT_FALSE(gm().isFinished);  // a fresh scene, set up for level 1
  EXPECT_TRUE(Shown(gm().MissionObjectivePanel));
  EXPECT_FALSE(Shown(gm().LaodingGame));
  EXPECT_FALSE(LoggedContaining("No level"));
}

TEST_F(MissionOutcomeTest, WeatherAndTimeOfDay) {
  struct Case {
    int time, weather;
    const char* sky;  // "" keeps the scene's
    bool rain, snow;
  };
  const Case cases[] = {
      {1, 3, "NightSky", true, false}, {0, 4, "DaySky", false, true}, {0, 1, "DaySky", false, false},
      {1, 5, "NightSky", false, true}, {0, 2, "DaySky", true, false}, {0, 0, "DaySky", false, false},
  };
  for (const Case& c : cases) {
    Fresh();
    GlobalValues::Time = c.time;
    GlobalValues::Weather = c.weather;
    StartMission({MakeLevel({{Species::Zebra, 1}})});
    EXPECT_EQ(gm().currentTime, c.time);
    EXPECT_EQ(RenderSettings::Get().skybox->name, c.sky) << c.time << "/" << c.weather;
    const auto& e = gm().Setting[static_cast<size_t>(c.time)];
    EXPECT_EQ(gm().DirectionLight->GetComponent<Light>()->color, e.DLColor);
    EXPECT_EQ(Shown(gm().Rain), c.rain) << c.weather;
    EXPECT_EQ(Shown(gm().Snow), c.snow) << c.weather;
  }
  // Values outside the tables leave the sky, light and effects as they are.
  GlobalValues::Time = 7;
  GlobalValues::Weather = -1;
  gm().Rain->SetActive(true);
  auto sky = RenderSettings::Get().skybox;
  const Color light = gm().DirectionLight->GetComponent<Light>()->color;
  gm().SetupWeatherSystem();
  EXPECT_EQ(RenderSettings::Get().skybox, sky);
  EXPECT_EQ(gm().DirectionLight->GetComponent<Light>()->color, light);
  EXPECT_TRUE(Shown(gm().Rain));
  EXPECT_FALSE(Shown(gm().Snow));
  gm().Setting.resize(1);
  GlobalValues::Time = 1;
  gm().SetupWeatherSystem();
  EXPECT_TRUE(LoggedContaining("No lighting for time of day 1"));
}

}  // namespace
}  // namespace bf::test
