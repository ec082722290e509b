// The completion screen drawn offscreen at 1280x720 once its sequence has run: a completion with two
// of its three stars and the experience bar part filled (mission-complete.png), and one that levels
// the animal up, with the banner and the new stats (mission-level-up.png).
#include "gameplay/CompletionScreen.h"
#include "gameplay/GameplayPictureFixture.h"

namespace bf::test {
namespace {

class CompletionPictureTest : public GameplayPictureFixture {
 protected:
  // A day hunt won after `seconds` with `health` of the player's health left, shown to the end.
  void Complete(float seconds, float health) {
    GlobalValues::PlayerName = "Ria";
    PlayerPrefs::SetInt("anim", 1);
    auto level = MakeLevel({{Species::Zebra, 2}, {Species::Gazelle, 1}});
    level.Prize = 350;
    level.Diamonds = 3;
    level.XP = 100;
    StartMission({level, level});
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    Step();
    gm().mission.timeTaken = seconds;
    Stat* h = gm().SpawnedCharacterModel->GetComponent<AnimalController>()->health();
    h->SetValue(h->maximum() * health);
    Kill(Species::Zebra);
    Kill(Species::Zebra);
    Kill(Species::Gazelle);
    StepSeconds(8.2f);
    ASSERT_TRUE(Shown(gm().CanvasGameCompleted));
    StepSeconds(3.5f);
  }
};

TEST_F(CompletionPictureTest, StarsAndExperience) {
  GlobalValues::RequiredXP = 360;
  PlayerPrefs::SetInt("PlayerLevel0", 2);
  animals->Characters[0].CurrentCharacterXP = 90;
  Complete(131, 0.64f);  // over the par of 1:45, with more than half the health left
  EXPECT_EQ(CompletionScreen::instance->starsLit(), 2);
  EXPECT_FALSE(CompletionScreen::instance->levelUpShown());
  Shot("mission-complete.png");
}

TEST_F(CompletionPictureTest, LevelUp) {
  GlobalValues::RequiredXP = 100;
  PlayerPrefs::SetInt("PlayerLevel0", 1);
  animals->Characters[0].CurrentCharacterXP = 60;
  Complete(48, 0.35f);  // quick but hurt
  EXPECT_EQ(CompletionScreen::instance->starsLit(), 2);
  EXPECT_TRUE(CompletionScreen::instance->levelUpShown());
  Shot("mission-level-up.png");
}

}  // namespace
}  // namespace bf::test
