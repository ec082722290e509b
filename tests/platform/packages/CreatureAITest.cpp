#include "platform/packages/CreatureAI.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/packages/AnimalController.h"
#include "platform/packages/AnimalWorld.h"
#include "platform/packages/BodyMotion.h"
#include "platform/packages/WorldHealthBar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace bf {
namespace {

class CreatureAITest : public test::EngineFixture {
 protected:
  CreatureAITest() { engine().AddSubsystem(std::make_unique<PhysicsWorld>()); }

  AnimalController* MakePlayer(Vector3 at) {
    GameObject* g = Make("Wolf");
    g->SetTag("Player");
    g->transform()->SetPosition(at);
    auto* a = g->AddComponent<AnimalController>();
    a->useKeyboard = false;
    a->stats.Get(StatList::Health)->Reset(1000, 1000);
    return a;
  }
  CreatureAI* MakeCreature(const char* species, Vector3 at, int group = 0) {
    GameObject* g = Make(species);
    g->transform()->SetPosition(at);
    auto* ai = g->AddComponent<CreatureAI>();
    ai->ApplyProfile(CreatureProfileFor(species));
    ai->herdGroup = group;
    return ai;
  }
  static float Ground(Vector3 a, Vector3 b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }
};

TEST_F(CreatureAITest, ProfilesPutEachSpeciesInItsFamily) {
  using T = CreatureTemperament;
  struct Case {
    const char* name;
    T family;
  } cases[] = {
      {"Gazelle", T::Grazer},   {"Zebra", T::Grazer},      {"Geraffe", T::Grazer}, {"giraffe", T::Grazer},
      {"Buffalo", T::Defender}, {"Elephant", T::Defender}, {"Rhino", T::Defender}, {"Hippo", T::Defender},
      {"Loin", T::Predator},    {"LION", T::Predator},     {"Tiger", T::Predator}, {"Hyena", T::Predator},
      {"Cheetah", T::Predator},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CreatureProfile p = CreatureProfileFor(c.name);
    EXPECT_EQ(p.temperament, c.family);
    EXPECT_GT(p.health, 0);
    EXPECT_GT(p.runSpeed, p.walkSpeed);
    EXPECT_EQ(p.damage > 0, c.family != T::Grazer);
  }
  EXPECT_GT(CreatureProfileFor("Cheetah").runSpeed, CreatureProfileFor("Lion").runSpeed);
  EXPECT_GT(CreatureProfileFor("Elephant").health, CreatureProfileFor("Gazelle").health);
}

// With the player eight units off: grazers run, defenders keep grazing until hurt and then
// charge and hurt the player, predators come for the player unprovoked.
TEST_F(CreatureAITest, EachFamilyMeetsThePlayerInItsOwnWay) {
  struct Case {
    const char* species;
    bool hurtFirst;
    bool approaches;  // ends closer than it began and hurts the player
  } cases[] = {
      {"Gazelle", false, false}, {"Zebra", true, false},  {"Buffalo", false, false}, {"Buffalo", true, true},
      {"Elephant", true, true},  {"Hippo", false, false}, {"Rhino", true, true},     {"Lion", false, true},
      {"Tiger", false, true},    {"Hyena", false, true},  {"Cheetah", false, true},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.species << (c.hurtFirst ? " hurt" : " unhurt"));
    AnimalController* player = MakePlayer(Vector3(x, 0, 0));
    CreatureAI* ai = MakeCreature(c.species, Vector3(x, 0, 8));
    x += 500;  // each pair far from the others
    Step();
    if (c.hurtFirst) ai->ReceiveDamage(1, player->gameObject());
    const float before = Ground(ai->transform()->position(), player->transform()->position());
    Step(240);
    const float after = Ground(ai->transform()->position(), player->transform()->position());
    const bool hurtPlayer = player->health()->value() < player->health()->maximum();
    EXPECT_EQ(hurtPlayer, c.approaches);
    if (c.approaches) {
      EXPECT_LT(after, before - 3);
      EXPECT_TRUE(ai->state() == CreatureState::Attack || ai->state() == CreatureState::Chase);
    } else if (CreatureProfileFor(c.species).temperament == CreatureTemperament::Grazer) {
      EXPECT_GT(after, before + 10);
    } else {
      EXPECT_NE(ai->state(), CreatureState::Chase);
      EXPECT_NE(ai->state(), CreatureState::Attack);
    }
    Destroy(player->gameObject());
    Destroy(ai->gameObject());
    Step();
  }
}

