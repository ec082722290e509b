/*
 * Exercises Instantiate on a small template tree and checks what the copy takes over, what it
 * re-points and what it leaves behind. SetUp builds the template and wires its Weapon with handles
 * that lead both into the tree and out of it. Each test changes or copies that tree, then compares
 * the copy with the fixture's raw pointers, which keep naming the originals. Journals filled by
 * probes show when lifecycle hooks run, and the placement test compares local and world layout
 * under a moved, turned and scaled parent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Probe.h"
#include "support/EngineFixture.h"

namespace bf::test {
namespace {

// Hit leaves value alone and just raises the event. The loss of a point comes from the listener
// wired in SetUp, so a change in value shows which Health that listener's handle reaches.
class Health : public Component {
 public:
  float value = 100;
  Event<> onHit;
  void Hit() { onHit.Invoke(); }
};

class Weapon : public Component {
 public:
  int damage = 5;
  Ref<Health> owner;                 // inside the copied tree
  Ref<GameObject> root;              // inside
  std::vector<Ref<Transform>> muzzles;  // inside, in a container
  Ref<Health> world;                 // outside: kept
  bool awakeSawCopies = false;
  // Records what the handles named at the moment of waking. Had Awake run before re-pointing, root
  // would still be the template, named "Enemy" without the suffix, and the flag would stay false.
  void Awake() override { awakeSawCopies = owner && owner->gameObject() == root.get() && root->name() == "Enemy(Clone)"; }
};

// A template enemy: a root with Health, a "Gun" child with a Weapon, and a "Gun/Muzzle" grandchild.
class InstantiateTest : public EngineFixture {
 protected:
  void SetUp() override {
    outside = Make("Player")->AddComponent<Health>();
    enemy = GameObject::CreateTemplate("Enemy");
    enemy->SetTag("Enemy");
    enemy->transform()->SetLocalPosition({1, 2, 3});
    enemy->transform()->SetLocalEulerAngles({0, 90, 0});
    health = enemy->AddComponent<Health>();
    // 42 differs from the default of 100, as 17 does from 5 below, so a copy that was merely
    // default-constructed would fail the value checks.
    health->value = 42;
    GameObject* gun = GameObject::Create("Gun", enemy->transform());
    gun->transform()->SetLocalPosition({0, 1, 0});
    weapon = gun->AddComponent<Weapon>();
    weapon->damage = 17;
    weapon->owner = health;
    weapon->root = enemy;
    muzzle = GameObject::Create("Muzzle", gun->transform())->transform();
    // The same target appears twice on purpose: both entries must end up at the one copied muzzle,
    // not at two copies.
    weapon->muzzles = {muzzle, muzzle};
    weapon->world = outside;
    // Wiring as a scene builder does it: the listener reaches the health through a handle.
    health->onHit.AddPersistentListener([h = Ref<Health>(health)] { h->value -= 1; });
  }

  Health* outside = nullptr;
  GameObject* enemy = nullptr;
  Health* health = nullptr;
  Weapon* weapon = nullptr;
  Transform* muzzle = nullptr;
};

TEST_F(InstantiateTest, CopiesTheTreeWithFieldValuesAndRepointsInnerHandles) {
  GameObject* copy = Instantiate(enemy);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Enemy(Clone)");
  EXPECT_EQ(copy->tag(), "Enemy");
  EXPECT_FALSE(copy->isTemplate());
  auto* h = copy->GetComponent<Health>();
  ASSERT_NE(h, nullptr);
  EXPECT_NE(h, health);
  EXPECT_EQ(h->value, 42);
  EXPECT_EQ(h->name(), "Enemy(Clone)") << "a component's name follows its object's";

  Transform* gun = copy->transform()->Find("Gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->gameObject()->name(), "Gun") << "only the root is renamed";
  auto* w = gun->gameObject()->GetComponent<Weapon>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->damage, 17);
  EXPECT_EQ(w->owner.get(), h);
  EXPECT_EQ(w->root.get(), copy);
  Transform* copyMuzzle = copy->transform()->Find("Gun/Muzzle");
  ASSERT_EQ(w->muzzles.size(), 2u);
  EXPECT_EQ(w->muzzles[0].get(), copyMuzzle);
  EXPECT_EQ(w->muzzles[1].get(), copyMuzzle);
  EXPECT_EQ(w->world.get(), outside) << "a handle to an object outside the copied tree is kept";
  EXPECT_TRUE(w->awakeSawCopies) << "Awake runs after the handles are re-pointed";

  // The template is untouched.
  EXPECT_EQ(weapon->owner.get(), health);
  EXPECT_EQ(weapon->muzzles[0].get(), muzzle);

  // A persistent listener holding a handle into the tree now reaches the copy.
  h->Hit();
  // 42 less the listener's 1. A captured handle still naming the template would leave 42 here and
  // turn the template's value into 41.
  EXPECT_EQ(h->value, 41);
  EXPECT_EQ(health->value, 42);
}

TEST_F(InstantiateTest, TemplatesNeverRunAndAreNotFound) {
  Journal j;
  // The journal is set before the batch ends, so a hook wrongly run on the template would be
  // recorded and not lost to a null journal.
  engine().BeginBatch();
  enemy->AddComponent<Probe>()->journal = &j;
  engine().EndBatch();
  Step(3);
  EXPECT_EQ(j.Joined(), "");
  EXPECT_EQ(GameObject::Find("Enemy"), nullptr);
  EXPECT_EQ(GameObject::Find("Gun"), nullptr);
  EXPECT_FALSE(enemy->activeInHierarchy());

  // The copied probe carries the same raw journal pointer, so the copy's hooks land in j. The
  // journal was empty until now, which makes every line from here on the copy's.
  GameObject* copy = Instantiate(enemy);
  EXPECT_EQ(j.Joined(), "probe.Awake probe.OnEnable") << "the copy wakes at once";
  Step(1);
  // Start waits for a frame, unlike Awake and OnEnable, which had run by the time Instantiate
  // returned.
  EXPECT_EQ(j.Count("probe.Start"), 1);
  EXPECT_EQ(GameObject::Find("Enemy(Clone)"), copy);
  EXPECT_EQ(GameObject::Find("Enemy(Clone)/Gun/Muzzle"), copy->transform()->Find("Gun/Muzzle")->gameObject());
}

TEST_F(InstantiateTest, InactiveChildrenStayAsleepInTheCopy) {
  Journal j;
  GameObject* gun = weapon->gameObject();
  // Two things keep this probe asleep: it is part of a template, and its own object is switched
  // off. The second is copied along, so the copy's gun must not wake with its root.
  gun->SetActive(false);
  AddProbe(gun, j, "gun");
  GameObject* copy = Instantiate(enemy);
  EXPECT_EQ(j.Joined(), "");
  GameObject* copyGun = copy->transform()->Find("Gun")->gameObject();
  EXPECT_FALSE(copyGun->activeSelf());
  copyGun->SetActive(true);
  // One Awake, not two: activating the copy's gun leaves the template's probe silent.
  EXPECT_EQ(j.Joined(), "gun.Awake gun.OnEnable");
}

TEST_F(InstantiateTest, UnderAParentKeepingTheLocalOrTheWorldLayout) {
  GameObject* parent = Make("Parent");
  // Offset, turn and scale all differ from the identity, so a mix-up of local and world values
  // shows. The scale alone would take the local point (1, 2, 3) to (2, 4, 6) before the turn and
  // the offset.
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  parent->transform()->SetLocalScale({2, 2, 2});

  GameObject* local = Instantiate(enemy, parent->transform());
  EXPECT_EQ(local->transform()->parent(), parent->transform());
  EXPECT_EQ(local->scene(), parent->scene());
  const Vector3 lp = local->transform()->localPosition();
  EXPECT_NEAR(glm::distance(lp, Vector3(1, 2, 3)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(local->transform()->position(), parent->transform()->TransformPoint({1, 2, 3})), 0, 1e-4f);

  // With true, the template's own placement is kept in world space. A world scale of 1 under a
  // parent scaled by 2 means the copy's local scale has become 0.5.
  GameObject* world = Instantiate(enemy, parent->transform(), true);
  EXPECT_EQ(world->transform()->parent(), parent->transform());
  EXPECT_NEAR(glm::distance(world->transform()->position(), Vector3(1, 2, 3)), 0, 1e-4f);
  EXPECT_NEAR(Quat::Angle(world->transform()->rotation(), Quat::Euler(0, 90, 0)), 0, 1e-2f);
  EXPECT_NEAR(glm::distance(world->transform()->lossyScale(), Vector3(1, 1, 1)), 0, 1e-5f);
  // Counted before the third copy is made, so just the two above are children.
  EXPECT_EQ(parent->transform()->childCount(), 2);

  // The position and rotation given here are world values, even though a parent is passed too.
  GameObject* placed = Instantiate(enemy, Vector3(5, 0, 5), Quat::Euler(0, 180, 0), parent->transform());
  EXPECT_NEAR(glm::distance(placed->transform()->position(), Vector3(5, 0, 5)), 0, 1e-4f);
  EXPECT_NEAR(Quat::Angle(placed->transform()->rotation(), Quat::Euler(0, 180, 0)), 0, 1e-2f);
  // The child keeps its local offset below the copy.
  EXPECT_NEAR(glm::distance(placed->transform()->Find("Gun")->localPosition(), Vector3(0, 1, 0)), 0, 1e-6f);
}

TEST_F(InstantiateTest, ACopyOfALiveObjectStartsFresh) {
  GameObject* live = Instantiate(enemy);
  Step(2);
  Health* h = live->GetComponent<Health>();
  h->value = 7;
  // Ten seconds is far longer than this test runs, so the call is still pending when the copy is
  // taken.
  h->Invoke(&Health::Hit, 10.0f);
  // Passing a component copies its whole object and returns the matching component of the copy.
  // The value expected is the live 7, not the template's 42.
  Health* copy = Instantiate(h);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, h);
  EXPECT_EQ(copy->value, 7);
  EXPECT_EQ(copy->gameObject()->name(), "Enemy(Clone)(Clone)");
  EXPECT_FALSE(copy->IsInvoking()) << "pending calls are not copied";
}

TEST_F(InstantiateTest, NullOriginalIsLoggedAndGivesNull) {
  // The cast gives the null a type, since a bare nullptr does not say which kind of object is
  // meant.
  EXPECT_EQ(Instantiate(static_cast<const GameObject*>(nullptr)), nullptr);
  EXPECT_TRUE(Logged("Instantiate: the object to instantiate is null"));
}

}  // namespace
}  // namespace bf::test
