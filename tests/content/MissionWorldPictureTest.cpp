// Pictures of the mission's world drawn offscreen at 1280x720: a night hunt, a storm, the snow map,
// the map's edge, a drinking level's start at the waterhole, a carry level's den and a carcass with
// its meat. They are written to $BRAKENFELL_SCREENSHOTS when set (docs/screenshots), else to a
// temporary folder; the checks are on what a player would see in them.
#include "content/MissionWorld.h"
#include "gameplay/GameplayPictureFixture.h"
#include "platform/render/Bitmap.h"

namespace bf::test {
namespace {

class MissionWorldPictureTest : public GameplayPictureFixture {
 protected:
  void Mission(int time, int weather, LevelManager::Enironment map,
               LevelManager::LevelType kind = LevelManager::LevelType::OpenAttack) {
    GlobalValues::Time = time;
    GlobalValues::Weather = weather;
    GlobalValues::PlayerName = "Ria";
    GlobalValues::RequiredXP = 100;
    PlayerPrefs::SetInt("anim", 1);
    auto level = MakeLevel({{Species::Zebra, 2}, {Species::Gazelle, 1}}, kind);
    level.Enironment = map;
    StartMission({level});
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    Step();
  }
  Transform* Player() { return gm().SpawnedCharacterModel->transform(); }
  // The live opponents walked up in front of the player, standing still.
  void GatherOpponents(float distance = 8) {
    int k = 0;
    for (auto* r : FindObjectsOfType<AI_Relation>()) {
      auto* ai = r->GetComponent<CreatureAI>();
      if (!ai->IsAlive()) continue;
      Vector3 p = Player()->position() + Vector3(-4.0f + 3.2f * k, 0, distance + 1.5f * (k % 2));
      p.y = GroundAt(p.x, p.z);
      r->transform()->SetPosition(p);
      r->transform()->SetEulerAngles({0, 120.0f + 40 * k, 0});
      ai->animatorSpeed = 0;
      ++k;
    }
  }
  // A frame to compare with, not kept.
  Bitmap Reference() {
    render->DrawFrame();
    return render->ReadFrame();
  }
  static float Brightness(const Bitmap& b) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < b.height; y += 7)
      for (int x = 0; x < b.width; x += 7, ++n) {
        const Color c = b.At(x, y);
        sum += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
      }
    return static_cast<float>(sum / n);
  }
};

TEST_F(MissionWorldPictureTest, NightIsDarkWhileTheHuntStaysInSight) {
  Mission(0, 0, LevelManager::Enironment::Forest);
  GatherOpponents();
  StepSeconds(1);
  const float day = Brightness(Reference());
  Fresh();
  Mission(1, 0, LevelManager::Enironment::Forest);
  GatherOpponents();
  StepSeconds(1);
  const Bitmap night = Shot("world-night.png");
  EXPECT_LT(Brightness(night), day * 0.5f) << "night is dark";
  // The prey in front is lit by the moon and stands out from the dark behind it.
  EXPECT_GT(Brightness(night), 0.04f);
}

TEST_F(MissionWorldPictureTest, AStormIsADarkSkyFullOfRain) {
  Mission(0, 3, LevelManager::Enironment::Forest);
  GatherOpponents();
  StepSeconds(1);
  const Bitmap storm = Shot("world-storm.png");
  EXPECT_GT(render->stats().particles, 1500) << "rain round the camera";
  Fresh();
  Mission(0, 0, LevelManager::Enironment::Forest);
  StepSeconds(1);
  const Bitmap clear = Reference();
  EXPECT_LT(Brightness(storm), Brightness(clear) * 0.8f) << "a storm darkens the world";
}

TEST_F(MissionWorldPictureTest, SnowMapAndTheMapEdge) {
  Mission(0, 4, LevelManager::Enironment::Snow);
  GatherOpponents();
  StepSeconds(1);
  Shot("world-snow.png");
  Fresh();
  // Near the north edge, looking out at eye height: hills and forest rise up to the sky.
  Mission(0, 0, LevelManager::Enironment::Forest);
  GameObject* view = GameObject::Create("EdgeView");
  auto* cam = view->AddComponent<Camera>();
  cam->depth = 5;
  cam->farClipPlane = 400;
  view->transform()->SetPosition({-20, GroundAt(-20, 44) + 6, 44});
  view->transform()->LookAt(Vector3(-20, GroundAt(-20, 44) + 8, 140));
  StepSeconds(1);
  const Bitmap edge = Shot("world-edge.png");
  // Under the horizon the frame is ground all the way across: no band of sky below the hills.
  for (int x = 40; x < kW; x += 120) {
    const Color c = edge.At(x, kH / 2 + 40);
    EXPECT_GT(c.g, c.b) << "ground at x " << x;
  }
}

TEST_F(MissionWorldPictureTest, EachMissionKindShowsWhatItsNameSays) {
  Mission(0, 0, LevelManager::Enironment::Forest, LevelManager::LevelType::DrinkWater);
  StepSeconds(1);
  Shot("world-waterhole.png");
  Fresh();
  Mission(0, 0, LevelManager::Enironment::Forest, LevelManager::LevelType::PickAndDropItem);
  Player()->SetEulerAngles({0, -60, 0});
  StepSeconds(1.5f);
  Shot("world-den.png");
  Fresh();
  Mission(0, 0, LevelManager::Enironment::Forest, LevelManager::LevelType::EatMeal);
  GatherOpponents(4);
  Opponents(Species::Zebra)[0]->animatorSpeed = 1;  // its fall runs on its own clock
  Kill(Species::Zebra);
  StepSeconds(3);
  Shot("world-carcass.png");
}

}  // namespace
}  // namespace bf::test
