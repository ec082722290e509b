// What guides a new player through a hunt: the marker, arrow and compass mark of the nearest prey
// still wanted, the first level's prey in front of the animal, the kill banner, and the clock of a
// timed mission with its warning.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/Compass.h"
#include "gameplay/GameplayFixture.h"
#include "gameplay/KillBanner.h"
#include "gameplay/MissionClock.h"
#include "gameplay/PreyMarker.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

using LT = LevelManager::LevelType;

class MissionGuideTest : public GameplayFixture {
 protected:
  void Play(LevelManager::Levels level, int index = 0) {
    PlayerPrefs::SetInt("anim", 1);  // no intro: its fly-over would be the view
    std::vector<LevelManager::Levels> catalogue(static_cast<size_t>(index) + 1,
                                                MakeLevel({{Species::Zebra, 1}}));
    catalogue.back() = std::move(level);
    StartMission(catalogue, index);
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    Step();
  }
  Transform* Animal() { return gm().SpawnedCharacterModel->transform(); }
  // Stands every opponent of a species still, at the given places, in spawn order.
  void Place(Species s, std::vector<Vector3> at) {
    auto all = Opponents(s);
    ASSERT_GE(all.size(), at.size());
    for (size_t i = 0; i < at.size(); ++i) {
      all[i]->animatorSpeed = 0;
      all[i]->transform()->SetPosition(at[i]);
    }
    for (size_t i = at.size(); i < all.size(); ++i) {  // the rest far out of the way
      all[i]->animatorSpeed = 0;
      all[i]->transform()->SetPosition({-70, 0, -70 + 2.0f * static_cast<float>(i)});
    }
  }
  PreyMarker* Guide() { return FindObjectOfType<PreyMarker>(); }
  Compass* CompassOf() { return FindObjectOfType<Compass>(); }
};

// The guide picks the nearest live animal of a species the mission still wants: not a stranger,
// not a carcass, and not one whose objective is done; the compass marks the same one.
TEST_F(MissionGuideTest, GuidePointsAtTheNearestPreyStillWanted) {
  Play(MakeLevel({{Species::Gazelle, 1}, {Species::Zebra, 1}}));
  Instantiate(gm().Hippo.get(), gm().MannualAISpawn[0].get());
  Step();
  Animal()->SetPosition({0, 0, 0});
  Place(Species::Hippo, {{0, 0, 3}});                 // nearest, but hunted by nobody
  Place(Species::Gazelle, {{30, 0, 0}});              // the only gazelle
  Place(Species::Zebra, {{0, 0, -40}, {25, 0, 25}});  // the nearer zebra is the second one
  Step();
  const auto zebras = Opponents(Species::Zebra);
  ASSERT_TRUE(Guide()->prey());
  EXPECT_EQ(Guide()->prey(), Opponents(Species::Gazelle)[0]->transform());
  EXPECT_EQ(CompassOf()->objective.get(), Guide()->prey());

  Opponents(Species::Gazelle)[0]->ReceiveDamage(1e6f, nullptr);  // the gazelle objective is done
  Step(2);
  EXPECT_EQ(Guide()->prey(), zebras[1]->transform()) << "a done objective's species leads nowhere";
  zebras[0]->transform()->SetPosition({2, 0, 2});
  zebras[1]->ReceiveDamage(1e6f, nullptr);  // the win: the live zebra is no longer wanted
  ASSERT_EQ(gm().mission.outcome, Mission::Outcome::Won);
  EXPECT_EQ(PreyMarker::NearestPrey({0, 0, 0}, gm().mission).transform, nullptr);
}

