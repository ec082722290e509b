// The real program playing itself from a fresh data folder: what it stores is what the missions
// earned, a later start loads it, a lost timed mission stores nothing and is played again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "content/Game.h"
#include "core/AnimalBody.h"
#include "core/CharacterManager.h"
#include "menu/MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Platform.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

// code stays -1 unless the command ran to a normal exit.
struct GameRun {
  int code = -1;
  std::vector<std::string> lines;  // standard output
};

// Runs the game through the shell and collects its standard output; standard error is dropped.
// Since env is put in front of the binary, it can be a variable such as BRAKENFELL_DATA=... or the
// head of a pipe such as "echo yes |", and args may end in a redirection.
GameRun RunGame(const std::string& args, const std::string& env = "") {
  GameRun run;
  const std::string command = env + " " + BF_GAME_BINARY + " " + args + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return run;
  char buffer[512];
  // A read takes at most 511 characters, so a longer line would arrive as several entries. The
  // newline is cut off because Missions() matches whole lines.
  while (std::fgets(buffer, sizeof buffer, out)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    run.lines.push_back(line);
  }
  // In a pipe the shell reports the status of its last command, which here is the game and not the
  // echo before it.
  const int status = pclose(out);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A fixed time step and seed give each run the same input. The mission count is one of completed
// missions: a run asked for one can print several lost ones before it.
std::string Autoplay(const TempDir& dir, int missions) {
  return "--headless --autoplay --dt 0.05 --seed 7 --missions " + std::to_string(missions) + " --data-dir " +
         dir.path().string();
}

struct Line {
  int level = 0;  // as shown, from 1
  bool completed = false;
  int coins = 0, diamonds = 0, animalLevel = 0;
};

// Reads the results out of the printed lines and skips those that do not match as a whole. For
// example "mission 1: level 4, completed, game time 31.5 s, coins 300, diamonds 5, animal level 2,
// health left 80%, fewest bites 3" becomes {4, true, 300, 5, 2}. Health and bites have to be there
// but are not kept. A change to the program's wording leaves this list empty, so the pattern must
// change with it.
std::vector<Line> Missions(const GameRun& run) {
  static const std::regex pattern(
      R"(mission \d+: level (\d+), (completed|failed), game time [0-9.]+ s, coins (\d+), diamonds (\d+), animal level (\d+), health left (\d+)%, fewest bites (\d+))");
  std::vector<Line> out;
  for (const std::string& l : run.lines) {
    std::smatch m;
    if (!std::regex_match(l, m, pattern)) continue;
    out.push_back({std::stoi(m[1]), m[2] == "completed", std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
  }
  return out;
}

// Opens the store the game left in dir, and holds it until the pointer is released. On failure it
// records the error and returns null, so callers assert before using it.
std::unique_ptr<PreferenceStore> OpenStore(const TempDir& dir) {
  std::string error;
  auto store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
  EXPECT_TRUE(store) << error;
  return store;
}

// Read from the source tree, so the expected earnings follow the catalogue when a prize is changed
// there.
nlohmann::json Levels() {
  std::ifstream in(std::string(BRAKENFELL_SOURCE_DIR) + "/data/levels.json");
  return nlohmann::json::parse(in)["levels"];
}

// The progress the first `n` levels of the catalogue pay: coins, diamonds, and the experience rule
// of the game (100 to the first new level, 260 more for each after it).
struct Earned {
  int coins = 0, diamonds = 0, level = 1;
  float xp = 0;
};
// The thresholds run 100, 360, 620 and so on, and what is left over is carried on. With 70
// experience a level, the second win brings 140: 100 are taken, 40 stay, the animal is level 2 and
// needs 360; a third win leaves 110. A mission raises the level by one at most, because the
// threshold is tested once for each.
Earned EarnedBy(int n) {
  Earned e;
  int required = 100;
  const nlohmann::json levels = Levels();
  for (int i = 0; i < n; ++i) {
    const auto& l = levels.at(static_cast<size_t>(i));
    e.coins += l["Prize"].get<int>();
    e.diamonds += l["Diamonds"].get<int>();
    e.xp += l["XP"].get<float>();
    if (e.xp >= static_cast<float>(required)) {
      e.xp -= static_cast<float>(required);
      ++e.level;
      required += 260;
    }
  }
  return e;
}

TEST(AutoplayTest, ThreeMissionsStoreWhatTheyEarnedAndALaterStartGoesOnFromThere) {
  TempDir dir("bf-e2e-play");
  const GameRun first = RunGame(Autoplay(dir, 3));
  ASSERT_EQ(first.code, 0);
  std::vector<Line> done;
  // Lost attempts are dropped, so a mission won at a second try still counts once.
  for (const Line& l : Missions(first))
    if (l.completed) done.push_back(l);
  ASSERT_EQ(done.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(done[static_cast<size_t>(i)].level, i + 1) << "missions follow each other";

  const Earned earned = EarnedBy(3);
  // The printed coins and diamonds are running totals, so the last line is compared with the sum
  // over all three levels.
  EXPECT_EQ(done.back().coins, earned.coins);
  EXPECT_EQ(done.back().diamonds, earned.diamonds);
  EXPECT_EQ(done.back().animalLevel, earned.level);

  // A start without play loads the progress and changes none of it.
  ASSERT_EQ(RunGame("--headless --frames 400 --data-dir " + dir.path().string()).code, 0);
  {
    // The block closes the store again before the next run opens the same file.
    auto store = OpenStore(dir);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("CC"), earned.coins);
    EXPECT_EQ(store->GetInt("DD"), earned.diamonds);
    // Stored levels count from 0 and printed ones from 1, so 3 here is the level 4 that the next
    // session reports.
    EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
    for (int level : {0, 1, 2, 3}) EXPECT_EQ(store->GetInt("Level" + std::to_string(level)), 1) << level;
    EXPECT_EQ(store->GetInt("Level4"), 0) << "only the next level opens";
    EXPECT_EQ(store->GetInt("PlayerLevel0"), earned.level);
    EXPECT_FLOAT_EQ(store->GetFloat("CurrentCharacterXp0"), earned.xp);
    EXPECT_EQ(store->GetString("PlayerName"), "Autoplay");
    EXPECT_EQ(store->GetInt("PrivacyPolicyAcceptance"), 0) << "consent is asked at every launch";
  }

  // The next session plays the level after the last one won.
  const std::vector<Line> next = Missions(RunGame(Autoplay(dir, 1)));
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(next.front().level, 4);
}

// A copy of the game's data in which the first level is a timed one that cannot be won.
void WriteImpossibleTimedFirstLevel(const TempDir& data) {
  // BRAKENFELL_DATA stands in for the data folder, so the other catalogues are copied beside the
  // changed levels.
  for (const char* f : {"animals.json", "release.json"})
    std::filesystem::copy_file(std::filesystem::path(BRAKENFELL_SOURCE_DIR) / "data" / f, data / f);
  nlohmann::json levels = Levels();
  levels[0]["LevelType"] = "TimeAttack";
  levels[0]["LevelTime"] = 2.0;
  // The innermost braces are the two pairs of one opponent object, and the outer ones the array's
  // list. With one brace fewer, the result would be an array of two arrays.
  levels[0]["Opponents"] = nlohmann::json::array({{{"Animal", "Elephant"}, {"NoOfKills", 9}}});
  std::ofstream(data / "levels.json") << nlohmann::json{{"levels", levels}}.dump(1);
}

TEST(AutoplayTest, ALostTimedMissionStoresNothingAndIsPlayedAgain) {
  TempDir dir("bf-e2e-lost");
  TempDir data("bf-e2e-lost-data");
  WriteImpossibleTimedFirstLevel(data);
  // No mission can end this run, so the frame count does: 1600 frames of 0.05 s are 80 s of game
  // time, enough for several tries at a 2 s level.
  const GameRun run = RunGame("--headless --autoplay --dt 0.05 --frames 1600 --data-dir " + dir.path().string(),
                          "BRAKENFELL_DATA=" + data.path().string());
  EXPECT_NE(run.code, 0) << "no mission was completed";
  const std::vector<Line> lines = Missions(run);
  ASSERT_GE(lines.size(), 2u) << "lost, restarted and lost again";
  for (const Line& l : lines) {
    EXPECT_FALSE(l.completed);
    EXPECT_EQ(l.level, 1) << "a restart plays the same level";
    EXPECT_EQ(l.coins, 0);
  }
  auto store = OpenStore(dir);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("CC"), 0);
  EXPECT_EQ(store->GetInt("DD"), 0);
  EXPECT_EQ(store->GetInt("CurrentLevel"), 0);
  EXPECT_EQ(store->GetInt("Level1"), 0);
  EXPECT_FLOAT_EQ(store->GetFloat("CurrentCharacterXp0"), 0);
  // Reads 1 and not the 0 of a missing key, so the animal's starting level is stored even though
  // nothing was won.
  EXPECT_EQ(store->GetInt("PlayerLevel0"), 1);
}

// Where a soak takes the bot: a level on the second mode's third row (scrolled to), every level
// done (an unlocked one is played again), and a level lost again and again (home, then another
// level from the level selection of a menu made after a mission).
TEST(AutoplayTest, TheBotPlaysOnPastTheSecondModeTheLastLevelAndALevelItCannotWin) {
  // currentLevel counts from 0: 26 is shown as level 27, and 30 lies one past the last index, 29.
  struct Case {
    const char* what;
    int currentLevel;
    bool impossibleFirstLevel;
  } cases[] = {{"level 27", 26, false}, {"past the last level", 30, false}, {"a level lost for good", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("bf-e2e-on");
    TempDir data("bf-e2e-on-data");
    std::string env;
    if (c.impossibleFirstLevel) {
      WriteImpossibleTimedFirstLevel(data);
      env = "BRAKENFELL_DATA=" + data.path().string();
    }
    // A short start without play creates the store, which is then edited while no game has it
    // open.
    ASSERT_EQ(RunGame("--headless --frames 200 --data-dir " + dir.path().string(), env).code, 0);
    {
      auto store = OpenStore(dir);
      ASSERT_TRUE(store);
      // Opens the levels up to the current one; for 30 the limit stops at Level29. In the case
      // that starts at 0 this opens Level0 alone, so the next line opens Level1 as well and the
      // bot has another level to turn to.
      for (int i = 0; i <= std::min(c.currentLevel, 29); ++i) store->SetInt("Level" + std::to_string(i), 1);
      store->SetInt("Level1", 1);
      store->SetInt("CurrentLevel", c.currentLevel);
      store->SetInt("PlayerPanel", 1);
      store->SetInt("WolfTexturePanelFirstTime", 1);
      store->SetString("PlayerName", "Autoplay");
    }
    const GameRun run = RunGame(Autoplay(dir, 1), env);
    EXPECT_EQ(run.code, 0) << "the bot did not complete a mission";
    const auto lines = Missions(run);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().completed);
    if (c.currentLevel == 26) {
      EXPECT_EQ(lines.front().level, 27) << "started from the second mode's third row";
    }
    if (c.impossibleFirstLevel) {
      EXPECT_NE(lines.back().level, 1);
      // Three lost tries and the win elsewhere make four lines.
      EXPECT_GE(lines.size(), 4u) << "three tries at the level first";
    }
  }
}

// The showroom of a later start wears the skin confirmed in the first run.
TEST(AutoplayTest, TheShowroomOfALaterStartWearsTheSavedSkin) {
  TempDir dir("bf-e2e-skin");
  ASSERT_EQ(RunGame(Autoplay(dir, 1)).code, 0);
  auto store = OpenStore(dir);
  ASSERT_TRUE(store);
  ASSERT_EQ(store->GetInt("WolfTexturePanelFirstTime"), 1);
  // The trailing 0 is the index of the animal, the same one looked up in the catalogue below.
  const int skin = store->GetInt("CharacterTextureIndex0");

  auto content = std::make_shared<GameContent>();
  std::string error;
  ASSERT_TRUE(LoadGameContent(FindContentFolder(), *content, &error)) << error;
  ASSERT_LT(skin, static_cast<int>(content->animals.at(0).CharacterTextures.size()));
  {
    // The engine has a block of its own, so it is torn down while the store is still open and
    // current.
    Engine engine;
    PreferenceStore::current = store.get();
    InstallPlatform(engine, 1280, 720);
    RegisterScenes(engine, content);
    engine.LoadSceneNow(0);
    // Waits up to 600 frames, 30 s of game time, for the menu scene and its showroom model. The
    // loop can also end by running out, so both are asserted again below.
    for (int i = 0; i < 600 && !(SceneManager::activeBuildIndex() == 1 && MainMenuManager::Instance &&
                                 MainMenuManager::Instance->SpawnedCharacterModel);
         ++i)
      engine.Frame(0.05f);
    engine.Frame(0.05f);
    ASSERT_TRUE(MainMenuManager::Instance && MainMenuManager::Instance->SpawnedCharacterModel);
    auto* body = MainMenuManager::Instance->SpawnedCharacterModel->GetComponentInChildren<AnimalBody>(true);
    ASSERT_TRUE(body && body->AnimalBodyMesh);
    // The body must wear the very texture object the character's catalogue holds; an equal picture
    // in another object would not pass.
    const Texture* saved =
        CharacterManager::Instance->Characters.at(0).CharacterTextures.at(static_cast<size_t>(skin)).AnimalTexture.get();
    ASSERT_TRUE(saved);
    EXPECT_EQ(body->AnimalBodyMesh->drawnMaterial()->mainTexture.get(), saved);
  }
  // Cleared before store goes out of scope, so the global pointer does not outlive what it points
  // to.
  PreferenceStore::current = nullptr;
}

// release.json is read once, with the catalogues: with the file gone after that, the splash, the
// menu and a mission start without reading it again (each would log that it could not).
TEST(AutoplayTest, TheReleaseSettingsAreReadOnceForTheWholeRun) {
  TempDir dir("bf-e2e-release-once");
  // The file is deleted from a copy, which leaves the real data folder whole.
  std::filesystem::copy(FindContentFolder(), dir / "data", std::filesystem::copy_options::recursive);
  auto content = std::make_shared<GameContent>();
  std::string error;
  // Loading has to come before the removal: this is the one read the test allows.
  ASSERT_TRUE(LoadGameContent(dir / "data", *content, &error)) << error;
  std::filesystem::remove(dir / "data" / "release.json");
  auto store = OpenStore(dir);
  ASSERT_TRUE(store);
  {
    Engine engine;
    PreferenceStore::current = store.get();
    InstallPlatform(engine, 1280, 720);
    RegisterScenes(engine, content);
    engine.LoadSceneNow(0);
    for (int i = 0; i < 600 && SceneManager::activeBuildIndex() != 1; ++i) engine.Frame(0.05f);
    ASSERT_EQ(SceneManager::activeBuildIndex(), 1);
    // Goes straight to the mission scene, then runs 20 frames so that its start-up code has its
    // turn to log.
    engine.LoadSceneNow(2);
    for (int i = 0; i < 20; ++i) engine.Frame(0.05f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 2);
    for (const LogLine& l : engine.log.Lines()) EXPECT_EQ(l.text.find("release.json"), std::string::npos) << l.text;
    EXPECT_FALSE(engine.log.Contains("release settings"));
    EXPECT_FALSE(engine.log.Contains("links are not set"));
  }
  PreferenceStore::current = nullptr;
}

TEST(AutoplayTest, ResetProgressAsksFirstAndThenMakesTheNextStartAFirstStart) {
  TempDir dir("bf-e2e-reset");
  ASSERT_EQ(RunGame("--headless --frames 200 --data-dir " + dir.path().string()).code, 0);
  {
    auto store = OpenStore(dir);
    ASSERT_TRUE(store);
    // A value no fresh start would have, so it tells whether the progress was kept or cleared.
    store->SetInt("CC", 900);
  }
  const std::string reset = "--reset-progress --data-dir " + dir.path().string();
  // Empty input ends at once, which must count as a refusal, just like the "no" piped in next.
  EXPECT_NE(RunGame(reset + " </dev/null").code, 0) << "no answer: nothing changes";
  EXPECT_NE(RunGame(reset, "echo no |").code, 0);
  {
    auto store = OpenStore(dir);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("CC"), 900);
  }
  EXPECT_EQ(RunGame(reset, "echo yes |").code, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite"));
  ASSERT_EQ(RunGame("--headless --frames 200 --data-dir " + dir.path().string()).code, 0);
  // This handle stays open on purpose: further down it plays the part of the running game.
  auto store = OpenStore(dir);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("CC"), 0);
  EXPECT_EQ(store->GetInt("FirstRun"), 1);
  EXPECT_NE(RunGame(reset + " --yes").code, 0) << "refused while a running game holds the store";
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
  // Letting go of the store is what allows the same command to succeed now.
  store.reset();
  EXPECT_EQ(RunGame(reset + " --yes").code, 0) << "scripts skip the question";
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite"));
}

}  // namespace
}  // namespace bf::test
