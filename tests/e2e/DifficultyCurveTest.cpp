// The difficulty curve at a few telling levels, as the real program's bot meets it: the first
// predators, the first mode's last level, the hardest herd fight and the last level. With nothing
// bought the bot wins each within three tries; an animal with every upgrade at its cap still needs
// more than one bite for any opponent of the last level. The whole curve: tools/difficulty-curve.py.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

struct Mission {
  int level = 0;  // as shown, from 1
  bool completed = false;
  int healthLeft = 0, fewestBites = 0;
};

std::vector<Mission> Play(const std::string& args) {
  std::vector<Mission> out;
  const std::string command = std::string(BF_GAME_BINARY) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  static const std::regex pattern(
      R"(mission \d+: level (\d+), (completed|failed), .*, health left (\d+)%, fewest bites (\d+))");
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    std::smatch m;
    if (std::regex_match(line, m, pattern))
      out.push_back({std::stoi(m[1]), m[2] == "completed", std::stoi(m[3]), std::stoi(m[4])});
  }
  pclose(pipe);
  return out;
}

// A data folder past its first start whose current level is `index`, every level up to it open.
void StartAt(const TempDir& dir, int index, bool maxed) {
  ASSERT_EQ(std::system((std::string(BF_GAME_BINARY) + " --headless --frames 200 --data-dir " + dir.path().string() +
                         " >/dev/null 2>&1")
                            .c_str()),
            0);
  std::string error;
  auto store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
  ASSERT_TRUE(store) << error;
  for (int i = 0; i <= index; ++i) store->SetInt("Level" + std::to_string(i), 1);
  store->SetInt("Level15", 1);
  store->SetInt("CurrentLevel", index);
  store->SetInt("PlayerPanel", 1);
  store->SetInt("WolfTexturePanelFirstTime", 1);
  store->SetString("PlayerName", "Autoplay");
  if (maxed) {
    // The highest each purchase reaches from the wolf's designed values.
    store->SetFloat("Health0", 500);
    store->SetFloat("Damage0", 300);
    store->SetFloat("Defence0", 210);
    store->SetFloat("MovementSpeed0", 60);
  }
}

TEST(DifficultyCurveTest, WithNothingBoughtTheBotWinsEachTellingLevelWithinThreeTries) {
  for (int level : {5, 15, 27, 30}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    TempDir dir("bf-e2e-curve");
    StartAt(dir, level - 1, false);
    const std::vector<Mission> played =
        Play("--headless --autoplay --seed 3 --bot-buys never --missions 1 --data-dir " + dir.path().string());
    ASSERT_FALSE(played.empty());
    int tries = 0;
    bool won = false;
    for (const Mission& m : played) {
      if (m.level != level) break;  // three losses in a row: the bot plays another level
      ++tries;
      if (m.completed) {
        won = true;
        EXPECT_GT(m.healthLeft, 0);
        break;
      }
    }
    EXPECT_TRUE(won) << "not won in " << tries << " tries";
    EXPECT_LE(tries, 3);
  }
}

TEST(DifficultyCurveTest, AnAnimalWithEveryUpgradeNeedsSeveralBitesForEachOpponentOfTheLastLevel) {
  TempDir dir("bf-e2e-curve-max");
  StartAt(dir, 29, true);
  const std::vector<Mission> played =
      Play("--headless --autoplay --seed 3 --bot-buys never --missions 1 --data-dir " + dir.path().string());
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front().level, 30);
  EXPECT_TRUE(played.front().completed);
  EXPECT_GE(played.front().fewestBites, 2) << "an opponent of the last level falls to a single bite";
}

// The shopping bot buys health, damage, defence and speed in turn after its missions, saving up
// for the one whose turn it is; the bot that buys nothing keeps the designed attributes.
TEST(DifficultyCurveTest, TheShoppingBotBuysInTurnAndSavesUpForTheNext) {
  struct Case {
    const char* buys;
    float health, damage, defence, speed;
    int coins;
  } cases[] = {
      // Prizes 200, 250, 400, 350, 400, 550, 500, 550: health after the third mission (850 coins),
      // damage after the sixth (1,550), defence and speed after the seventh (750), which leaves 200
      // and the eighth's 550 unspent (the run ends with its last mission).
      {"upgrades", 120, 40, 30, 42, 750},
      {"never", 100, 20, 10, 40, 3200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buys);
    TempDir dir("bf-e2e-curve-shop");
    const std::vector<Mission> played = Play(std::string("--headless --autoplay --seed 3 --bot-buys ") + c.buys +
                                             " --missions 8 --data-dir " + dir.path().string());
    ASSERT_EQ(played.size(), 8u) << "eight missions, each won";
    std::string error;
    auto store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
    ASSERT_TRUE(store) << error;
    EXPECT_FLOAT_EQ(store->GetFloat("Health0"), c.health);
    EXPECT_FLOAT_EQ(store->GetFloat("Damage0"), c.damage);
    EXPECT_FLOAT_EQ(store->GetFloat("Defence0"), c.defence);
    EXPECT_FLOAT_EQ(store->GetFloat("MovementSpeed0"), c.speed);
    EXPECT_EQ(store->GetInt("CC"), c.coins);
  }
}

}  // namespace
}  // namespace bf::test
