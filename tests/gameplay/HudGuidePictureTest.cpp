// Pictures of the hunt's guides drawn offscreen at 1280x720: the marker over the prey with its
// compass mark, the arrow round the animal when the prey is off screen, the kill banner and the
// clock's warning (hud-*.png). The test checks that each guide is up when its picture is taken.
#include "gameplay/GameplayPictureFixture.h"
#include "gameplay/KillBanner.h"
#include "gameplay/MissionClock.h"
#include "gameplay/PreyMarker.h"
#include "platform/engine/RectTransform.h"

namespace bf::test {
namespace {

class HudGuidePictureTest : public GameplayPictureFixture {
 protected:
  // The first level of a new player: two gazelles by the waterhole, against the clock here so
  // that the clock shows too.
  void Hunt(LevelManager::LevelType type, float time) {
    GlobalValues::PlayerName = "Ria";
    GlobalValues::RequiredXP = 100;
    PlayerPrefs::SetInt("anim", 1);
    auto level = MakeLevel({{Species::Gazelle, 2}}, type, time);
    level.Detail = "At the waterhole: hunt 2 gazelles in the forest.";
    StartMission({level});
    Click("MissionObjectivePanel", "Panel/ContinueButton");
  }
  PreyMarker* Guide() { return FindObjectOfType<PreyMarker>(); }
};

TEST_F(HudGuidePictureTest, GuidesBannerAndClockWarning) {
  Hunt(LevelManager::LevelType::DrinkWater, 0);
  StepSeconds(1);
  ASSERT_TRUE(Guide()->preyOnScreen());
  Shot("hud-prey-marker.png");

  // The prey behind the animal, to the right: off screen.
  Transform* animal = gm().SpawnedCharacterModel->transform();
  int k = 0;
  for (CreatureAI* g : Opponents(Species::Gazelle)) {
    g->animatorSpeed = 0;
    g->transform()->SetPosition(animal->position() - animal->forward() * 12.0f +
                                animal->right() * (9.0f + 3 * k++));
  }
  StepSeconds(0.5f);
  ASSERT_FALSE(Guide()->preyOnScreen());
  ASSERT_TRUE(Guide()->arrow->gameObject()->activeSelf());
  Shot("hud-prey-arrow.png");

  Fresh();
  Hunt(LevelManager::LevelType::TimeAttack, 60);
  StepSeconds(0.5f);
  for (CreatureAI* g : Opponents(Species::Gazelle))
    if (g->IsAlive()) {
      g->ReceiveDamage(60, nullptr);  // a bite's worth, as the damage number shows
      break;
    }
  StepSeconds(0.3f);
  auto* banner = FindObjectOfType<KillBanner>();
  ASSERT_TRUE(banner && banner->showing());
  Shot("hud-kill-banner.png");

  gm().timeLeft = 7.6f;
  StepSeconds(1.5f);
  ASSERT_TRUE(FindObjectOfType<MissionClock>()->warning());
  Shot("hud-timer-warning.png");
}

}  // namespace
}  // namespace bf::test
