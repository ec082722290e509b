#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsMessages.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace bf {
namespace {

// Counts the messages its object receives. The counters are running totals that nothing resets, so
// expectations later in a test include what came before. lastOther is overwritten by enters and
// exits alike and is not cleared when that collider is destroyed, so it is only good for comparing
// while the other object lives.
struct Listener : Component, PhysicsMessages {
  int enters = 0, exits = 0, downs = 0, drags = 0, ups = 0, clicks = 0;
  Collider* lastOther = nullptr;
  void OnTriggerEnter(Collider* other) override {
    ++enters;
    lastOther = other;
  }
  void OnTriggerExit(Collider* other) override {
    ++exits;
    lastOther = other;
  }
  void OnMouseDown() override { ++downs; }
  void OnMouseDrag() override { ++drags; }
  void OnMouseUp() override { ++ups; }
  void OnMouseUpAsButton() override { ++clicks; }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // The engine takes ownership of the world through the unique_ptr; the world member is a borrowed
  // pointer that is valid as long as the engine is.
  PhysicsTest() { world = engine.AddSubsystem(std::make_unique<PhysicsWorld>()); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(0.02f);
  }
  // The object is moved before the collider is added, so the collider never exists at the origin
  // first, where it could overlap something the test did not intend.
  template <typename T>
  T* Make(const char* name, Vector3 at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    return g->AddComponent<T>();
  }
  Engine engine;
  PhysicsWorld* world = nullptr;
};

// --- Ray range, per shape ---

enum class Shape { Sphere, Box, Capsule };

struct RangeCase {
  Shape shape;
  float surface;  // distance from the ray origin to the near face
  bool hit;
};

// Joining the fixture with the parameter interface gives every case a fresh engine, so a target
// from one case cannot be hit in another.
class RayRange : public PhysicsTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RayRange, HundredUnitRayReachesOnlyWhatIsWithinIt) {
  const RangeCase c = GetParam();
  // Each shape is 1 unit deep along the ray, so its centre is half a unit past the face.
  Collider* col = nullptr;
  const Vector3 at(0, 0, c.surface + 0.5f);
  switch (c.shape) {
    case Shape::Sphere:
      col = Make<SphereCollider>("target", at);
      break;
    case Shape::Box:
      col = Make<BoxCollider>("target", at);
      break;
    case Shape::Capsule: {
      auto* cap = Make<CapsuleCollider>("target", at);
      // Turned this way, the capsule shows its round side to the ray, and its depth along z is its
      // diameter.
      cap->direction = 0;  // lying across the ray
      col = cap;
      break;
    }
  }
  Step();
  RaycastHit hit;
  ASSERT_EQ(Physics::Raycast(Vector3(0), Vec3::forward, hit, 100.0f), c.hit);
  // The overload without a hit result must agree with the one that fills it in.
  EXPECT_EQ(Physics::Raycast(Ray(Vector3(0), Vec3::forward), 100.0f), c.hit);
  // After a miss there is no hit data to compare.
  if (!c.hit) return;
  EXPECT_NEAR(hit.distance, c.surface, 0.01f);
  EXPECT_NEAR(hit.point.z, c.surface, 0.01f);
  // The normal points from the surface back towards the ray's origin, hence -1 along z.
  EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
  EXPECT_EQ(hit.collider, col);
  EXPECT_EQ(hit.transform, col->transform());
}

// The 99 and 101 cases sit on either side of the 100 unit limit. The limit applies to the surface
// and not to the centre, so each shape is tested on both sides; the box at 3 covers a close hit.
INSTANTIATE_TEST_SUITE_P(Shapes, RayRange,
                         ::testing::Values(RangeCase{Shape::Sphere, 99, true},
                                           RangeCase{Shape::Sphere, 101, false},
                                           RangeCase{Shape::Box, 99, true}, RangeCase{Shape::Box, 101, false},
                                           RangeCase{Shape::Capsule, 99, true},
                                           RangeCase{Shape::Capsule, 101, false},
                                           RangeCase{Shape::Box, 3, true}));

