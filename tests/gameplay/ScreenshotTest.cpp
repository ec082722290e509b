// Pictures of the gameplay scene drawn offscreen at 1280x720: a day mission in the rain, a night
// mission in the snow, the objective panel, and the completion and failure screens. They are written
// to $BRAKENFELL_SCREENSHOTS when set (docs/screenshots in the repository), else to a temporary
// folder; the test checks that the animals and the display were drawn at all.
#include <cstdlib>
#include <set>

#include "gameplay/GameplayPictureFixture.h"
#include "platform/render/Bitmap.h"

namespace bf::test {
namespace {

class ScreenshotTest : public GameplayPictureFixture {
 protected:
  // A mission on a level of this time of day and weather, with its objective panel closed, the
  // objective list open and a few of its opponents walked up in front of the player.
  void Mission(int time, int weather, LevelManager::Enironment map) {
    GlobalValues::Time = time;
    GlobalValues::Weather = weather;
    GlobalValues::PlayerName = "Ria";
    GlobalValues::RequiredXP = 100;
    PlayerPrefs::SetInt("PlayerLevel0", 2);
    PlayerPrefs::SetInt("anim", 1);
    for (int a : {0, 1, 3, 4}) PlayerPrefs::SetInt("CharacterSpecialAttack0" + std::to_string(a), 1);
    animals->Characters[0].CurrentCharacterXP = 45;
    auto level = MakeLevel({{Species::Zebra, 2}, {Species::Gazelle, 1}}, LevelManager::LevelType::TimeAttack, 120);
    level.Enironment = map;
    level.Detail = "Against the clock: hunt 2 zebras and a gazelle within 120 seconds.";
    StartMission({level});
  }
  void CloseObjectives() {
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    Click("MainCanvas", "QuestButton");
    Kill(Species::Zebra);
  }
  void GatherOpponents() {
    Transform* player = gm().SpawnedCharacterModel->transform();
    int k = 0;
    for (auto* r : FindObjectsOfType<AI_Relation>()) {
      if (!r->GetComponent<CreatureAI>()->IsAlive()) continue;
      Vector3 p = player->position() + Vector3(-4.0f + 3.2f * k, 0, 7.0f + 1.5f * (k % 2));
      r->transform()->SetPosition(p);
      r->transform()->SetEulerAngles({0, 120.0f + 40 * k, 0});
      ++k;
    }
  }
  // Distinct colours in a coarse sample: a blank or single-colour frame has very few.
  static int Variety(const Bitmap& b) {
    std::set<int> seen;
    for (int y = 0; y < b.height; y += 9)
      for (int x = 0; x < b.width; x += 9) {
        Color c = b.At(x, y);
        seen.insert(int(c.r * 15) * 256 + int(c.g * 15) * 16 + int(c.b * 15));
      }
    return static_cast<int>(seen.size());
  }
};

TEST_F(ScreenshotTest, MissionScreens) {
  Mission(0, 3, LevelManager::Enironment::Forest);
  Bitmap objective = Shot("objective.png");
  CloseObjectives();
  GatherOpponents();
  StepSeconds(1.5f);
  GatherOpponents();
  Step();
  Bitmap day = Shot("mission-day-rain.png");
  EXPECT_GT(Variety(day), 40);
  EXPECT_GT(Variety(objective), 20);

  // Failure: the clock runs out.
  gm().timeLeft = 0.05f;
  StepSeconds(0.2f);
  ASSERT_TRUE(Shown(gm().CanvasGameFailed));
  Step();
  Shot("failed.png");

  Fresh();
  Mission(1, 5, LevelManager::Enironment::Snow);
  CloseObjectives();
  GatherOpponents();
  StepSeconds(1.5f);
  GatherOpponents();
  Step();
  Bitmap night = Shot("mission-night-snow.png");
  EXPECT_GT(Variety(night), 20);

  Kill(Species::Zebra);
  Kill(Species::Gazelle);
  StepSeconds(9.5f);
  ASSERT_TRUE(Shown(gm().CanvasGameCompleted));
  Shot("completed.png");
}

}  // namespace
}  // namespace bf::test
