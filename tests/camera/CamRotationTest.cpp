/*
 * Exercises the orbit camera as a plain object: the tests call Start and Move by hand with the
 * camera's transform, then read the orbit's public fields and the camera's position. Arrange is up
 * while the camera eases into place, and a disabled orbit raises it again. Tests that need a
 * settled orbit call Move 600 times first. No engine frame runs between those calls, so they all
 * see the same 0.02 s frame time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "camera/CamRotation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"

namespace bf::test {
namespace {

class OrbitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = GameObject::Create("Target")->transform();
    cam = GameObject::Create("Camera")->transform();
    cam->SetPosition({0, 3, -20});
    orbit.targetObject = target;
    engine.Frame(0.02f);  // a frame, so that the smoothed frame time is set
  }
  // Declared before orbit, so it is built first and destroyed last; SetUp can then create objects
  // in it.
  Engine engine;
  Transform* target = nullptr;
  Transform* cam = nullptr;
  CamRotation orbit;
};

TEST_F(OrbitTest, EasesToTheNearestDistanceAndClosesATenthOfTheGapPerCall) {
  orbit.Start(cam);
  // Measured after Start, so the test does not depend on the distance Start leaves. One Move must
  // keep nine tenths of this gap.
  float previousGap = 7.0f - orbit.currentDistance;
  orbit.Move(cam);
  EXPECT_FLOAT_EQ(orbit.desiredDistance, 7.0f);  // 0 clamped up to the minimum distance
  EXPECT_NEAR(7.0f - orbit.currentDistance, previousGap * 0.9f, 1e-4f);
  for (int n = 0; n < 600; ++n) orbit.Move(cam);
  EXPECT_FALSE(orbit.Arrange);
  EXPECT_NEAR(orbit.currentDistance, 7.0f, 1e-3f);
  // The camera is placed on the orbit: distance 7 along the view, lifted 0.75 by the target offset.
  Vector3 expected = target->position() - (orbit.rotation * Vec3::forward * orbit.currentDistance + orbit.targetOffset);
  EXPECT_NEAR(Vec3::Distance(cam->position(), expected), 0.0f, 1e-3f);
  EXPECT_GT(cam->position().y, target->position().y);
}

TEST_F(OrbitTest, IdleCirclingStartsOnThe51stIdleCall) {
  orbit.Arrange = false;
  orbit.Start(cam);
  // Cleared again after Start, so that the 50 calls below are counted as idle ones whatever Start
  // did to the flag.
  orbit.Arrange = false;
  const float yaw = orbit.RoationMinMax.x;
  for (int n = 0; n < 50; ++n) orbit.Move(cam);
  EXPECT_FLOAT_EQ(orbit.RoationMinMax.x, yaw);
  orbit.Move(cam);
  EXPECT_GT(orbit.RoationMinMax.x, yaw);
}

// The wrap takes off a single turn: 361 becomes 1, but 720.5 becomes 360.5 and not 0.5. With the
// limits -3 to 25, a pitch of 80 ends at 25 and one of 10 is left alone.
TEST_F(OrbitTest, PitchIsWrappedOnceAndClampedWhenIdleOrDragged) {
  const Vector2 wide{-1000, 1000};  // limits out of the way, to see the wrap alone
  struct Case {
    bool drag, arrange;
    Vector2 limits;
    float pitch, expected;
  } cases[] = {
      {false, false, {-3, 25}, -40, -3}, {false, false, {-3, 25}, 80, 25}, {false, false, {-3, 25}, 10, 10},
      {true, false, {-3, 25}, -40, -3},  {true, false, {-3, 25}, 80, 25},
      {false, false, wide, 361, 1},      {false, false, wide, -361, -1},   {false, false, wide, 720.5f, 360.5f},
      {true, false, wide, -720.5f, -360.5f},
      {false, true, {-3, 25}, -40, -40},  // easing into place reads no input and does not clamp
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    orbit.drag = c.drag;
    orbit.Arrange = c.arrange;
    orbit.YLimit = c.limits;
    orbit.RoationMinMax.y = c.pitch;
    orbit.Move(cam);
    EXPECT_FLOAT_EQ(orbit.RoationMinMax.y, c.expected);
  }
}

TEST_F(OrbitTest, DisabledOrbitStaysStillAndEasesBackWhenEnabled) {
  orbit.Start(cam);
  for (int n = 0; n < 600; ++n) orbit.Move(cam);
  ASSERT_FALSE(orbit.Arrange);
  orbit.Enable = false;
  Vector3 before = cam->position();
  // Moves the orbit's goal by about 7.07 while the camera must stay put. The first enabled call
  // closes 8 % of that, leaving about 6.5, far above the 0.5 that would hint at a jump.
  target->SetPosition({5, 0, 5});
  orbit.Move(cam);
  EXPECT_EQ(cam->position(), before);
  EXPECT_TRUE(orbit.Arrange);
  orbit.Enable = true;
  orbit.Move(cam);
  EXPECT_NE(cam->position(), before);
  EXPECT_GT(Vec3::Distance(cam->position(), orbit.position), 0.5f);  // eased, not jumped
}

TEST_F(OrbitTest, TheRearrangeEndsOnlyWithinOptimizerOnEveryAxis) {
  struct Case {
    Vector3 off;  // from the orbit position before the call; one call closes 8 % of it (0.02 s x 4)
    bool ends;
  } cases[] = {{{0, 0, 0}, true}, {{0.4f, -0.4f, 0.4f}, true}, {{0, 0, 0.6f}, false}, {{0.6f, 0, 0}, false},
               {{0, -0.6f, 0}, false}};
  orbit.Start(cam);
  for (int n = 0; n < 600; ++n) orbit.Move(cam);
  ASSERT_FALSE(orbit.Arrange);
  for (const Case& c : cases) {
    // Packs the three axes into one number to tell the cases apart: 0.4, -0.4, 0.4 gives 0.4 - 4 +
    // 40 = 36.4.
    SCOPED_TRACE(c.off.x + 10 * c.off.y + 100 * c.off.z);
    orbit.Enable = false;
    orbit.Move(cam);  // raises Arrange without moving
    orbit.Enable = true;
    cam->SetPosition(orbit.position + c.off);
    orbit.Move(cam);
    EXPECT_EQ(orbit.Arrange, !c.ends);
    for (int n = 0; n < 100; ++n) orbit.Move(cam);
    EXPECT_FALSE(orbit.Arrange);  // it always gets there
  }
}

TEST_F(OrbitTest, ScrollingKeepsTheDistanceWithinItsLimitsInStepsProportionalToIt) {
  auto* input = engine.AddSubsystem(std::make_unique<InputState>());
  orbit.Start(cam);
  orbit.Move(cam);
  ASSERT_FLOAT_EQ(orbit.desiredDistance, 7);
  // Widened so that the clamp cannot hide the size of the step checked below.
  orbit.DistanceMinMax = {2, 50};
  orbit.desiredDistance = 10;
  input->Scroll(-0.1f);
  engine.Frame(0.02f);
  const float scroll = Input::GetAxis("Mouse ScrollWheel");
  // With a zero axis the expected distance would stay 10 and the next check would pass without
  // testing anything.
  ASSERT_NE(scroll, 0);
  orbit.Move(cam);
  // At distance 10 and 0.02 s, one unit of the axis changes the distance by 0.02 x 40 x 10 = 8,
  // the other way; at distance 20 it would be 16.
  EXPECT_NEAR(orbit.desiredDistance, 10 + scroll * -0.02f * 40 * 10, 1e-4f);
  orbit.DistanceMinMax = {7, 12};
  for (float notches : {-50.0f, 50.0f}) {
    input->Scroll(notches);
    engine.Frame(0.02f);
    orbit.Move(cam);
    EXPECT_GE(orbit.desiredDistance, 7);
    EXPECT_LE(orbit.desiredDistance, 12);
  }
}

TEST_F(OrbitTest, WithoutATargetTheStartMakesOne) {
  CamRotation lonely;
  cam->SetPosition({0, 0, 0});
  lonely.Start(cam);
  ASSERT_TRUE(lonely.targetObject);
  EXPECT_EQ(lonely.targetObject->gameObject()->name(), "Cam Target");
  // The camera stands at the origin, so its forward vector times 8 is directly the world position
  // of a target 8 units ahead.
  EXPECT_NEAR(Vec3::Distance(lonely.targetObject->position(), cam->forward() * 8.0f), 0, 1e-4f);
}

}  // namespace
}  // namespace bf::test
