#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "support/EngineFixture.h"

namespace bf::test {
namespace {

class TransformTest : public EngineFixture {};

// The world layout worked out from the local ones, without any kept answer.
Matrix4x4 Composed(const Transform* t) {
  Matrix4x4 m(1.0f);
  // Climbs from the transform to its root, putting each local matrix on the left, so a point goes
  // through its own scale, rotation and translation first and the root's last. A null transform
  // gives the identity.
  for (; t; t = t->parent())
    m = glm::translate(Matrix4x4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
        glm::scale(Matrix4x4(1.0f), t->localScale()) * m;
  return m;
}

// Allows 1e-4 per component, because the two sides reach the same value through different float
// arithmetic.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// World values are kept between changes; every change above a transform must reach it, however
// deep, and whichever of its world values was read last.
TEST_F(TransformTest, WorldLayoutFollowsEveryChangeAbove) {
  Transform* top = Make("Top")->transform();
  Transform* mid = Make("Mid", top)->transform();
  Transform* leaf = Make("Leaf", mid)->transform();
  Transform* other = Make("Other")->transform();
  leaf->SetLocalPosition({0, 0, 1});
  mid->SetLocalPosition({1, 0, 0});

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"top moves", [&] { top->SetPosition({5, 1, -2}); }},
      {"top turns", [&] { top->SetLocalRotation(Quat::Euler({0, 90, 0})); }},
      {"mid scales", [&] { mid->SetLocalScale({2, 2, 2}); }},
      {"mid turns in world space", [&] { mid->SetRotation(Quat::Euler({30, 0, 0})); }},
      {"top translates", [&] { top->Translate({0, 0, 3}); }},
      {"mid changes parent keeping its world place", [&] { mid->SetParent(other, true); }},
      {"the new parent moves", [&] { other->SetLocalPosition({-4, 0, 0}); }},
      {"mid changes parent keeping its local place", [&] { mid->SetParent(top, false); }},
      {"top rotates about a point", [&] { top->RotateAround({0, 0, 0}, {0, 1, 0}, 45); }},
  };
  for (const Change& c : changes) {
    (void)leaf->position();  // read, so that the answer is kept
    c.apply();
    const Matrix4x4 want = Composed(leaf);
    ExpectNear(leaf->position(), Vector3(want[3]), c.what);
    // To the last bit what glm's matrix product gives: saved runs and the simulation rely on it.
    EXPECT_EQ(leaf->position(), Vector3(leaf->parent()->localToWorldMatrix() * Vector4(leaf->localPosition(), 1)))
        << c.what;
    ExpectNear(leaf->TransformPoint({0, 1, 0}), Vector3(want * Vector4(0, 1, 0, 1)), c.what);
    ExpectNear(leaf->forward(), glm::normalize(Vector3(want * Vector4(0, 0, 1, 0))), c.what);
    ExpectNear(leaf->lossyScale(), mid->parent() == top || mid->parent() == other ? mid->localScale() : Vec3::one, c.what);
  }
}

// A move marks what lies below as out of date only as far as someone has read it since; whatever
// the order of moves and reads at any depth, each read gives the composed layout, and a count
// that did not change since a read means the same matrix.
TEST_F(TransformTest, MovesAndReadsInAnyOrderAtAnyDepthAgree) {
  std::vector<Transform*> chain{Make("T0")->transform()};
  for (int i = 1; i < 5; ++i) chain.push_back(Make("T" + std::to_string(i), chain.back())->transform());
  chain.push_back(Make("Side", chain[1])->transform());  // a second branch under the same parent
  std::mt19937 rng(7);
  auto pick = [&] { return chain[std::uniform_int_distribution<size_t>(0, chain.size() - 1)(rng)]; };
  auto value = [&] { return std::uniform_real_distribution<float>(-3, 3)(rng); };
  struct Seen {
    uint32_t count;
    Matrix4x4 matrix;
  };
  std::vector<Seen> seen(chain.size(), Seen{UINT32_MAX, Matrix4x4(0)});
  for (int step = 0; step < 600; ++step) {
    Transform* t = pick();
    const size_t i = static_cast<size_t>(std::find(chain.begin(), chain.end(), t) - chain.begin());
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0: t->SetLocalPosition({value(), value(), value()}); break;
      case 1: t->SetLocalRotation(Quat::Euler({value() * 30, value() * 30, 0})); break;
      case 2: t->SetPosition({value(), value(), value()}); break;
      default: {
        const Matrix4x4& m = t->localToWorldMatrix();
        const Matrix4x4 want = Composed(t);
        for (int c = 0; c < 4; ++c) ExpectNear(Vector3(m[c]), Vector3(want[c]), "a read after moves");
        if (seen[i].count == t->layoutChanges()) {
          EXPECT_EQ(seen[i].matrix, m) << "same count, same matrix";
        }
        seen[i] = {t->layoutChanges(), m};
      }
    }
    if (HasFailure()) FAIL() << "at step " << step;
  }
}

TEST_F(TransformTest, ACopyUnderAnotherParentPlacesItselfThere) {
  Transform* a = Make("A")->transform();
  a->SetPosition({10, 0, 0});
  Transform* child = Make("Child", a)->transform();
  child->SetLocalPosition({0, 1, 0});
  (void)child->position();
  Transform* b = Make("B")->transform();
  b->SetPosition({-10, 0, 0});
  // The source was just read at (10, 1, 0), and the copy must not keep that answer: local (0, 1,
  // 0) under b at x = -10 gives (-10, 1, 0).
  GameObject* copy = Instantiate(child->gameObject(), b);
  ExpectNear(copy->transform()->position(), {-10, 1, 0}, "copy keeps the local layout under its new parent");
}

}  // namespace
}  // namespace bf::test