TEST_F(CreatureAITest, AHurtAnimalsHerdReactsWithIt) {
  struct Case {
    const char* species;
    CreatureState herdState;
  } cases[] = {{"Zebra", CreatureState::Flee}, {"Buffalo", CreatureState::Chase}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.species);
    AnimalController* player = MakePlayer(Vector3(x, 0, -20));  // out of sight
    CreatureAI* hurt = MakeCreature(c.species, Vector3(x, 0, 0), 1);
    CreatureAI* mate = MakeCreature(c.species, Vector3(x + 4, 0, 0), 1);
    CreatureAI* stranger = MakeCreature(c.species, Vector3(x - 4, 0, 0), 2);
    x += 500;
    Step();
    hurt->ReceiveDamage(1, player->gameObject());
    Step(3);
    EXPECT_EQ(mate->state(), c.herdState);
    EXPECT_NE(stranger->state(), c.herdState);
    for (Component* k : std::initializer_list<Component*>{player, hurt, mate, stranger})
      Destroy(k->gameObject());
    Step();
  }
}

// However many hits follow, the death is reported once; the body falls and stays where it fell,
// no longer a target, and its health bar goes.
TEST_F(CreatureAITest, DeathIsReportedOnceAndTheCarcassStays) {
  struct Case {
    const char* name;
    std::vector<float> hits;
  } cases[] = {{"exact", {80}}, {"overkill", {1e6f}}, {"a flurry", {30, 30, 30, 30, 30, 30, 30}}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreatureAI* ai = MakeCreature("Gazelle", Vector3(x, 0, 0));
    ai->startingHealth = ai->currentHealth = 80;  // the cases' hits are measured against this
    x += 100;
    auto* bar = ai->gameObject()->AddComponent<WorldHealthBar>();
    int deaths = 0;
    ai->OnDeath.AddListener([&] {
      ++deaths;
      ai->ReceiveDamage(10, nullptr);  // a listener striking again changes nothing
    });
    Step();
    EXPECT_TRUE(bar->barVisible());
    EXPECT_FLOAT_EQ(bar->shownFraction(), 1.0f);
    ai->ReceiveDamage(20, nullptr);
    Step();
    EXPECT_FLOAT_EQ(bar->shownFraction(), 60.0f / 80.0f);
    for (float h : c.hits) ai->ReceiveDamage(h, nullptr);
    const Vector3 where = ai->transform()->position();
    Step(600);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(ai->isDead());
    EXPECT_EQ(ai->currentHealth, 0);
    EXPECT_FLOAT_EQ(ai->fallProgress(), 1.0f);
    EXPECT_FALSE(ai->gameObject()->destroyed());
    EXPECT_NEAR(Ground(ai->transform()->position(), where), 0, 1e-3f);
    EXPECT_NEAR(std::abs(ai->transform()->up().y), 0, 0.05f);  // lying on its side
    EXPECT_FALSE(bar->barVisible());
    bool listed = false;
    AnimalWorld::Current().ForEach([&](const BodyInfo& b) { listed = listed || b.owner == ai; });
    EXPECT_FALSE(listed);
  }
}

// The world bar's fill shrinks and reddens with the health, whether the hit lands in sight or while
// the camera looks away; a bar out of sight catches up when it is seen again.
TEST_F(CreatureAITest, TheWorldBarsFillFollowsTheHealthInAndOutOfSight) {
  GameObject* eye = Make("Camera");
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>();
  CreatureAI* ai = MakeCreature("Gazelle", Vector3(0, 0, 10));
  ai->startingHealth = ai->currentHealth = 100;
  ai->restDistance = 0;
  auto* bar = ai->gameObject()->AddComponent<WorldHealthBar>();
  Step(2);
  Transform* fill = ai->transform()->Find("HealthBar/Fill");
  ASSERT_NE(fill, nullptr);
  auto* fillRenderer = fill->gameObject()->GetComponent<MeshRenderer>();
  struct Case {
    const char* what;
    float damage;
    bool lookAway;
  } cases[] = {{"a hit in sight", 25, false}, {"a hit while looking away", 25, true}, {"nothing new", 0, false}};
  float health = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.lookAway) eye->transform()->SetRotation(Quat::Euler({0, 180, 0}));
    if (c.damage > 0) ai->ReceiveDamage(c.damage, nullptr);
    health -= c.damage;
    Step(2);
    eye->transform()->SetRotation(Quat::identity);
    Step();
    const float fraction = health / 100;
    EXPECT_FLOAT_EQ(bar->shownFraction(), fraction);
    EXPECT_FLOAT_EQ(fill->localScale().x, bar->size.x * fraction);
    const Color shown = fillRenderer->drawnMaterial()->color;
    EXPECT_NEAR(shown.r, 0.9f + (0.2f - 0.9f) * fraction, 1e-4f) << "redder as the health goes";
    EXPECT_NEAR(shown.g, 0.15f + (0.85f - 0.15f) * fraction, 1e-4f);
  }
}