TEST_F(PhysicsTest, BadRayInputsFindNothing) {
  Make<BoxCollider>("box", Vector3(0, 0, 5));
  Step();
  RaycastHit hit;
  // This hit proves that the box, whose face is at 4.5, can be reached. The misses below are then
  // due to the bad direction, distance or origin and not to an empty scene.
  EXPECT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, hit));  // unlimited distance reaches it
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0), hit, 100));
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::forward, hit, -1));
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::forward, hit, NAN));
  EXPECT_FALSE(Physics::Raycast(Vector3(NAN, 0, 0), Vec3::forward, hit, 100));
  // The centre lies inside the box, so only the negative radius can make the result empty.
  EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 5), -1).empty());
}

// --- Layers and tags ---

TEST_F(PhysicsTest, LayerMaskChoosesWhichObjectTheCallerSees) {
  auto* nearBox = Make<BoxCollider>("near", Vector3(0, 0, 5));
  nearBox->gameObject()->SetLayer(8);
  nearBox->gameObject()->SetTag("Tree");
  auto* farBox = Make<BoxCollider>("far", Vector3(0, 0, 10));
  farBox->gameObject()->SetLayer(9);
  farBox->gameObject()->SetTag("Enemy");
  // This box and the next stand in front of the two tagged ones. Since a ray returns the nearest
  // collider its mask lets through, the tag it finds tells which boxes were skipped.
  auto* ignored = Make<BoxCollider>("ignored", Vector3(0, 0, 2));
  ignored->gameObject()->SetLayer(2);
  auto* strange = Make<BoxCollider>("strange", Vector3(0, 0, 1));
  strange->gameObject()->SetLayer(40);  // outside 0..31: never matches a mask
  Step();

  struct Case {
    int mask;
    const char* tag;  // null: no hit
  } cases[] = {
      {1 << 9, "Enemy"},
      {1 << 8, "Tree"},
      {(1 << 8) | (1 << 9), "Tree"},
      {Physics::DefaultRaycastLayers, "Tree"},
      {Physics::AllLayers, "Untagged"},  // the layer-2 box in front
      {1 << 3, nullptr},
      {0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RaycastHit hit;
    // With DefaultRaycastLayers the ray passes the boxes at 1 and 2 and meets "Tree" at 5.
    // AllLayers brings back layer 2 but still not layer 40, so it stops at the untagged box at 2.
    const bool found = Physics::Raycast(Vector3(0), Vec3::forward, hit, 100, c.mask);
    ASSERT_EQ(found, c.tag != nullptr);
    if (found) {
      EXPECT_EQ(hit.collider->gameObject()->tag(), c.tag);
    }
  }

  // Results come nearest first, and the two front boxes are left out by the same mask rules as for
  // a single ray.
  auto all = Physics::RaycastAll(Vector3(0), Vec3::forward, 100, Physics::DefaultRaycastLayers);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject(), nearBox->gameObject());
  EXPECT_EQ(all[1].gameObject(), farBox->gameObject());

  // A layer changed after creation applies to the next query.
  farBox->gameObject()->SetLayer(8);
  // No frame is run after the layer change, so the query has to read the current layer and not one
  // stored at creation.
  EXPECT_EQ(Physics::RaycastAll(Vector3(0), Vec3::forward, 100, 1 << 9).size(), 0u);
}

TEST_F(PhysicsTest, TriggerVolumesAreSkippedWhenTheQueryAsks) {
  auto* trigger = Make<BoxCollider>("zone", Vector3(0, 0, 5));
  trigger->isTrigger = true;
  auto* wall = Make<BoxCollider>("wall", Vector3(0, 0, 8));
  Step();
  RaycastHit hit;
  // Triggers are hit unless the caller asks otherwise: the zone's face at 4.5 comes before the
  // wall's at 7.5.
  ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, hit, 100, Physics::AllLayers));
  EXPECT_EQ(hit.collider, trigger);
  ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, hit, 100, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, wall);
}