// The marker floats over the prey while it is on screen; off screen the arrow on the ring round
// the animal points the way to turn (ahead up, behind down, right to the right), and the compass
// mark sits on the side of the prey's bearing, pinned to its edge when out of its view.
TEST_F(MissionGuideTest, MarkerOnScreenArrowAndCompassMarkOffScreen) {
  Play(MakeLevel({{Species::Gazelle, 1}}));
  PreyMarker* guide = Guide();
  Compass* compass = CompassOf();
  ASSERT_TRUE(guide && compass && compass->ObjectiveMark);
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  const Vector2 middle = Camera::screenSize() * 0.5f;
  struct Case {
    const char* name;
    Vector3 offset;  // from the animal, in the view's ground frame: x right, z ahead
    bool onScreen;
    int arrowX, arrowY;  // sign of the arrow from the ring's centre (off screen only)
    int mark;            // sign of the compass mark's offset
    bool markPinned;
  } const cases[] = {
      {"ahead", {0, 0, 12}, true, 0, 0, 0, false},
      {"behind", {1.5f, 0, -14}, false, 0, -1, 1, true},
      {"right", {14, 0, 0}, false, 1, 0, 1, false},
      {"left", {-14, 0, 0}, false, -1, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The view's ground frame, from the camera as it stands behind the animal.
    Vector3 f = cam->transform()->forward();
    f.y = 0;
    f = glm::normalize(f);
    const Vector3 r{f.z, 0, -f.x};
    const Vector3 at = Animal()->position() + r * c.offset.x + f * c.offset.z;
    Place(Species::Gazelle, {at});
    Step(2);
    ASSERT_EQ(guide->prey(), Opponents(Species::Gazelle)[0]->transform());
    EXPECT_EQ(guide->preyOnScreen(), c.onScreen);
    EXPECT_EQ(guide->marker->gameObject()->activeSelf(), c.onScreen);
    EXPECT_EQ(guide->arrow->gameObject()->activeSelf(), !c.onScreen);
    if (c.onScreen) {
      const Vector3 s = cam->WorldToScreenPoint(at);
      EXPECT_NEAR(guide->marker->anchoredPosition.x, s.x, 2) << "the marker stands over the prey";
      EXPECT_GT(guide->marker->anchoredPosition.y, s.y);
      EXPECT_EQ(guide->markerDistance->text, "12 m");
    } else {
      const Vector2 d = guide->arrow->anchoredPosition - (middle + guide->ringCentre);
      auto sign = [](float v) { return std::abs(v) < 30 ? 0 : (v > 0 ? 1 : -1); };
      EXPECT_EQ(sign(d.x), c.arrowX);
      EXPECT_EQ(sign(d.y), c.arrowY);
      EXPECT_EQ(guide->arrowDistance->text, "14 m");
    }
    const float mark = compass->ObjectiveMark->anchoredPosition.x;
    EXPECT_TRUE(compass->ObjectiveMark->gameObject()->activeSelf());
    if (c.mark == 0) {
      EXPECT_NEAR(mark, 0, 4);
    } else {
      EXPECT_GT(mark * static_cast<float>(c.mark), 0) << mark;
    }
    if (c.markPinned) {
      EXPECT_FLOAT_EQ(std::abs(mark), compass->windowWidth / 2);
    }
  }
}

TEST(CompassMarkTest, BearingsAndOffsetsOnTheWindow) {
  EXPECT_FLOAT_EQ(Compass::Bearing({0, 0, 0}, {0, 5, 10}), 0);
  EXPECT_FLOAT_EQ(Compass::Bearing({1, 0, 1}, {11, 0, 1}), 90);
  EXPECT_FLOAT_EQ(Compass::Bearing({0, 0, 0}, {0, 0, -3}), 180);
  EXPECT_FLOAT_EQ(Compass::Bearing({0, 0, 0}, {-3, 0, 0}), 270);
  struct Case {
    float heading, bearing, relative, offset;  // window of 180 degrees across 360 units
  } const cases[] = {
      {0, 45, 45, 90},     {350, 10, 20, 40},  {10, 350, -20, -40},  {90, 270, 180, 180},
      {270, 80, 170, 180}, {0, 100, 100, 180}, {0, 250, -110, -180}, {200, 200, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Compass::Relative(c.heading, c.bearing), c.relative, 1e-3f) << c.heading << " " << c.bearing;
    EXPECT_NEAR(Compass::MarkOffset(c.relative, 180, 360), c.offset, 1e-3f) << c.heading << " " << c.bearing;
  }
  EXPECT_EQ(Compass::Relative(NAN, 10), 0);
  EXPECT_EQ(PreyMarker::ArrowIndex(0, 24), 0);
  EXPECT_EQ(PreyMarker::ArrowIndex(90, 24), 6);
  EXPECT_EQ(PreyMarker::ArrowIndex(-90, 24), 18);
  EXPECT_EQ(PreyMarker::ArrowIndex(179, 24), 12);
  EXPECT_EQ(PreyMarker::ArrowIndex(-176, 24), 12);
}

// The first level puts its prey where a new player finds it: ahead of the animal, a little past
// a gazelle's sight; every other level keeps its prey on the spawn points.
TEST_F(MissionGuideTest, FirstLevelsPreyStartsAheadOfTheAnimal) {
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    Fresh();
    StartMission({MakeLevel({{Species::Gazelle, 2}}, LT::DrinkWater),
                  MakeLevel({{Species::Gazelle, 2}}, LT::DrinkWater)},
                 index);
    const Transform* start = gm().AnimalSpawnPoint.get();
    for (CreatureAI* g : Opponents(Species::Gazelle)) {
      const Vector3 d = g->transform()->position() - start->position();
      const float ground = std::hypot(d.x, d.z);
      if (index == 0) {
        EXPECT_GE(ground, 20);
        EXPECT_LE(ground, 25);
        EXPECT_GT(glm::dot(glm::normalize(Vector3(d.x, 0, d.z)), start->forward()), 0.9f) << "not ahead";
      } else {
        const Vector3 spawn = g->transform()->parent()->position();
        EXPECT_NEAR(g->transform()->position().x, spawn.x, 0.5f);
        EXPECT_NEAR(g->transform()->position().z, spawn.z, 0.5f);
      }
    }
  }
}

