/*
 * Checks when a Ref handle reads as its target and when it reads empty, across Destroy, teardown,
 * scene switches, copies, moves and casts. A destroyed target stays usable until the frame ends,
 * so the tests call Destroy, look, step one frame and look again. An empty handle equals nullptr,
 * and using it throws MissingReferenceException, which ends up in the log when it is thrown from a
 * hook.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Probe.h"
#include "support/EngineFixture.h"

namespace bf::test {
namespace {

class Health : public Component {
 public:
  float value = 100;
};
class Armour : public Component {};

class RefTest : public EngineFixture {};

TEST_F(RefTest, HandlesReadEmptyAtTheEndOfTheFrameTheirTargetIsDestroyed) {
  struct Case {
    const char* what;
    Object* (*destroyTarget)(GameObject*);  // returns what to Destroy
  } cases[] = {{"object", [](GameObject* g) -> Object* { return g; }},
               {"its transform", [](GameObject* g) -> Object* { return g->transform(); }},
               {"its parent", [](GameObject* g) -> Object* { return g->transform()->parent()->gameObject(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* parent = Make("Parent");
    Ref<GameObject> parentRef = parent;
    GameObject* g = Make("Target", parent->transform());
    Ref<GameObject> object = g;
    Ref<Transform> transform = g->transform();
    Ref<Health> health = g->AddComponent<Health>();
    // Made from the derived handle, this shows that emptiness follows the target and not the
    // static type of the handle.
    Ref<Component> asBase = health;
    Destroy(c.destroyTarget(g));
    EXPECT_TRUE(object && transform && health && asBase) << "all usable until the frame ends";
    Step(1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(transform);
    EXPECT_FALSE(health);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(health.get(), nullptr);
    EXPECT_TRUE(health == nullptr);
    EXPECT_THROW((void)health->value, MissingReferenceException);
    // In the "its parent" case the parent is gone already and its handle empty; in the other two
    // it is still alive and must be removed here.
    if (parentRef) Destroy(parentRef.get());
    Step(1);
  }
}

// Objects made after others are gone take over their places in the liveness table: a handle to a
// gone object stays empty whatever is made after it, and one taken from an object whose teardown
// has begun (its component's OnDestroy) is empty from the start.
TEST_F(RefTest, HandlesToGoneObjectsStayEmptyWhenNewObjectsTakeTheirPlace) {
  struct Witness : Component {
    Ref<GameObject>* taken = nullptr;
    void OnDestroy() override { *taken = gameObject(); }
  };
  std::vector<Ref<Health>> gone;
  // Sized up front because each Witness keeps a pointer to its element, which growing the vector
  // would leave dangling.
  std::vector<Ref<GameObject>> takenInTeardown(3);
  for (int round = 0; round < 3; ++round) {
    GameObject* g = Make("Old");
    for (int i = 0; i < 4; ++i) gone.emplace_back(g->AddComponent<Health>());
    g->AddComponent<Witness>()->taken = &takenInTeardown[static_cast<size_t>(round)];
    Destroy(g);
    Step(1);
  }
  std::vector<Health*> fresh;
  // The three rounds gave back at most 21 places (an object, its transform, four Health and a
  // Witness each), so these new objects outnumber them.
  for (int i = 0; i < 40; ++i) fresh.push_back(Make("New")->AddComponent<Health>());
  for (const Ref<Health>& r : gone) EXPECT_FALSE(r);
  for (const Ref<GameObject>& r : takenInTeardown) EXPECT_FALSE(r) << "taken while its target was torn down";
  for (Health* h : fresh) EXPECT_TRUE(Ref<Health>(h)) << "new objects read alive in the places they took";
}

TEST_F(RefTest, EmptyHandlesAndComparisons) {
  Ref<Health> none;
  EXPECT_FALSE(none);
  EXPECT_THROW(*none, MissingReferenceException);
  GameObject* g = Make("G");
  Health* h = g->AddComponent<Health>();
  Ref<Health> a = h, b = h;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == h);
  EXPECT_FALSE(a == none);
  EXPECT_EQ(RefCast<Health>(Ref<Component>(h)).get(), h);
  // A cast to a type the target does not have gives an empty handle and does not throw.
  EXPECT_EQ(RefCast<Armour>(Ref<Component>(h)).get(), nullptr);
}

TEST_F(RefTest, CopyMoveAndSelfAssignmentKeepTheTarget) {
  Health* h = Make("G")->AddComponent<Health>();
  Ref<Health> a = h;
  Ref<Health> copy = a;
  Ref<Health> moved = std::move(copy);
  EXPECT_EQ(moved.get(), h);
  EXPECT_EQ(a.get(), h);
  Ref<Health>& alias = a;
  a = alias;
  EXPECT_EQ(a.get(), h);
  // alias names a itself, so an assignment that takes over the source's target and then clears the
  // source would leave a empty.
  a = std::move(alias);
  EXPECT_EQ(a.get(), h) << "a self-move must not empty the handle";
  moved.Reset(nullptr);
  EXPECT_FALSE(moved);
}

TEST_F(RefTest, UsingAnEmptyHandleInAHookIsLoggedWithTheTypeName) {
  Journal j;
  Ref<Health> gone;
  // The action runs inside the probe's Update, so the exception has to be caught by the engine and
  // not by the test.
  AddProbe(Make("User"), j, "U")->on["Update"] = [&] { gone->value = 1; };
  EXPECT_NO_THROW(Step(1));
  EXPECT_TRUE(LoggedContaining("MissingReferenceException"));
  EXPECT_TRUE(LoggedContaining("The object of type 'bf::test::(anonymous namespace)::Health' has been destroyed"));
}

TEST_F(RefTest, ComponentHandleReadsEmptyAfterASceneSwitchEvenWithoutDestroy) {
  engine().RegisterScene(0, "A", [](Scene&) { GameObject::Create("Holder")->AddComponent<Health>(); });
  engine().RegisterScene(1, "B", [](Scene&) {});
  engine().LoadSceneNow(0);
  Ref<Health> h = FindObjectOfType<Health>();
  ASSERT_TRUE(h);
  // LoadSceneNow switches within the call: no frame is stepped in between, and the handle must be
  // empty as soon as it returns.
  engine().LoadSceneNow(1);
  EXPECT_FALSE(h);
}

}  // namespace
}  // namespace bf::test
