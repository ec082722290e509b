#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/GlobalValues.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "shell/CoinsAndGemUpdate.h"
#include "shell/Scorecounter.h"
#include "shell/ShellFixture.h"

namespace bf::test {
namespace {

class ScorecounterTest : public ShellFixture {
 protected:
  // The counter on the completion panel, showing `shown`; its start-up runs with the next frame.
  Scorecounter* MakeCounter(const std::string& shown, float duration) {
    GameObject* panel = GameObject::CreateUI("Numbertext");
    panel->AddComponent<Text>()->text = shown;
    auto* counter = panel->AddComponent<Scorecounter>();
    counter->countDuration = duration;
    return counter;
  }
  static std::string Shown(const Scorecounter* c) { return c->Numbertext->text; }
  static bool IsWholeNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("-0123456789") == std::string::npos;
  }
};

TEST_F(ScorecounterTest, ACountCoversAnyDistanceInItsDurationShowingWholeNumbers) {
  struct Case {
    const char* shown;
    int prize;
    float duration;
    const char* end;
  } cases[] = {
      {"0", 250, 1, "250"},         {"100", 250, 1, "350"},   {"0", 10000, 2, "10000"},
      {"0", 10000, 0.5f, "10000"},  {"12.9", 250, 1, "262"},  {"gold", 250, 1, "250"},  // not a number: from 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " + " + std::to_string(c.prize));
    Restart();
    Scorecounter* counter = MakeCounter(c.shown, c.duration);
    Step();
    const float from = counter->currentvalue;
    counter->AddValue(c.prize);
    const float to = counter->targetvalue;
    Run(c.duration * 0.5);
    // A constant speed: half the distance at half the time, give or take the step taken at once.
    EXPECT_NEAR(counter->currentvalue, from + (to - from) * 0.5f, 2 * (to - from) * kFrame / c.duration);
    EXPECT_TRUE(IsWholeNumber(Shown(counter))) << Shown(counter);
    Run(c.duration * 0.5 - 2 * kFrame);
    EXPECT_NE(Shown(counter), c.end);
    Run(3 * kFrame);
    EXPECT_EQ(Shown(counter), c.end);
    EXPECT_FLOAT_EQ(counter->currentvalue, to);
    Step();
    EXPECT_EQ(counter->runningRoutines(), 0u);
  }
}

TEST_F(ScorecounterTest, AFractionOnShowIsTruncatedTowardZero) {
  Scorecounter* counter = MakeCounter("12.9", 1000);
  Step();
  counter->AddValue(250);
  EXPECT_EQ(Shown(counter), "12");
  Scorecounter* below = MakeCounter("-3.7", 1000);
  Step();
  below->AddValue(250);
  EXPECT_EQ(Shown(below), "-3");
}

TEST_F(ScorecounterTest, ASecondPrizeCountsOnFromTheValueOnShowInAFullDuration) {
  Scorecounter* counter = MakeCounter("0", 1);
  Step();
  counter->AddValue(250);
  Run(0.5);
  const float onShow = counter->currentvalue;
  ASSERT_GT(onShow, 100);
  ASSERT_LT(onShow, 150);
  counter->AddValue(250);
  EXPECT_FLOAT_EQ(counter->targetvalue, 500);
  Run(0.5);
  // The first count is stopped: the speed is now (500 - onShow) per second, not 250.
  EXPECT_NEAR(counter->currentvalue, onShow + (500 - onShow) * 0.5f, (500 - onShow) * kFrame + 1e-3f);
  Run(0.5 + kFrame);
  EXPECT_EQ(Shown(counter), "500");
}

TEST_F(ScorecounterTest, NothingToCountEndsAtOnceLeavingTheText) {
  {
    // A prize of 0 (the mission of a level outside the catalogue pays none either).
    Scorecounter* counter = MakeCounter("37", 1);
    Step();
    counter->AddValue(0);
    EXPECT_EQ(counter->runningRoutines(), 0u);
    EXPECT_EQ(Shown(counter), "37");
    EXPECT_FLOAT_EQ(counter->targetvalue, 37);
  }
}

TEST_F(ScorecounterTest, AZeroDurationShowsTheTargetAtOnce) {
  for (float duration : {0.0f, -1.0f}) {
    Restart();
    Scorecounter* counter = MakeCounter("0", duration);
    Step();
    counter->AddValue(250);
    EXPECT_EQ(Shown(counter), "250");
    Step();
    EXPECT_EQ(counter->runningRoutines(), 0u);
  }
}

TEST_F(ScorecounterTest, APrizeAddedBeforeTheStartUpStillEndsOnItsTarget) {
  Scorecounter* counter = MakeCounter("40", 1);
  Step();
  // The panel is shown and the prize added in the same frame, before the counter's start-up.
  Scorecounter* fresh = MakeCounter("0", 1);
  fresh->AddValue(250);
  Step();
  // The count's first step showed 250 x 1/60 = "4"; the start-up then read that number.
  EXPECT_FLOAT_EQ(fresh->targetvalue, 4);
  Run(1.0 + kFrame);
  EXPECT_EQ(Shown(fresh), "250");
  EXPECT_EQ(Shown(counter), "40");
}

TEST_F(ScorecounterTest, TheCounterPublishesItself) {
  Scorecounter* counter = MakeCounter("0", 1);
  EXPECT_EQ(Scorecounter::instance.get(), counter);
  EXPECT_TRUE(counter->Numbertext);
}

TEST_F(ShellFixture, CoinsAndGemsShowTheStoredTotalsEachTimeTheyAreEnabled) {
  GameObject* panel = GameObject::CreateUI("Totals");
  // Kept inactive while the texts are attached, so the first enabling already finds both.
  panel->SetActive(false);
  auto* totals = panel->AddComponent<CoinsAndGemUpdate>();
  totals->coinText = GameObject::CreateUI("Coins", panel->transform())->AddComponent<Text>();
  totals->diamondText = GameObject::CreateUI("Diamonds", panel->transform())->AddComponent<Text>();

  panel->SetActive(true);  // no totals stored yet
  EXPECT_EQ(totals->coinText->text, "0");
  EXPECT_EQ(totals->diamondText->text, "0");
  EXPECT_TRUE(engine->log.Contains("Updating coins and gems are working"));

  GlobalValues::Coins = 1250;
  GlobalValues::Diamonds = -4;
  Step();
  EXPECT_EQ(totals->coinText->text, "0");  // no refresh while it stays active
  // Only switching off and on again makes the panel read the new totals.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(totals->coinText->text, "1250");
  EXPECT_EQ(totals->diamondText->text, "-4");
  EXPECT_EQ(totals->coins, 1250);
}

}  // namespace
}  // namespace bf::test