// --- Moving, disabling, destroying, cloning ---

TEST_F(PhysicsTest, MovedObjectIsFoundAtItsNewPlace) {
  GameObject* parent = GameObject::Create("parent");
  auto* box = Make<BoxCollider>("child", Vector3(0, 0, 10));
  // The parent is still at the origin, so attaching the child leaves it at z = 10 in the world.
  box->transform()->SetParent(parent->transform());
  Step();
  // Sends a ray along z at the given x, so a hit means that some collider covers that x.
  auto hitsAt = [](float x) { return Physics::Raycast(Vector3(x, 0, 0), Vec3::forward, 100); };
  ASSERT_TRUE(hitsAt(0));

  box->transform()->SetPosition(Vector3(20, 0, 10));
  Step();
  EXPECT_FALSE(hitsAt(0));
  EXPECT_TRUE(hitsAt(20));

  // Moving the parent moves the child's shape too.
  parent->transform()->SetPosition(Vector3(-20, 0, 0));
  Step();
  EXPECT_FALSE(hitsAt(20));
  // The child was at x = 20 and the parent moved by -20, which puts the child back at 0 without
  // its own transform being touched.
  EXPECT_TRUE(hitsAt(0));

  // A grown shape is rebuilt.
  box->size = Vector3(10, 1, 1);
  Step();
  // At width 10 the box covers x from -5 to 5. At its former width of 1 it ended at 0.5 and a ray
  // at 4 would miss.
  EXPECT_TRUE(hitsAt(4));
}

// No frame is run between a switch and its query: disabling the component or deactivating its
// object must take effect at once, in both directions.
TEST_F(PhysicsTest, DisabledAndInactiveCollidersLeaveTheWorld) {
  auto* box = Make<BoxCollider>("box", Vector3(0, 0, 10));
  Step();
  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::forward, 100));
  box->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, 100));
  box->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::forward, 100));
  box->gameObject()->SetActive(true);
  EXPECT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, 100));
}

TEST_F(PhysicsTest, DestroyedObjectsLeaveTheWorld) {
  auto* zone = Make<BoxCollider>("zone", Vector3(0, 0, 0));
  zone->isTrigger = true;
  auto* log = zone->gameObject()->AddComponent<Listener>();
  auto* visitor = Make<SphereCollider>("visitor", Vector3(0, 0, 0));
  Step();
  ASSERT_EQ(log->enters, 1);
  // Both colliders are counted here, so one less means that only the zone is left.
  const size_t before = world->colliderCount();

  Destroy(visitor->gameObject());
  Step();  // destroyed at the end of this frame
  Step(3);
  EXPECT_EQ(world->colliderCount(), before - 1);
  EXPECT_EQ(log->exits, 0);  // a destroyed object leaves quietly
  // The ray runs through the spot where the visitor stood, so a leftover shape would show up as a
  // second hit.
  auto hits = Physics::RaycastAll(Vector3(0, 0, -10), Vec3::forward, 100);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, zone);

  // A trigger destroyed in the middle of an overlap, by a handler, is no trouble either.
  struct SelfDestroyer : Component {
    void OnTriggerEnter(Collider*) override { Destroy(gameObject()); }
  };
  auto* bomb = Make<SphereCollider>("bomb", Vector3(0, 0, 0));
  bomb->isTrigger = true;
  bomb->gameObject()->AddComponent<SelfDestroyer>();
  Step(3);
  // The total covers the visitor and then the bomb: the zone still hears of the bomb although the
  // bomb destroys itself on the same overlap.
  EXPECT_EQ(log->enters, 2);
  EXPECT_EQ(world->colliderCount(), before - 1);
}

