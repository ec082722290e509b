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

// A fight as the player sees it: a lion crouched to strike while the wolf, hurt, shows its draining
// bar and the red flash; a bite landing with its mark and number; the wolf fallen; and the failure
// screen naming the hyena that killed it.
TEST_F(ScreenshotTest, CombatScreens) {
  GlobalValues::PlayerName = "Ria";
  GlobalValues::RequiredXP = 100;
  PlayerPrefs::SetInt("anim", 1);
  StartMission({MakeLevel({{Species::Loin, 1}, {Species::Hyena, 1}, {Species::Zebra, 1}})});
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  Step();
  GameObject* wolfObject = gm().SpawnedCharacterModel.get();
  auto* wolf = wolfObject->GetComponent<AnimalController>();
  Transform* w = wolfObject->transform();
  CreatureAI* lion = Opponents(Species::Loin).front();
  CreatureAI* hyena = Opponents(Species::Hyena).front();
  CreatureAI* zebra = Opponents(Species::Zebra).front();
  auto place = [&](CreatureAI* ai, Vector3 offset, float yaw) {
    ai->transform()->SetPosition(w->position() + offset);
    ai->transform()->SetEulerAngles({0, yaw, 0});
  };
  // The camera behind the wolf looking along +z; the lion ahead and to the right, facing it.
  place(lion, {1.6f, 0, 2.4f}, 215);
  place(hyena, {-40, 0, -40}, 0);
  place(zebra, {-2.0f, 0, 2.2f}, 90);
  zebra->animatorSpeed = 0;
  hyena->animatorSpeed = 0;
  wolf->ReceiveDamage(wolf->health()->value() * 0.55f, lion->gameObject());
  StepSeconds(1.5f);
  // Hurt: the next crouch and the strike after it.
  for (int f = 0; f < 400 && !lion->windingUp(); ++f) Step();
  ASSERT_TRUE(lion->windingUp());
  Step(10);
  Shot("combat-telegraph.png");
  const float before = wolf->health()->value();
  for (int f = 0; f < 100 && wolf->health()->value() >= before; ++f) Step();
  Step(2);
  Bitmap hurt = Shot("combat-hurt.png");
  EXPECT_GT(Variety(hurt), 30);

  // A bite on the zebra (the lion stands off), locked on as the wolf faces it.
  lion->animatorSpeed = 0;
  lion->transform()->SetPosition(w->position() + Vector3(6, 0, 9));
  place(zebra, w->forward() * 1.4f + w->right() * -0.4f, 90);
  Step(40);
  ASSERT_TRUE(wolf->Bite());
  for (int f = 0; f < 60 && zebra->currentHealth >= zebra->startingHealth; ++f) Step();
  Step(4);
  Shot("combat-hit.png");

  // Killed by the hyena: the wolf falls, then the failure screen says so.
  place(hyena, w->forward() * 2.5f + w->right() * 1.2f, 200);
  wolf->ReceiveDamage(1e6f, hyena->gameObject());
  StepSeconds(0.9f);
  Shot("combat-fallen.png");
  StepSeconds(0.4f);
  ASSERT_TRUE(Shown(gm().CanvasGameFailed));
  Step();
  Shot("combat-death.png");
  EXPECT_EQ(gm().FailureReasonText->text, "Killed by a hyena");
}

}  // namespace
}  // namespace bf::test
