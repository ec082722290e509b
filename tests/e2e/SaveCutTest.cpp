// The real program killed right after each sync it makes during a first start and its first two
// missions: every save so left must be one the game plays on from to the same progress as a run
// that was never cut (no start marked done without its defaults, no prize paid twice).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content/Game.h"
#include "core/GlobalValues.h"
#include "platform/engine/Debug.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#define BF_CUT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BF_CUT_SANITIZED 1
#endif
#endif

namespace bf::test {
namespace {

constexpr int kMissions = 2;

struct GameRun {
  int code = -1;  // -1: killed
};

GameRun RunGame(const std::string& args, const std::string& env = "") {
  const std::string command = env + " " + BF_GAME_BINARY + " " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  GameRun run;
  // The shell reports a child killed by a signal as 128 + the signal.
  if (WIFEXITED(status)) run.code = WEXITSTATUS(status) == 128 + SIGKILL ? -1 : WEXITSTATUS(status);
  return run;
}

std::string Autoplay(const TempDir& dir, int missions) {
  return "--headless --autoplay --dt 0.05 --seed 7 --missions " + std::to_string(missions) + " --data-dir " +
         dir.path().string();
}

std::string Shim(const TempDir& dir, const std::string& more) {
  return "ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" LD_PRELOAD=" + std::string(BF_SYNC_CUT) +
         " BF_SYNC_DIR=" + dir.path().string() + " " + more;
}

// What the store holds, opened as the game opens it; the opening must find nothing wrong.
struct Save {
  std::unique_ptr<PreferenceStore> store;
  std::string problems;
  int Int(const std::string& key) const { return store->GetInt(key); }
  float Float(const std::string& key) const { return store->GetFloat(key); }
};

Save Open(const TempDir& dir) {
  Save s;
  Log log;
  Log* previous = Debug::current;
  Debug::current = &log;
  std::string error;
  s.store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
  Debug::current = previous;
  // A cut while the file is being created leaves it empty, which is a fresh store again.
  for (const auto& line : log.Lines())
    if (line.level != LogLevel::Info && line.text.find("the file is empty (0 bytes)") == std::string::npos)
      s.problems += line.text + "\n";
  if (!s.store) s.problems += error;
  return s;
}

// A save marked as started must hold the whole of a first start: a level to play, and every
// animal with its record and a health and speed to play with.
std::string Unplayable(const Save& s, size_t animals) {
  if (s.Int("FirstRun") == 0) return {};  // a fresh installation: the next start is a first start
  std::string why;
  if (s.Int("Level0") != 1) why += "level 0 locked; ";
  if (s.Int("PlayerLevel0") < 1) why += "animal 0 has no level; ";
  if (s.Int("RequiredXp") < 1) why += "no experience requirement; ";
  if (s.Int("CharacterSpecialAttack03") != 1 || s.Int("CharacterSpecialAttack04") != 1)
    why += "the first attacks not granted; ";
  for (int i = 0; i < static_cast<int>(animals); ++i) {
    for (const std::string& prefix : {GlobalValues::_CharacterID, GlobalValues::_CharacterName,
                                      GlobalValues::_CharacterLockStatus, GlobalValues::_CharacterSelectedStatus,
                                      GlobalValues::_Health, GlobalValues::_Damage, GlobalValues::_Defence,
                                      GlobalValues::_MovementSpeed})
      if (!s.store->HasKey(IndexedKey(prefix, i))) why += IndexedKey(prefix, i) + " missing; ";
    if (!(s.Float(IndexedKey(GlobalValues::_Health, i)) > 0)) why += "animal " + std::to_string(i) + " has no health; ";
  }
  return why;
}

// What the missions paid and unlocked: the same after a cut and a replay as after an uncut run.
std::map<std::string, std::string> Earned(const Save& s) {
  std::map<std::string, std::string> out;
  for (const std::string& key : {GlobalValues::_Coins, GlobalValues::_Diamonds, GlobalValues::_CurrentLevel,
                                 GlobalValues::_RequiredXp, IndexedKey(GlobalValues::_PlayerLevel, 0),
                                 IndexedKey(GlobalValues::_Level, 0), IndexedKey(GlobalValues::_Level, 1),
                                 IndexedKey(GlobalValues::_Level, 2), IndexedKey(GlobalValues::_Level, 15)})
    out[key] = std::to_string(s.Int(key));
  out["CurrentCharacterXp0"] = fmt::format("{}", s.Float("CurrentCharacterXp0"));
  return out;
}

TEST(SaveCutTest, ACutAfterAnySyncOfAFirstStartAndTwoMissionsLeavesASaveThatPlaysOnAlike) {
  GameContent content;
  std::string error;
  ASSERT_TRUE(LoadGameContent(FindContentFolder(), content, &error)) << error;

  TempDir reference("bf-cut-reference");
  const std::filesystem::path countFile = reference / "syncs.count";
  ASSERT_EQ(RunGame(Autoplay(reference, kMissions), Shim(reference, "BF_SYNC_REPORT=" + countFile.string())).code, 0);
  int syncs = 0;
  std::ifstream(countFile) >> syncs;
  ASSERT_GT(syncs, 0);
  std::map<std::string, std::string> finish;
  {
    Save s = Open(reference);
    ASSERT_TRUE(s.store && s.problems.empty()) << s.problems;
    finish = Earned(s);
  }
  ASSERT_EQ(finish["CurrentLevel"], std::to_string(kMissions));

  // Every boundary where a quick build allows; a sample spread over the run under the sanitizers.
#ifdef BF_CUT_SANITIZED
  constexpr int kSample = 3;
#else
  constexpr int kSample = 1000;
#endif
  std::vector<int> cuts;
  for (int n = 1; n <= syncs; ++n)
    if (syncs <= kSample || (n - 1) % ((syncs + kSample - 1) / kSample) == 0 || n == syncs) cuts.push_back(n);

  int checked = 0, unplayable = 0, paidTwice = 0;
  for (int n : cuts) {
    SCOPED_TRACE("cut after sync " + std::to_string(n) + " of " + std::to_string(syncs));
    TempDir dir("bf-cut");
    ASSERT_EQ(RunGame(Autoplay(dir, kMissions), Shim(dir, "BF_SYNC_CUT=" + std::to_string(n))).code, -1)
        << "the run was not cut";
    int done = 0;
    {
      Save s = Open(dir);
      ASSERT_TRUE(s.store) << s.problems;
      EXPECT_EQ(s.problems, "");
      ++checked;
      if (const std::string why = Unplayable(s, content.animals.size()); !why.empty()) {
        ++unplayable;
        ADD_FAILURE() << "unplayable save: " << why;
        continue;
      }
      done = s.Int(GlobalValues::_CurrentLevel);
    }
    // The game goes on from the save until it has as many missions behind it as the uncut run.
    const GameRun resumed = done < kMissions ? RunGame(Autoplay(dir, kMissions - done))
                                         : RunGame("--headless --frames 60 --data-dir " + dir.path().string());
    EXPECT_EQ(resumed.code, 0) << "the game did not play on from the save (" << done << " missions done)";
    Save after = Open(dir);
    ASSERT_TRUE(after.store) << after.problems;
    const auto earned = Earned(after);
    if (std::stoi(earned.at(GlobalValues::_Coins)) > std::stoi(finish.at(GlobalValues::_Coins))) ++paidTwice;
    EXPECT_EQ(earned, finish);
  }
  std::printf("save cuts: %d syncs in a first start and %d missions, %zu boundaries cut, %d saves checked, "
              "%d unplayable, %d paid twice\n",
              syncs, kMissions, cuts.size(), checked, unplayable, paidTwice);
  EXPECT_EQ(unplayable, 0);
  EXPECT_EQ(paidTwice, 0);
}

}  // namespace
}  // namespace bf::test