TEST_F(PhysicsTest, InstantiatedCopyCollidesWhereItIsPlaced) {
  auto* box = Make<BoxCollider>("original", Vector3(0, 0, 10));
  box->size = Vector3(2, 2, 2);
  GameObject* copy = Instantiate(box->gameObject(), Vector3(30, 0, 10), Quat::identity);
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(30, 0, 0), Vec3::forward, hit, 100));
  EXPECT_EQ(hit.gameObject(), copy);
  // The copied size of 2 puts the front face at 10 - 1 = 9. A copy that fell back to the default
  // size would give 9.5.
  EXPECT_NEAR(hit.distance, 9.0f, 0.01f);
}

// --- Triggers ---

TEST_F(PhysicsTest, OneEntryGivesOneEnterHoweverLongTheOverlapLasts) {
  auto* zone = Make<BoxCollider>("zone", Vector3(0, 0, 0));
  zone->isTrigger = true;
  zone->size = Vector3(2, 2, 2);
  auto* zoneLog = zone->gameObject()->AddComponent<Listener>();
  // The zone ends at x = -1, so the walker starts well clear of it.
  auto* walker = Make<SphereCollider>("walker", Vector3(-5, 0, 0));
  auto* walkerLog = walker->gameObject()->AddComponent<Listener>();
  Transform* t = walker->transform();

  Step(5);
  EXPECT_EQ(zoneLog->enters, 0);

  t->SetPosition(Vector3(0, 0, 0));
  Step();
  EXPECT_EQ(zoneLog->enters, 1);
  // Both sides of the overlap get a message, and each is given the other's collider, not its own.
  EXPECT_EQ(zoneLog->lastOther, walker);
  EXPECT_EQ(walkerLog->enters, 1);
  EXPECT_EQ(walkerLog->lastOther, zone);

  for (int i = 0; i < 100; ++i) {  // staying, and moving about inside
    // The sine keeps the walker within 0.5 of the centre, so it moves every frame without leaving
    // the zone, which reaches out to 1.
    t->SetPosition(Vector3(0.5f * std::sin(i * 0.3f), 0, 0));
    Step();
  }
  EXPECT_EQ(zoneLog->enters, 1);
  EXPECT_EQ(zoneLog->exits, 0);

  t->SetPosition(Vector3(5, 0, 0));
  Step(3);
  EXPECT_EQ(zoneLog->exits, 1);
  EXPECT_EQ(walkerLog->exits, 1);

  // After a completed exit the same pair counts as new, so coming back gives a second enter.
  t->SetPosition(Vector3(0, 0, 0));
  Step(3);
  EXPECT_EQ(zoneLog->enters, 2);
  EXPECT_EQ(walkerLog->enters, 2);
  EXPECT_EQ(zoneLog->exits, 1);
}

// Triggers find what they touch among many colliders that overlap each other (a crowd), and
// nothing else: a body beside the zone whose box nearly meets it, a wide floor under it, another
// trigger (each of the two hears the other once), and pairs that only meet each other.
TEST_F(PhysicsTest, TriggersHearWhatTouchesThemInACrowd) {
  auto* zone = Make<SphereCollider>("zone", Vector3(0, 0, 0));
  zone->isTrigger = true;
  auto* zoneLog = zone->gameObject()->AddComponent<Listener>();
  auto* pad = Make<BoxCollider>("pad", Vector3(0.9f, 0, 0));
  pad->isTrigger = true;
  auto* padLog = pad->gameObject()->AddComponent<Listener>();
  auto* floor = Make<BoxCollider>("floor", Vector3(0, -0.75f, 0));
  floor->size = Vector3(200, 1, 200);  // wider than the grid files by cell
  for (int i = 0; i < 60; ++i)  // a crowd pressed together well away from the triggers
    Make<SphereCollider>("crowd", Vector3(20.0f + 0.3f * static_cast<float>(i % 10), 0, 0.3f * static_cast<float>(i / 10)));
  auto* beside = Make<SphereCollider>("beside", Vector3(0, 0, -1.0f - 0.5f - 0.01f));  // 1 cm off the zone
  auto* in = Make<SphereCollider>("in", Vector3(-0.8f, 0, 0));
  Step(3);
  EXPECT_EQ(zoneLog->enters, 3);  // the floor, the pad and the one inside
  EXPECT_EQ(padLog->enters, 2);   // the floor and the zone
  in->transform()->SetPosition(Vector3(-5, 0, 0));
  beside->transform()->SetPosition(Vector3(0, 0, -0.9f));
  Step(3);
  EXPECT_EQ(zoneLog->enters, 4);
  EXPECT_EQ(zoneLog->exits, 1);
  // The floor made a trigger hears everything that stands on it; the overlaps it had go on.
  auto* floorLog = floor->gameObject()->AddComponent<Listener>();
  floor->isTrigger = true;
  Step(3);
  EXPECT_EQ(floorLog->enters, 60 + 2);  // the crowd, the one beside and the one that left
  EXPECT_EQ(zoneLog->enters, 4);
  EXPECT_EQ(padLog->enters, 2);
}

