/*
 * Checks which spheres a camera reports as possibly visible, and which camera counts as the main
 * one as cameras change. The fixture makes one tagged camera with a short far plane before each
 * test, and the tests then alter it and ask again. Only destruction is followed by a step; other
 * changes must show at once.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "support/EngineFixture.h"

namespace bf::test {
namespace {

class CameraSightTest : public EngineFixture {
 protected:
  Camera* cam = nullptr;
  void SetUp() override {
    GameObject* g = Make("Cam");
    g->SetTag("MainCamera");
    cam = g->AddComponent<Camera>();
    cam->farClipPlane = 100;
  }
};

TEST_F(CameraSightTest, SpheresInFrontWithinReachAreSeenTheRestNot) {
  struct Case {
    const char* what;
    Vector3 centre;
    float radius;
    bool seen;
  };
  // At depth 5 the side plane passes x = 5.1, so a centre at 6.5 lies about 0.98 from it, measured
  // square to the plane: radius 0.5 falls short, radius 2 crosses.
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, 1, true},
      {"behind", {0, 0, -10}, 1, false},
      {"behind but wide enough to reach the view", {0, 0, -1}, 2, true},
      {"far to the side", {50, 0, 5}, 1, false},
      {"just outside the side (the edge is at x = 5.1 here)", {6.5f, 0, 5}, 0.5f, false},
      {"just outside the side, reaching in by its radius", {6.5f, 0, 5}, 2, true},
      {"beyond the far plane", {0, 0, 150}, 1, false},
      {"not a place", {NAN, 0, 10}, 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(cam->MaySee(c.centre, c.radius), c.seen) << c.what;
}

TEST_F(CameraSightTest, FollowsTheCameraAndTheDrawDistanceWithinAFrame) {
  EXPECT_TRUE(cam->MaySee({0, 0, 10}, 1));
  cam->transform()->SetRotation(Quat::Euler({0, 180, 0}));
  EXPECT_FALSE(cam->MaySee({0, 0, 10}, 1)) << "the camera turned in the same frame";
  EXPECT_TRUE(cam->MaySee({0, 0, -10}, 1));

  // Pushes the far plane out so that the draw distance is the limit tested.
  cam->farClipPlane = 1e6f;
  const int before = QualitySettings::GetQualityLevel();
  QualitySettings::SetQualityLevel(0);
  const float reach = QualitySettings::current().drawDistance;
  EXPECT_TRUE(cam->MaySee({0, 0, -(reach - 5)}, 1));
  EXPECT_FALSE(cam->MaySee({0, 0, -(reach + 5)}, 1)) << "beyond the quality level's draw distance";
  // The level is shared state, so it is put back for later tests; a failed EXPECT does not skip
  // this.
  QualitySettings::SetQualityLevel(before);
}

}  // namespace
// The main camera is kept between asks; every change that can make another camera the first live
// one tagged "MainCamera" is seen at the next ask.
TEST_F(CameraSightTest, TheMainCameraFollowsEveryChangeThatMovesIt) {
  EXPECT_EQ(Camera::main(), cam);
  GameObject* other = Make("Other");
  auto* second = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam) << "an untagged camera";
  other->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), cam) << "the first one wins";
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  cam->SetEnabled(true);
  EXPECT_EQ(Camera::main(), cam);
  cam->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  cam->gameObject()->SetActive(true);
  cam->gameObject()->SetTag("Untagged");
  EXPECT_EQ(Camera::main(), second);
  // Tagged later than the second camera, yet first again: the time of tagging does not decide.
  cam->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), cam);
  Destroy(cam->gameObject());
  Step();
  EXPECT_EQ(Camera::main(), second);
  Destroy(other);
  Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace bf::test
