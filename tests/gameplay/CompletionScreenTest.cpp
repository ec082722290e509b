// The completion's stars and what its screen shows: the stars rule, the stars booked with the
// reward (the best kept), the screen's figures against what was booked, and the level-up moment.
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "gameplay/CompletionScreen.h"
#include "gameplay/GameplayFixture.h"
#include "levels/LevelStars.h"
#include "platform/ui/Slider.h"
#include "shell/Scorecounter.h"

namespace bf::test {
namespace {

using LT = LevelManager::LevelType;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(StarsRule, OneForCompletingOneForHealthOneForPar) {
  struct Case {
    bool won;
    float time, par, health;
    bool healthy, quick;
    int stars;
  } cases[] = {
      {false, 10, 55, 1, false, false, 0},  // a failure earns nothing, however it went
      {true, 100, 55, 0.3f, false, false, 1},
      {true, 100, 55, 0.5f, true, false, 2},  // half the health is enough
      {true, 55, 55, 0.49f, false, true, 2},  // so is finishing on the par
      {true, 10, 55, 1, true, true, 3},
      {true, kNaN, 55, kNaN, false, false, 1},  // figures that are not numbers earn no star
      {true, -1, 55, 1, true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("won {} time {} par {} health {}", c.won, c.time, c.par, c.health));
    const Mission::StarMarks m = Mission::StarsFor(c.won, c.time, c.par, c.health);
    EXPECT_EQ(m.completed, c.won);
    EXPECT_EQ(m.healthy, c.healthy);
    EXPECT_EQ(m.quick, c.quick);
    EXPECT_EQ(m.count(), c.stars);
  }
}

TEST(StarsRule, ParIsHalfTheClockOrComesFromTheObjectives) {
  struct Case {
    LevelManager::Levels level;
    float par;
  } cases[] = {
      {MakeLevel({{Species::Gazelle, 1}}), 55},
      {MakeLevel({{Species::Zebra, 3}, {Species::Gazelle, 2}}), 155},
      {MakeLevel({{Species::Gazelle, 2}}, LT::TimeAttack, 150), 75},
      {MakeLevel({{Species::Gazelle, 2}}, LT::TimeAttack, 0), 80},       // a clock of no time: from the kills
      {MakeLevel({{Species::Gazelle, 2}}, LT::OpenAttack, 100), 80},     // a time on an untimed level is unused
      {MakeLevel({}), 55},
  };
  for (const Case& c : cases) {
    Mission m;
    m.level = c.level;
    m.ResetKills();
    EXPECT_FLOAT_EQ(m.Par(), c.par) << m.wantedTotalKill << " kills, " << c.level.LevelTime << " s";
  }
}

TEST(CompletionClock, ReadsMinutesAndSeconds) {
  const std::pair<float, const char*> cases[] = {{0, "0:00"},      {59.9f, "0:59"}, {60, "1:00"},   {83.4f, "1:23"},
                                                 {3600, "60:00"}, {-1, "0:00"},    {kNaN, "0:00"}};
  for (auto [seconds, shown] : cases) EXPECT_EQ(CompletionScreen::Clock(seconds), shown) << seconds;
}

class CompletionScreenTest : public GameplayFixture {
 protected:
  CompletionScreen& screen() { return *CompletionScreen::instance; }
  // Plays level 0 of a one-zebra catalogue: a hunt of `seconds` that ends with the player at
  // `health` of its maximum, and the 3 s + 5 s up to the completion screen.
  void Win(float seconds, float health, LevelManager::Levels level = MakeLevel({{Species::Zebra, 1}})) {
    StartMission({level, MakeLevel({{Species::Zebra, 1}})});
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    Step();
    gm().mission.timeTaken = seconds;
    Stat* h = gm().SpawnedCharacterModel->GetComponent<AnimalController>()->health();
    h->SetValue(h->maximum() * health);
    Kill(Species::Zebra);
    StepSeconds(7.9f);
    commitsBefore = store_->commits();
    StepSeconds(0.2f);
    ASSERT_TRUE(Shown(gm().CanvasGameCompleted));
  }
  int commitsBefore = 0;
};

// The stars are saved with the prize in the completion's one transaction, once; a worse run later
// keeps the best, a better one raises it.
TEST_F(CompletionScreenTest, StarsAreBookedWithTheRewardAndTheBestIsKept) {
  GlobalValues::Coins = 0;
  struct Run {
    float seconds, health;
    int stars, best;
  } runs[] = {{100, 0.3f, 1, 1}, {100, 0.8f, 2, 2}, {20, 1, 3, 3}, {200, 0.1f, 1, 3}};
  int paid = 0;
  for (const Run& r : runs) {
    SCOPED_TRACE(fmt::format("{} s at {} health", r.seconds, r.health));
    Win(r.seconds, r.health);
    paid += 100;
    EXPECT_EQ(store_->commits() - commitsBefore, 1);
    const Mission::Reward& booked = gm().mission.reward;
    EXPECT_EQ(booked.stars, r.stars);
    EXPECT_EQ(booked.bestStars, r.best);
    EXPECT_EQ(LevelStars::Of(0), r.best);
    EXPECT_EQ(LevelStars::Of(1), 0);  // the next level is unlocked, not starred
    // A second booking of the same mission pays nothing and books no stars.
    gm().mission.BookReward(gm().PlayedCharacter(), 0);
    StepSeconds(3);
    EXPECT_EQ(GlobalValues::Coins, paid);
    EXPECT_EQ(screen().starsLit(), r.stars);
  }
}

// What the screen shows is what the booking saved: the coins and diamonds, the time taken, the
// health left, the experience gained with the bar ending on the stored value against the stored
// requirement, and the banner with the new level only when the animal levelled up — and only
// once the bar has run full.
TEST_F(CompletionScreenTest, TheScreenShowsWhatWasBookedAndALevelUpOnlyWhenItHappened) {
  struct Case {
    float xp;
    int required;
    bool levelUp;
    const char* caption;  // the bar's caption at the end
  } cases[] = {{20, 100, false, "70/100 XP"}, {80, 100, true, "30/360 XP"}, {300, 360, false, "350/360 XP"},
               {340, 360, true, "30/620 XP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}/{} XP", c.xp, c.required));
    Fresh();
    animals->Characters[0].CurrentCharacterXP = c.xp;
    GlobalValues::RequiredXP = c.required;
    PlayerPrefs::SetInt("PlayerLevel0", 4);
    Win(83.4f, 0.3f);
    const Mission::Reward& booked = gm().mission.reward;
    EXPECT_EQ(booked.levelUp, c.levelUp);
    StepSeconds(0.6f);
    EXPECT_FALSE(screen().levelUpShown());  // the bar is still on its way
    StepSeconds(3);
    EXPECT_EQ(Scorecounter::instance->Numbertext->text, "100");
    EXPECT_EQ(gm().DiamondText->text, "5");
    EXPECT_EQ(screen().TimeText->text, "1:23");
    EXPECT_EQ(screen().HealthText->text, "30%");
    EXPECT_EQ(screen().ExperienceText->text, "+50 XP");
    EXPECT_EQ(screen().ExperienceCaption->text, c.caption);
    EXPECT_FLOAT_EQ(screen().ExperienceBar->value(), PlayerPrefs::GetFloat("CurrentCharacterXp0"));
    EXPECT_FLOAT_EQ(screen().ExperienceBar->maxValue, static_cast<float>(GlobalValues::RequiredXP));
    EXPECT_EQ(screen().starsLit(), LevelStars::Of(0));
    EXPECT_EQ(screen().StarCaptions[2]->text, "Within 0:55");
    EXPECT_EQ(screen().levelUpShown(), c.levelUp);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerLevel0"), c.levelUp ? 5 : 4);
    EXPECT_EQ(screen().lastSound(), c.levelUp ? "fanfare" : "pickup");
    if (c.levelUp) {
      EXPECT_EQ(screen().LevelUpLevel->text, "Level 5");
      EXPECT_EQ(screen().LevelUpStats->text, "Health 300 \u00b7 Damage 25 \u00b7 Defence 10 \u00b7 Speed 60");
    }
  }
}

}  // namespace
}  // namespace bf::test