TEST_F(PhysicsTest, TriggerMessagesWaitForTheEndOfTheFixedSteps) {
  auto* zone = Make<SphereCollider>("zone", Vector3(0, 0, 0));
  zone->isTrigger = true;
  auto* log = zone->gameObject()->AddComponent<Listener>();
  Make<SphereCollider>("walker", Vector3(0, 0, 0));
  // The world is driven directly here, because a whole engine frame would hide the moment of
  // delivery. An overlap found in a fixed step is only recorded; AfterFixedSteps sends it, and two
  // steps over the same overlap still give one message.
  world->FixedStep(0.02f);
  EXPECT_EQ(log->enters, 0);
  world->FixedStep(0.02f);
  world->AfterFixedSteps();
  EXPECT_EQ(log->enters, 1);
}

TEST_F(PhysicsTest, DisabledListenerHearsNothingAndReenteringCountsAgain) {
  auto* zone = Make<BoxCollider>("zone", Vector3(0, 0, 0));
  zone->isTrigger = true;
  auto* log = zone->gameObject()->AddComponent<Listener>();
  auto* walker = Make<SphereCollider>("walker", Vector3(0, 0, 0));
  // The overlap starts while the listener is off, so that enter is lost and is not repeated when
  // the listener is switched on. Only a new overlap, made by taking the walker out and bringing it
  // back, can raise the count.
  log->SetEnabled(false);
  Step();
  EXPECT_EQ(log->enters, 0);
  log->SetEnabled(true);
  walker->gameObject()->SetActive(false);  // leaving the world ends the overlap without a message
  Step();
  walker->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(log->enters, 1);
  EXPECT_EQ(log->exits, 0);
}

// --- Casts and overlaps ---

TEST_F(PhysicsTest, SphereCastAndOverlapSphere) {
  // The pole's radius is 0.5, so its near side is at x = 0.7: out of reach for a ray at x = 0, but
  // not for a sphere of radius 1.
  auto* pole = Make<CapsuleCollider>("pole", Vector3(1.2f, 0, 10));
  Make<SphereCollider>("far", Vector3(0, 0, 50));
  Step();
  RaycastHit hit;
  // The ray does hit the sphere at z = 50, so the check is on which collider was found and not on
  // a plain miss.
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::forward, hit, 100, Physics::AllLayers) &&
               hit.collider == pole);  // a thin ray passes beside it
  ASSERT_TRUE(Physics::SphereCast(Vector3(0), 1.0f, Vec3::forward, hit, 100));
  EXPECT_EQ(hit.collider, pole);
  // The surfaces touch when the centres are 1.5 apart. With 1.2 of that sideways, 0.9 is left
  // along z, so contact comes at about 9.1.
  EXPECT_LT(hit.distance, 10.0f);

  auto found = Physics::OverlapSphere(Vector3(0, 0, 10), 1.0f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], pole);
  EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 30), 1.0f).empty());
  // From z = 30 both objects are about 20 away, beyond a radius of 1 but within 25.
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 30), 25.0f).size(), 2u);
}