TEST_F(CreatureAITest, FleeingAnimalsStayOnTheMapAndOffObstacles) {
  // A gazelle chased into a corner of a small map, with a tree in its way; the map is either
  // the creature's own walk area or, without one, the terrain under it.
  for (bool ownArea : {true, false}) {
    SCOPED_TRACE(ownArea ? "walk area" : "terrain");
    const float x0 = ownArea ? 0 : 1000;
    const Rect map{x0 - 10, -10, 20, 20};
    GameObject* ground = Make("Terrain");
    ground->transform()->SetPosition({map.x, 0, map.y});
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->SetHeights(2, 2, {0.5f, 0.5f, 0.5f, 0.5f}, {map.width, map.height});
    terrain->SetEnabled(!ownArea);
    GameObject* tree = Make("Tree");
    tree->SetTag("obstacle");
    tree->transform()->SetPosition(Vector3(x0, 1, 6));
    tree->AddComponent<BoxCollider>()->size = Vector3(1, 2, 1);
    AnimalController* player = MakePlayer(Vector3(x0, 0, -4));
    player->SetJoystick({0, 1});  // walks after it
    CreatureAI* ai = MakeCreature("Gazelle", Vector3(x0, 0, 2));
    if (ownArea) {
      ai->walkArea = map;
      player->walkArea = map;
    }
    for (int i = 0; i < 600; ++i) {
      Step();
      const Vector3 p = ai->transform()->position();
      ASSERT_GE(p.x, map.x) << "frame " << i;
      ASSERT_LE(p.x, map.x + map.width) << "frame " << i;
      ASSERT_GE(p.z, map.y) << "frame " << i;
      ASSERT_LE(p.z, map.y + map.height) << "frame " << i;
      const bool inTree =
          std::abs(p.x - x0) < 0.5f + ai->radius - 0.05f && std::abs(p.z - 6) < 0.5f + ai->radius - 0.05f;
      ASSERT_FALSE(inTree) << "frame " << i << " at " << p.x << ", " << p.z;
    }
    EXPECT_EQ(ai->state(), CreatureState::Flee);
    if (!ownArea) {
      EXPECT_FLOAT_EQ(ai->transform()->position().y, 0.5f);  // on the ground
    }
    Destroy(player->gameObject());
    Destroy(ai->gameObject());
    Destroy(ground);
    Step();
  }
}

TEST_F(CreatureAITest, TimeScaleSlowsTheHuntByTheSameFactor) {
  auto chase = [&](float scale, int frames, float x) {
    Time::SetTimeScale(1);
    Random::InitState(7);  // the same first thought for each run
    MakePlayer(Vector3(x, 0, 0));
    CreatureAI* lion = MakeCreature("Lion", Vector3(x, 0, 20));
    Step();
    const Vector3 from = lion->transform()->position();
    Time::SetTimeScale(scale);
    Step(frames);
    return Ground(lion->transform()->position(), from);
  };
  const float normal = chase(1.0f, 30, 0);
  const float slowSameFrames = chase(0.1f, 30, 500);
  const float slowTenTimes = chase(0.1f, 300, 1000);
  EXPECT_GT(normal, 1.0f);
  EXPECT_NEAR(slowSameFrames, normal * 0.1f, 0.2f);
  EXPECT_NEAR(slowTenTimes, normal, 0.2f);
}