// Each objective kill shows its banner for 1.5 real seconds, fading at the end; the winning kill's
// banner says so and stays up on its own layer while the display is hidden for the win.
TEST_F(MissionGuideTest, KillBannerShowsEachKillAndTheWin) {
  Play(MakeLevel({{Species::Gazelle, 2}}));
  auto* banner = FindObjectOfType<KillBanner>();
  ASSERT_TRUE(banner);
  GameObject* box = banner->banner->gameObject();
  EXPECT_FALSE(box->activeSelf());
  Kill(Species::Gazelle);
  Step();
  EXPECT_TRUE(box->activeSelf());
  EXPECT_EQ(banner->text->text, "Gazelle killed 1/2");
  EXPECT_EQ(banner->sounded(), 1) << "each kill sounds its call";
  EXPECT_FLOAT_EQ(banner->banner->alpha, 1);
  StepSeconds(1.2f);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_LT(banner->banner->alpha, 0.7f) << "fades in its last half second";
  StepSeconds(0.4f);
  EXPECT_FALSE(box->activeSelf());

  Kill(Species::Gazelle);
  Step();
  EXPECT_EQ(banner->text->text, "Gazelle killed 2/2 - hunt complete!");
  EXPECT_EQ(banner->sounded(), 2);
  EXPECT_FALSE(Shown(gm().MainCanvas));
  EXPECT_TRUE(box->activeInHierarchy());
  // A stranger's death shows nothing.
  StepSeconds(2);
  Instantiate(gm().Hippo.get(), gm().MannualAISpawn[0].get());
  Step();
  Kill(Species::Hippo);
  Step();
  EXPECT_FALSE(box->activeSelf());
  EXPECT_EQ(KillBanner::Line("Zebra", 3, 2, false), "Zebra killed");
}

// The clock never shows a negative time; in its last ten seconds it turns red and ticks once a
// second (10 ticks, at 10, 9, ... 1 left), not while paused and not after the mission is lost.
TEST_F(MissionGuideTest, ClockWarnsInItsLastTenSecondsAndNeverGoesBelowZero) {
  Play(MakeLevel({{Species::Zebra, 1}}, LT::TimeAttack, 14));
  auto* clock = FindObjectOfType<MissionClock>();
  ASSERT_TRUE(clock);
  StepSeconds(3.5f);  // 10.5 left
  EXPECT_FALSE(clock->warning());
  EXPECT_EQ(gm().TimeText->color, clock->normalText);
  EXPECT_EQ(clock->ticks(), 0);
  StepSeconds(1);
  EXPECT_TRUE(clock->warning());
  EXPECT_EQ(gm().TimeText->color, clock->warningText);
  EXPECT_EQ(clock->ticks(), 1);
  Click("MainCanvas", "PauseButton");
  StepSeconds(5);
  EXPECT_EQ(clock->ticks(), 1) << "the clock ticks on while paused";
  Click("PauseCanvas", "Panel/ResumeButton");
  bool negative = false;
  for (int f = 0; f < 600; ++f) {
    Step();
    negative = negative || gm().TimeText->text.find('-') != std::string::npos;
  }
  EXPECT_FALSE(negative);
  EXPECT_TRUE(Shown(gm().CanvasGameFailed));
  EXPECT_EQ(gm().TimeText->text, "0.00 sec");
  EXPECT_EQ(clock->ticks(), 10);

  struct Case {
    float left;
    const char* shown;
    bool warn;
  } const cases[] = {{59.984f, "59.98 sec", false}, {10.01f, "10.01 sec", false}, {10, "10.00 sec", true},
                     {0.004f, "0.00 sec", true},    {-0.013f, "0.00 sec", true},  {NAN, "0.00 sec", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(MissionClock::Format(c.left), c.shown) << c.left;
    EXPECT_EQ(MissionClock::Warning(c.left, 10), c.warn) << c.left;
  }
}

}  // namespace
}  // namespace bf::test