TEST_F(PhysicsTest, CollidersInBoundsFindsWhatTheAreaMeetsByLayerAndTriggerRole) {
  auto* tree = Make<CapsuleCollider>("tree", Vector3(5, 1, 0));
  tree->gameObject()->SetLayer(8);
  auto* zone = Make<BoxCollider>("zone", Vector3(5, 1, 1));
  zone->isTrigger = true;
  Make<SphereCollider>("far", Vector3(50, 0, 0));
  Step();
  struct Case {
    Vector3 centre;
    int mask;
    QueryTriggerInteraction q;
    std::vector<Collider*> expected;
  } cases[] = {
      {{5, 1, 0}, Physics::AllLayers, QueryTriggerInteraction::Collide, {tree, zone}},
      {{5, 1, 0}, Physics::AllLayers, QueryTriggerInteraction::Ignore, {tree}},
      {{5, 1, 0}, 1 << 0, QueryTriggerInteraction::Collide, {zone}},
      {{20, 1, 0}, Physics::AllLayers, QueryTriggerInteraction::Collide, {}},
      {{NAN, 0, 0}, Physics::AllLayers, QueryTriggerInteraction::Collide, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre.x << " mask " << c.mask);
    auto found = Physics::CollidersInBounds(Bounds(c.centre, Vector3(1)), c.mask, c.q);
    // Order does not matter in this test, so both lists are sorted by address before comparing.
    // The next test compares them unsorted.
    std::sort(found.begin(), found.end());
    auto expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
  }
}

// A moving body's collider is passed over by a query for obstacles, wherever it stands and whenever
// it became one, and met by every other query.
TEST_F(PhysicsTest, ObstacleQueriesPassOverBodiesOnly) {
  auto* rock = Make<BoxCollider>("rock", Vector3(0, 0, 0));
  auto* animal = Make<CapsuleCollider>("animal", Vector3(0.5f, 0, 0));
  Step();
  auto at = [](bool bodies) {
    std::vector<Collider*> found;
    PhysicsWorld::Current()->CollidersInBounds(Bounds(Vector3(0), Vector3(2)), Physics::AllLayers,
                                               QueryTriggerInteraction::Ignore, found, nullptr, bodies);
    return found;
  };
  EXPECT_EQ(at(false), (std::vector<Collider*>{rock, animal}));
  animal->body = true;  // standing still: the next step files it anew
  Step();
  EXPECT_EQ(at(false), (std::vector<Collider*>{rock}));
  EXPECT_EQ(at(true), (std::vector<Collider*>{rock, animal}));
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0.9f, 0, 0), 0.1f), (std::vector<Collider*>{animal}));
  animal->transform()->SetPosition({30, 0, 0});  // into other cells, still a body
  Step();
  animal->transform()->SetPosition({0.4f, 0, 0});
  Step();
  EXPECT_EQ(at(false), (std::vector<Collider*>{rock}));
  animal->body = false;
  Step();
  EXPECT_EQ(at(false), (std::vector<Collider*>{rock, animal}));
}

