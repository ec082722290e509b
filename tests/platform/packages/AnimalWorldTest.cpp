#include "platform/packages/AnimalWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/packages/CreatureAI.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace bf {
namespace {

class AnimalWorldTest : public test::EngineFixture {
 protected:
  AnimalWorldTest() { engine().AddSubsystem(std::make_unique<PhysicsWorld>()); }
};

// The neighbour queries read a packed copy of the bodies in the grid's order: each body within
// the radius is met once, never the asker, never one that left earlier in the frame, and a group
// changed after the copy was made is seen.
TEST_F(AnimalWorldTest, NeighbourQueriesMeetEachBodyInReachOnceAndForgetThoseThatLeft) {
  std::vector<CreatureAI*> all;
  for (int i = 0; i < 400; ++i) {
    GameObject* g = Make("Gazelle");
    // A dense patch (many to a cell, cells sharing buckets) and a thin ring far out.
    const float a = static_cast<float>(i) * 2.39996f;
    const float r = i < 300 ? 0.35f * std::sqrt(static_cast<float>(i)) : 60.0f + static_cast<float>(i % 7);
    g->transform()->SetPosition({r * std::cos(a), 0, r * std::sin(a)});
    if (i == 0) g->AddComponent<CapsuleCollider>();
    all.push_back(g->AddComponent<CreatureAI>());
  }
  AnimalWorld& world = AnimalWorld::Current();
  EXPECT_TRUE(all[0]->GetComponent<CapsuleCollider>()->body) << "its own collider is a body's";

  auto near = [&](Vector3 p, float radius, const Component* self) {
    std::vector<const Component*> found;
    world.ForEachNear(p, radius, self, [&](const BodyInfo& b) { found.push_back(b.owner); });
    return found;
  };
  auto direct = [&](Vector3 p, float radius, const Component* self) {
    std::vector<const Component*> found;
    for (CreatureAI* ai : all) {
      if (ai == self || !ai->isActiveAndEnabled()) continue;
      const Vector3 q = ai->transform()->position();
      if ((q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z) <= radius * radius) found.push_back(ai);
    }
    return found;
  };
  auto check = [&](const char* when) {
    for (Vector3 p : {Vector3(0), Vector3(1.5f, 0, -2), Vector3(61, 0, 3), Vector3(-200, 0, 0)})
      for (float radius : {0.5f, 2.0f, 7.0f, 90.0f}) {
        SCOPED_TRACE(testing::Message() << when << " at " << p.x << "," << p.z << " r " << radius);
        auto got = near(p, radius, all[1]);
        auto want = direct(p, radius, all[1]);
        std::sort(got.begin(), got.end());
        EXPECT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end()) << "a body met twice";
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
      }
  };
  check("first look");
  all[2]->gameObject()->SetActive(false);  // leaves within the frame
  all[3]->gameObject()->SetActive(false);
  check("after two left");
  all[4]->herdGroup = 9;
  world.SetGroup(all[4], 9);
  int seen = -1;
  world.ForEachNear(all[4]->transform()->position(), 0.01f, nullptr, [&](const BodyInfo& b) {
    if (b.owner == all[4]) seen = b.group;
  });
  EXPECT_EQ(seen, 9);
}

}  // namespace
}  // namespace bf
