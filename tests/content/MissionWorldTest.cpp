// The mission's world, headless: the map's rim rises into hills, a drinking level starts at water,
// a carry level has a den and something to carry to it, a kill leaves its body lying on the ground
// with the meat beside it, and the weather costs nothing where nothing is drawn.
#include <cmath>

#include "content/MissionWorld.h"
#include "gameplay/CarryItem.h"
#include "gameplay/GameplayFixture.h"
#include "gameplay/MeatPiece.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace bf::test {
namespace {

using Kind = LevelManager::LevelType;

class MissionWorldTest : public GameplayFixture {
 protected:
  void Play(Kind kind, int weather = 0) {
    GlobalValues::Weather = weather;
    PlayerPrefs::SetInt("anim", 1);
    StartMission({MakeLevel({{Species::Zebra, 2}}, kind)});
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    Step();
  }
  Transform* Player() { return gm().SpawnedCharacterModel->transform(); }
  static float Ground(Vector3 p) {
    float h = NAN;
    EXPECT_TRUE(Physics::TerrainHeight(p.x, p.z, h));
    return h;
  }
  static float Flat(Vector3 a, Vector3 b) { return Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
  // The lowest point of what an object draws (its body, not its meat).
  static float Lowest(GameObject* g) {
    float lowest = INFINITY;
    for (Renderer* r : g->GetComponentsInChildren<Renderer>())
      if (!r->GetComponent<MeatPiece>()) lowest = std::min(lowest, r->bounds().center.y - r->bounds().extents.y);
    return lowest;
  }
};

TEST_F(MissionWorldTest, TheMapEndsInHillsThatRiseTowardsTheRim) {
  // Along every side, the ground at the edge stands well above the ground halfway out.
  for (float t : {-70.0f, -35.0f, 0.0f, 35.0f, 70.0f}) {
    const float in = t * 0.5f;
    const Vector3 sides[4][2] = {{{t, 0, 79}, {in, 0, 40}}, {{t, 0, -79}, {in, 0, -40}},
                                 {{79, 0, t}, {40, 0, in}}, {{-79, 0, t}, {-40, 0, in}}};
    for (const auto& s : sides) {
      EXPECT_GT(GroundAt(s[0].x, s[0].z), GroundAt(s[1].x, s[1].z) + 4) << s[0].x << "," << s[0].z;
      EXPECT_GT(GroundAt(s[0].x, s[0].z), GroundAt(s[0].x * 0.9f, s[0].z * 0.9f)) << "still rising at the rim";
    }
  }
  EXPECT_FLOAT_EQ(GroundAt(0, 0), 0) << "the start stays a flat clearing";
  Play(Kind::OpenAttack);
  ASSERT_TRUE(GameObject::Find("Hills"));
  ASSERT_TRUE(GameObject::Find("EdgeForest"));
  EXPECT_NEAR(Ground({60, 0, 79}), GroundAt(60, 79), 0.3f) << "the collider is the drawn ground";
}

TEST_F(MissionWorldTest, EachMissionKindPutsItsOwnThingsNearTheStart) {
  struct Case {
    Kind kind;
    bool waterhole, den;
  } cases[] = {{Kind::DrinkWater, true, false},
               {Kind::EatMeal, false, false},
               {Kind::PickAndDropItem, false, true},
               {Kind::OpenAttack, false, false},
               {Kind::TimeAttack, false, false}};
  for (const Case& c : cases) {
    Fresh();
    Play(c.kind);
    SCOPED_TRACE(static_cast<int>(c.kind));
    GameObject* water = GameObject::Find("Waterhole");
    EXPECT_EQ(water != nullptr, c.waterhole);
    EXPECT_EQ(GameObject::Find("Den") != nullptr, c.den);
    EXPECT_EQ(FindObjectOfType<CarryItem>() != nullptr, c.den);
    if (water) {
      // The animal starts a few steps from the water's edge.
      EXPECT_LT(Flat(Player()->position(), water->transform()->position()) - kWaterholeRadius, 3.0f);
      EXPECT_TRUE(water->CompareTag("Water"));
    }
    EXPECT_EQ(gm().mission.wantedTotalKill, 2) << "the kill objective stays";
  }
}

TEST_F(MissionWorldTest, TheHaunchIsCarriedInTheMouthAndPutDownAtTheDen) {
  Play(Kind::PickAndDropItem);
  auto* item = FindObjectOfType<CarryItem>();
  ASSERT_TRUE(item);
  Transform* den = GameObject::Find("Den")->transform();
  const Vector3 lying = item->transform()->position();
  EXPECT_GT(Flat(lying, den->position()), 8) << "it lies out in the open";

  // Another animal walking over it leaves it where it is.
  Opponents(Species::Zebra)[0]->transform()->SetPosition(lying);
  Step(3);
  EXPECT_FALSE(item->carried());

  Player()->SetPosition(lying);
  Step(3);
  ASSERT_TRUE(item->carried());
  Player()->SetPosition({0, 0, 8});
  Step(2);
  EXPECT_LT(Flat(item->transform()->position(), Player()->position()), 1.5f) << "it goes where the animal goes";
  EXPECT_GT(item->transform()->position().y, Player()->position().y + 0.2f) << "held up, not dragged";

  Player()->SetPosition(den->position() + Vector3(2.6f, 0, 0));
  Step(2);
  EXPECT_TRUE(item->delivered());
  EXPECT_FALSE(item->carried());
  const Vector3 put = item->transform()->position();
  EXPECT_LT(Flat(put, den->position()), 3.0f);
  EXPECT_NEAR(put.y, Ground(put), 0.05f);
  Player()->SetPosition({0, 0, 8});
  Step(2);
  EXPECT_EQ(item->transform()->position(), put) << "it stays at the den";
  EXPECT_EQ(LoggedCount("Carried to the den"), 1);
}

TEST_F(MissionWorldTest, AKillLiesOnTheGroundWithItsMeatBesideIt) {
  Play(Kind::EatMeal);
  CreatureAI* zebra = Opponents(Species::Zebra)[0];
  // On a slope, where a body turned about its feet would hang over the ground or sink into it.
  zebra->transform()->SetPosition({30, GroundAt(30, 40), 40});
  Step(2);
  GameObject* meat = zebra->transform()->Find("Meat")->gameObject();
  zebra->ReceiveDamage(1e6f, nullptr);
  float elapsed = 0;
  for (float t : {2.0f, 10.0f, 30.0f}) {
    StepSeconds(t - elapsed);
    elapsed = t;
    SCOPED_TRACE(t);
    ASSERT_TRUE(zebra->gameObject()->activeInHierarchy()) << "the body stays";
    EXPECT_LT(std::fabs(zebra->transform()->up().y), 0.2f) << "on its side";
    const Vector3 at = zebra->transform()->position();
    EXPECT_NEAR(Lowest(zebra->gameObject()), Ground(at), 0.1f) << "touching the ground, not sunk into it";
    ASSERT_TRUE(meat->activeSelf());
    const Vector3 m = meat->transform()->position();
    EXPECT_EQ(meat->transform()->parent(), nullptr);
    EXPECT_NEAR(m.y - Ground(m), meat->GetComponent<MeatPiece>()->lift, 0.02f) << "the meat lies on the ground";
    EXPECT_LT(Flat(m, at), 3.0f) << "beside the body";
  }
}

TEST_F(MissionWorldTest, WeatherWithNothingToDrawItOnCostsNothing) {
  for (int weather : {3, 5}) {
    Fresh();
    Play(Kind::OpenAttack, weather);
    GameObject* shown = weather == 3 ? gm().Rain.get() : gm().Snow.get();
    ASSERT_TRUE(shown && shown->activeSelf());
    StepSeconds(1);
    auto* effect = shown->GetComponent<ParticleSystem>();
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(effect->particles().empty()) << "no renderer draws it headless";
  }
}

}  // namespace
}  // namespace bf::test