// The box queries are answered from a grid of the colliders' boxes: it must follow a collider
// that moves across cells, leaves or comes back, hold boxes wider than many cells, answer areas
// wider than the whole grid, and give the same order (creation order) however it was filed.
TEST_F(PhysicsTest, CollidersInBoundsFollowsMovesAndGivesCreationOrder) {
  auto* rock = Make<BoxCollider>("rock", Vector3(0, 0, 0));
  auto* mover = Make<SphereCollider>("mover", Vector3(30, 0, 0));
  auto* floor = Make<BoxCollider>("floor", Vector3(0, -1, 0));
  floor->size = {400, 1, 400};
  auto* post = Make<CapsuleCollider>("post", Vector3(0.5f, 0, 0.5f));
  Step();
  auto at = [](Vector3 p, float size = 1) { return Physics::CollidersInBounds(Bounds(p, Vector3(size))); };
  EXPECT_EQ(at({0, 0, 0}), (std::vector<Collider*>{rock, floor, post}));
  EXPECT_EQ(at({30, 0, 0}), (std::vector<Collider*>{mover, floor}));
  EXPECT_EQ(at({150, -1, -150}), (std::vector<Collider*>{floor})) << "a box wider than the grid's cells";

  // Across cells and back, and a short move within its cell.
  mover->transform()->SetPosition({0.2f, 0, -0.3f});
  Step();
  EXPECT_EQ(at({0, 0, 0}), (std::vector<Collider*>{rock, mover, floor, post}));
  EXPECT_EQ(at({30, 0, 0}), (std::vector<Collider*>{floor}));
  mover->transform()->SetPosition({-45, 0, 61});
  Step();
  EXPECT_EQ(at({-45, 0, 61}), (std::vector<Collider*>{mover, floor}));
  // Short steps that stay near where it was filed: each query answers from where it is now.
  for (float x : {-44.9f, -44.75f, -44.6f, -44.8f, -44.3f, -45.2f}) {
    mover->transform()->SetPosition({x, 0, 61});
    Step();
    EXPECT_EQ(at({x - 0.9f, 0, 61}), (std::vector<Collider*>{mover, floor})) << x;
    EXPECT_EQ(at({x + 0.9f, 0, 61}), (std::vector<Collider*>{mover, floor})) << x;
    EXPECT_EQ(at({x - 1.1f, 0, 61}), (std::vector<Collider*>{floor})) << x;
    EXPECT_EQ(at({x + 1.1f, 0, 61}), (std::vector<Collider*>{floor})) << x;
  }
  EXPECT_EQ(at({0, 0, 0}, 1000), (std::vector<Collider*>{rock, mover, floor, post})) << "an area wider than the grid";

  // Out of the world and in again; destroyed.
  rock->SetEnabled(false);
  Step();
  EXPECT_EQ(at({0, 0, 0}), (std::vector<Collider*>{floor, post}));
  rock->SetEnabled(true);
  Step();
  EXPECT_EQ(at({0, 0, 0}), (std::vector<Collider*>{rock, floor, post}));
  Destroy(post->gameObject());
  Step();
  floor->size = {2, 1, 2};  // a new shape: no longer wider than the cells
  Step();
  EXPECT_EQ(at({0, 0, 0}), (std::vector<Collider*>{rock, floor}));
  EXPECT_TRUE(at({150, -1, -150}).empty());
}

// --- Terrain ---

TEST_F(PhysicsTest, TerrainHeightMatchesWhatARayMeets) {
  GameObject* g = GameObject::Create("terrain");
  g->transform()->SetPosition(Vector3(-50, 2, -50));
  auto* terrain = g->AddComponent<TerrainCollider>();
  // Eleven samples across 100 units make ten cells of 10 units each, starting at the object's
  // corner at (-50, -50).
  const int n = 11;
  std::vector<float> h(n * n);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) h[z * n + x] = static_cast<float>((x * 7 + z * 13) % 5) + 0.3f * x;
  // Heights are stored row by row along x, so sample (3, 4) is h[47]: 73 % 5 + 0.3 * 3 = 3.9, and
  // the object's own height of 2 makes it 5.9 in the world. The uneven pattern bends the cells, so
  // a height taken from the wrong triangle would differ from the ray's.
  ASSERT_TRUE(terrain->SetHeights(n, n, h, Vector2(100, 100)));
  Step();

  // Sample (3, 4) lies at world (-20, -10); the rest probe both triangles of several cells.
  EXPECT_FLOAT_EQ(terrain->HeightAt(-20, -10), 2 + h[4 * n + 3]);
  const Vector2 points[] = {{-20, -10}, {-17, -8},    {-13, -2},   {12.5f, 33.3f},
                            {44, -49},  {0.1f, 0.1f}, {9.9f, 9.9f}};
  for (Vector2 p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(p.x, 100, p.y), Vec3::down, hit, 200));
    EXPECT_EQ(hit.collider, terrain);
    float ground = 0;
    ASSERT_TRUE(Physics::TerrainHeight(p.x, p.y, ground));
    EXPECT_NEAR(ground, hit.point.y, 0.01f);
    // SampleHeight is measured from the terrain object, while TerrainHeight and HeightAt give
    // world heights, hence the 2 taken off.
    EXPECT_NEAR(terrain->SampleHeight(Vector3(p.x, 0, p.y)), hit.point.y - 2, 0.01f);
  }
  float ground = 0;
  // The terrain ends at x = 50, so there is no ground at 60 and the call reports that instead of a
  // height.
  EXPECT_FALSE(Physics::TerrainHeight(60, 0, ground));

  // Bad data is refused and the old data stays.
  EXPECT_FALSE(terrain->SetHeights(n, n, std::vector<float>(5), Vector2(100, 100)));
  std::vector<float> bad = h;
  // The size is right this time and a single NaN has to be enough to refuse the whole set.
  bad[7] = NAN;
  EXPECT_FALSE(terrain->SetHeights(n, n, bad, Vector2(100, 100)));
  EXPECT_EQ(terrain->resolutionX(), n);
  EXPECT_FLOAT_EQ(terrain->HeightAt(-20, -10), 2 + h[4 * n + 3]);
}