// Far from the player a calm creature moves on one frame in four, by the time of all four; near
// the player, once provoked, or with no player about it moves every frame.
TEST_F(CreatureAITest, FarFromThePlayerACalmCreatureMovesOnOneFrameInFour) {
  AnimalController* player = MakePlayer(Vector3(0, 0, 0));
  CreatureAI* far = MakeCreature("Zebra", Vector3(0, 0, 100), 1);
  CreatureAI* near = MakeCreature("Zebra", Vector3(0, 0, 40), 2);
  Step();
  int farRests = 0, nearRests = 0;
  for (int i = 0; i < 40; ++i) {
    Step();
    farRests += far->resting();
    nearRests += near->resting();
  }
  EXPECT_EQ(farRests, 30);
  EXPECT_EQ(nearRests, 0);

  far->ReceiveDamage(1, player->gameObject());
  int provokedRests = 0;
  for (int i = 0; i < 20; ++i) {
    Step();
    provokedRests += far->resting();
  }
  EXPECT_EQ(provokedRests, 0) << "a provoked creature flees every frame";

  Destroy(player->gameObject());
  Step(2);
  int aloneRests = 0;
  for (int i = 0; i < 8; ++i) {
    Step();
    aloneRests += far->resting() + near->resting();
  }
  EXPECT_EQ(aloneRests, 0);
}

// Resting loses no time: a creature far away covers the same ground as one that never rests.
TEST_F(CreatureAITest, ARestingCreatureCoversTheGroundItWouldHave) {
  auto flee = [&](float restDistance, float x) {
    Random::InitState(11);
    AnimalController* player = MakePlayer(Vector3(x, 0, 0));
    CreatureAI* ai = MakeCreature("Zebra", Vector3(x, 0, 100));
    ai->restDistance = restDistance;
    ai->calmDownTime = 0.5f;
    Step();
    ai->ReceiveDamage(1, player->gameObject());  // it flees for half a second, then calms down
    Step(30);
    const Vector3 from = ai->transform()->position();
    Step(240);
    const float covered = Ground(ai->transform()->position(), from);
    Destroy(player->gameObject());
    Destroy(ai->gameObject());
    Step();
    return covered;
  };
  const float always = flee(0, 0);
  const float resting = flee(60, 500);
  EXPECT_GT(always, 0.5f);
  EXPECT_NEAR(resting, always, always * 0.25f + 0.3f);
}

// Every strike is shown half a second ahead: the creature crouches, then the hit lands; a player
// who steps out of reach while it crouches is missed.
TEST_F(CreatureAITest, AStrikeIsTelegraphedByACrouchAndCanBeDodged) {
  for (bool dodge : {false, true}) {
    SCOPED_TRACE(dodge ? "dodged" : "stood still");
    AnimalController* wolf = MakePlayer(Vector3(dodge ? 500 : 0, 0, 0));
    CreatureAI* lion = MakeCreature("Loin", wolf->transform()->position() + Vector3(0, 0, 6));
    Step();
    float t = 0, crouched = -1, hit = -1;
    wolf->OnDamaged.AddListener([&](float) {
      if (hit < 0) hit = t;
    });
    for (int f = 0; f < 600 && hit < 0; ++f) {
      Step();
      t += kFrame;
      if (crouched < 0 && lion->windingUp()) {
        crouched = t;
        EXPECT_EQ(lion->currentAnimation(), "Crouch");
        if (dodge) wolf->transform()->SetPosition(wolf->transform()->position() + Vector3(0, 0, -8));
      }
      if (dodge && crouched >= 0 && t > crouched + 1.0f) break;
    }
    ASSERT_GE(crouched, 0) << "it never crouched";
    if (dodge) {
      EXPECT_LT(hit, 0) << "the lunge hit a wolf that had stepped away";
    } else {
      ASSERT_GE(hit, 0);
      EXPECT_NEAR(hit - crouched, lion->attackWindup, 2 * kFrame);
    }
    Destroy(wolf->gameObject());
    Destroy(lion->gameObject());
    Step();
  }
}

