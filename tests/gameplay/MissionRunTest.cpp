// A whole mission headless with the game's own content and scenes: a fresh installation starts,
// reaches the menu, plays level 0, hunts its opponents down with the animal's bites and collects
// the rewards in the store; the next mission then loads.
#include <gtest/gtest.h>

#include <memory>

#include "content/Game.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "gameplay/AI_Relation.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRunFixture.h"
#include "gameplay/MissionAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

class MissionRunTest : public GameRunFixture<> {
 protected:
  static void Press(const char* root, const char* path) {
    GameObject* r = GameObject::Find(root);
    ASSERT_TRUE(r);
    Transform* t = r->transform()->Find(path);
    ASSERT_TRUE(t) << path;
    t->gameObject()->GetComponent<Button>()->onClick.Invoke();
  }
  // Chases `prey` and bites it until it dies: the player's animal is put just behind it, facing it,
  // before every frame, and the controller's own bite does the damage.
  bool Hunt(AnimalController* hunter, CreatureAI* prey) {
    return StepUntil(
        [&] {
          if (!prey->IsAlive()) return true;
          Vector3 at = prey->transform()->position();
          Vector3 from = hunter->transform()->position();
          Vector3 heading = Vec3::Normalized(Vector3(at.x - from.x, 0, at.z - from.z));
          if (glm::length(heading) == 0) heading = Vec3::forward;
          hunter->transform()->SetPosition(at - heading * 1.4f);
          hunter->transform()->SetForward(heading);
          hunter->Bite();
          return false;
        },
        60);
  }

};

TEST_F(MissionRunTest, LevelZeroFromAFreshInstallationToItsRewards) {
  engine.LoadSceneNow(0);
  ASSERT_TRUE(StepUntil([] { return SceneManager::activeBuildIndex() == 1; }, 12));
  ASSERT_EQ(GlobalValues::CurrentLevel, 0);
  const auto& level = content->levels.at(0);
  GlobalValues::Time = static_cast<int>(level.Time);
  GlobalValues::Weather = static_cast<int>(level.Wheather);
  SceneManager::LoadSceneAsync(2);
  ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->SpawnedCharacterModel; }, 2));
  GameManager& gm = *GameManager::Instance;
  Press("MissionObjectivePanel", "Panel/ContinueButton");

  auto* hunter = gm.SpawnedCharacterModel->GetComponent<AnimalController>();
  ASSERT_TRUE(hunter);
  std::vector<Ref<CreatureAI>> prey;
  for (auto* r : FindObjectsOfType<AI_Relation>()) prey.push_back(r->GetComponent<CreatureAI>());
  ASSERT_EQ(static_cast<int>(prey.size()), gm.mission.wantedTotalKill);
  for (auto& p : prey) ASSERT_TRUE(Hunt(hunter, p.get()));
  EXPECT_EQ(gm.mission.currentTotalKill, gm.mission.wantedTotalKill);

  ASSERT_TRUE(StepUntil([&] { return gm.CanvasGameCompleted->activeSelf(); }, 9));
  EXPECT_FALSE(gm.CanvasGameFailed->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("CC"), level.Prize);
  EXPECT_EQ(PlayerPrefs::GetInt("DD"), level.Diamonds);
  EXPECT_EQ(PlayerPrefs::GetInt("Complete"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Level1"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Level15"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 1);
  // 30 experience of the 100 needed: stored, so that the next start still has it.
  EXPECT_FLOAT_EQ(CharacterManager::Instance->Characters[0].CurrentCharacterXP, static_cast<float>(level.XP));
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CurrentCharacterXp0"), static_cast<float>(level.XP));

  const uint64_t first = gm.GetInstanceID();
  Press("CanvasGameCompleted", "Panel/NextButton");
  ASSERT_TRUE(StepUntil([&] { return GameManager::Instance && GameManager::Instance->GetInstanceID() != first; }, 5));
  engine.Frame(kFrame);
  EXPECT_EQ(GameManager::Instance->MissionObjectiveText->text, content->levels.at(1).Detail);
}

}  // namespace
}  // namespace bf::test