// --- Pointer ---

TEST_F(PhysicsTest, PointerPressDragAndReleaseReachTheObjectPressed) {
  auto* button = Make<BoxCollider>("button", Vector3(0, 0, 0));
  auto* log = button->gameObject()->AddComponent<Listener>();
  PhysicsWorld::PointerSample ptr;
  // The lambda captures ptr by reference, so assigning to ptr before a frame sets the input for
  // that frame.
  world->pointer = [&] { return ptr; };
  // A camera looking straight down: screen (x, y) maps to world (x, z).
  world->screenRay = [](Vector2 p, Ray& r) {
    r = Ray(Vector3(p.x, 50, p.y), Vec3::down);
    return true;
  };

  // One frame of input and the running totals expected after it. The frame that starts a press
  // counts as a down and not as a drag; drags start with the next held frame.
  struct Frame {
    bool held;
    Vector2 at;
    bool overUI;
    int downs, drags, ups, clicks;
  } script[] = {
      {true, {5, 5}, false, 0, 0, 0, 0},  // pressed beside it
      {false, {5, 5}, false, 0, 0, 0, 0},
      {true, {0, 0}, true, 0, 0, 0, 0},  // pressed on it, but over a widget
      {false, {0, 0}, false, 0, 0, 0, 0},
      {true, {0, 0}, false, 1, 0, 0, 0},  // pressed on it
      {true, {0.2f, 0}, false, 1, 1, 0, 0},
      {true, {9, 9}, false, 1, 2, 0, 0},   // dragged off it: still its drag
      {false, {9, 9}, false, 1, 2, 1, 0},  // released elsewhere: up, not a click
      {true, {0, 0}, false, 2, 2, 1, 0},
      {false, {0, 0}, false, 2, 2, 2, 1},  // released on it: a click
  };
  int i = 0;
  for (const Frame& f : script) {
    SCOPED_TRACE(i++);
    // The input must be in place before the frame runs, because the world compares it with the
    // state left by the previous frame to detect a press or a release.
    ptr = {f.held, f.at, f.overUI};
    Step();
    EXPECT_EQ(log->downs, f.downs);
    EXPECT_EQ(log->drags, f.drags);
    EXPECT_EQ(log->ups, f.ups);
    EXPECT_EQ(log->clicks, f.clicks);
  }

  // The object pressed is destroyed while held: the release goes nowhere.
  ptr = {true, {0, 0}, false};
  Step();
  Destroy(button->gameObject());
  Step();
  ptr = {false, {0, 0}, false};
  // The listener died with its object, so there are no counts to read; the test passes if this
  // release is handled without touching the destroyed button.
  Step();
}

}  // namespace
}  // namespace bf