// A grazer outruns a hunter as fast as itself only for a while: tired, it slows, and one that
// keeps after it catches up (on an open map it would otherwise circle the edge for good).
TEST_F(CreatureAITest, AFleeingGrazerTiresAndIsCaughtByAHunterThatKeepsAfterIt) {
  AnimalController* wolf = MakePlayer(Vector3(0, 0, 0));
  CreatureAI* zebra = MakeCreature("Zebra", Vector3(0, 0, 10));
  Step();
  const float hunterSpeed = zebra->runSpeed;  // no faster than its prey
  float t = 0, caughtAt = -1;
  bool tiredSeen = false;
  for (int f = 0; f < 60 * 40 && caughtAt < 0; ++f) {
    Vector3 to = zebra->transform()->position() - wolf->transform()->position();
    to.y = 0;
    if (glm::length(to) < 2.0f) caughtAt = t;
    wolf->transform()->SetPosition(wolf->transform()->position() + Vec3::Normalized(to) * hunterSpeed * kFrame);
    Step();
    t += kFrame;
    tiredSeen = tiredSeen || zebra->tired();
  }
  EXPECT_TRUE(tiredSeen);
  ASSERT_GE(caughtAt, 0) << "the zebra was never caught";
  EXPECT_GT(caughtAt, zebra->fleeEndurance) << "it tired before its endurance was spent";
}

// A fresh wolf (the shipped 100 health, no upgrades) standing still where a pack reaches it lives
// for seconds, not a blink: each case is the largest pack of that species one shipped level sets
// loose at once (defenders provoked, so the whole herd charges), and the mixed pack of the last
// level. Time to die counts from the first hit landing.
TEST_F(CreatureAITest, AFreshWolfSurvivesFirstContactWithAnyPack) {
  constexpr float kFreshWolfHealth = 100;
  struct Case {
    std::vector<std::pair<const char*, int>> pack;
  } cases[] = {
      {{{"Loin", 6}}},    {{{"Tiger", 5}}},    {{{"Hyena", 6}}},     {{{"Cheetah", 5}}},
      {{{"Buffalo", 6}}}, {{{"Elephant", 8}}}, {{{"Rhino", 10}}},    {{{"Hippo", 5}}},
      {{{"Tiger", 2}, {"Loin", 4}, {"Hyena", 6}}}, {{{"Tiger", 3}, {"Loin", 6}}},
  };
  float x = 0;
  for (const Case& c : cases) {
    std::string name;
    for (auto [species, n] : c.pack) name += std::to_string(n) + " " + species + " ";
    SCOPED_TRACE(name);
    AnimalController* wolf = MakePlayer(Vector3(x, 0, 0));
    wolf->stats.Get(StatList::Health)->Reset(kFreshWolfHealth, kFreshWolfHealth);
    std::vector<CreatureAI*> pack;
    int group = 1;
    for (auto [species, n] : c.pack) {
      for (int i = 0; i < n; ++i) {
        const float a = 360.0f * static_cast<float>(pack.size()) / 12.0f;
        const float r = 6.0f + 2.5f * static_cast<float>(pack.size() / 12);
        pack.push_back(MakeCreature(species, Vector3(x, 0, 0) + BodyMotion::FromYaw(a) * r, group));
      }
      ++group;
    }
    x += 500;
    Step();
    for (CreatureAI* ai : pack)
      if (ai->temperament == CreatureTemperament::Defender) ai->ReceiveDamage(1, wolf->gameObject());
    float firstHit = -1, death = -1, t = 0;
    wolf->OnDamaged.AddListener([&](float) {
      if (firstHit < 0) firstHit = t;
    });
    wolf->OnDeath.AddListener([&] { death = t; });
    int mostAtOnce = 0;
    for (int f = 0; f < 60 * 60 && death < 0; ++f) {
      Step();
      t += kFrame;
      int striking = 0;
      for (CreatureAI* ai : pack) striking += ai->holdsAttackSlot() ? 1 : 0;
      mostAtOnce = std::max(mostAtOnce, striking);
    }
    EXPECT_LE(mostAtOnce, pack.front()->maxAttackersPerTarget);
    ASSERT_GE(firstHit, 0) << "the pack never reached the wolf";
    const float timeToDie = death < 0 ? Mathf::Infinity : death - firstHit;
    std::printf("  time to die: %-30s %.2f s\n", name.c_str(), timeToDie);
    EXPECT_GE(timeToDie, 3.0f);
    Destroy(wolf->gameObject());
    for (CreatureAI* ai : pack) Destroy(ai->gameObject());
    Step();
  }
}

}  // namespace
}  // namespace bf
