#include <gtest/gtest.h>

#include <memory>

#include "camera/CamRotation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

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
  Engine engine;
  Transform* target = nullptr;
  Transform* cam = nullptr;
  CamRotation orbit;
};

TEST_F(OrbitTest, EasesToTheNearestDistanceAndClosesATenthOfTheGapPerCall) {
  orbit.Start(cam);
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
  orbit.Arrange = false;
  const float yaw = orbit.RoationMinMax.x;
  for (int n = 0; n < 50; ++n) orbit.Move(cam);
  EXPECT_FLOAT_EQ(orbit.RoationMinMax.x, yaw);
  orbit.Move(cam);
  EXPECT_GT(orbit.RoationMinMax.x, yaw);
}

TEST_F(OrbitTest, PitchStaysInsideItsLimits) {
  orbit.Arrange = false;
  orbit.RoationMinMax.y = -40;
  orbit.Move(cam);
  EXPECT_FLOAT_EQ(orbit.RoationMinMax.y, -3);
  orbit.RoationMinMax.y = 80;
  orbit.Move(cam);
  EXPECT_FLOAT_EQ(orbit.RoationMinMax.y, 25);
}

TEST_F(OrbitTest, DisabledOrbitStaysStillAndEasesBackWhenEnabled) {
  orbit.Start(cam);
  for (int n = 0; n < 600; ++n) orbit.Move(cam);
  ASSERT_FALSE(orbit.Arrange);
  orbit.Enable = false;
  Vector3 before = cam->position();
  target->SetPosition({5, 0, 5});
  orbit.Move(cam);
  EXPECT_EQ(cam->position(), before);
  EXPECT_TRUE(orbit.Arrange);
  orbit.Enable = true;
  orbit.Move(cam);
  EXPECT_NE(cam->position(), before);
  EXPECT_GT(Vec3::Distance(cam->position(), orbit.position), 0.5f);  // eased, not jumped
}

TEST_F(OrbitTest, ACameraAlreadyInPlaceEndsTheRearrangeInTheSameCall) {
  orbit.Start(cam);
  for (int n = 0; n < 600; ++n) orbit.Move(cam);
  orbit.Arrange = true;
  orbit.Move(cam);
  EXPECT_FALSE(orbit.Arrange);
}

TEST_F(OrbitTest, WithoutATargetTheStartMakesOne) {
  CamRotation lonely;
  cam->SetPosition({0, 0, 0});
  lonely.Start(cam);
  ASSERT_TRUE(lonely.targetObject);
  EXPECT_EQ(lonely.targetObject->gameObject()->name(), "Cam Target");
  EXPECT_NEAR(Vec3::Distance(lonely.targetObject->position(), cam->forward() * 8.0f), 0, 1e-4f);
}

}  // namespace
}  // namespace bf::test
