/*
 * Steps camera parts through real engine frames and checks what they leave behind in transforms,
 * rects and clip planes. Each test builds its own Engine first, creates objects in it, sets public
 * fields as a scene or script would, and calls Frame so that the components run. The first frame
 * often serves just to let a component start, and the values under test are set after it. Expected
 * numbers are worked out from the fields or from the input state of the same frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "camera/CameraRotation.h"
#include "camera/CamerFar.h"
#include "camera/Compass.h"
#include "camera/Movement.h"
#include "gameplay/CompassWindow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

// One turn at most is taken off per frame: 720.5 becomes 360.5, not 0.5, while 361 becomes 1. The
// limits themselves are left alone, so -360 stays -360, and the sign is kept, so -361 becomes -1.
TEST(CameraRotationTest, AnglesWrapOnceEachWay) {
  struct Case {
    float y, wrapped;
  } cases[] = {{361, 1}, {-361, -1}, {720.5f, 360.5f}, {359, 359}, {-360, -360}};
  for (const Case& c : cases) {
    Engine engine;
    auto* pivot = GameObject::Create("Pivot")->AddComponent<CameraRotation>();
    engine.Frame(0.02f);
    // Set after the first frame, because v3 is filled from the pivot's own angles when the
    // component is first enabled and an earlier value would be lost.
    pivot->v3 = {0, c.y, 0};
    engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(pivot->v3.y, c.wrapped) << c.y;
  }
}

TEST(CameraRotationTest, TheSecondaryOrMiddleButtonTurnsThePivot) {
  for (int button : {0, 1, 2}) {
    SCOPED_TRACE(button);
    Engine engine;
    auto* input = engine.AddSubsystem(std::make_unique<InputState>());
    auto* pivot = GameObject::Create("Pivot")->AddComponent<CameraRotation>();
    pivot->transform()->SetLocalEulerAngles({10, 20, 0});
    // Parks the pointer before the first frame, so that the later move counts as 30 pixels right
    // and 60 up and not as a jump from wherever the pointer began.
    input->PointerMove({100, 100});
    engine.Frame(0.02f);
    ASSERT_NEAR(pivot->v3.x, 10, 1e-3f);  // copied from the pivot when first enabled
    ASSERT_NEAR(pivot->v3.y, 20, 1e-3f);
    input->PointerButton(button, true);
    input->PointerMove({130, 160});  // right and up
    engine.Frame(0.05f);
    // Read after the frame, so the expected angles use the same axis values the component saw and
    // do not depend on how pixels are scaled to an axis.
    const float up = Input::GetAxis("Mouse Y"), right = Input::GetAxis("Mouse X");
    ASSERT_GT(up, 0);
    ASSERT_GT(right, 0);
    const bool turns = button != 0;
    // Moving up lowers the pitch. The speed is 100 degrees per second per axis unit, so an axis
    // value of 1 over 0.05 s turns the pivot by 5 degrees.
    EXPECT_NEAR(pivot->v3.x, turns ? 10 - up * 100 * 0.05f : 10, 1e-3f);
    EXPECT_NEAR(pivot->v3.y, turns ? 20 + right * 100 * 0.05f : 20, 1e-3f);
    // v3.y may lie outside 0..360, so it is brought into one turn before it is compared with the
    // transform's angle.
    EXPECT_NEAR(pivot->transform()->localEulerAngles().y, Mathf::Repeat(pivot->v3.y, 360), 1e-2f);
  }
}

TEST(CameraRotationTest, ZoomPlacesTheMainCameraWithinItsLimits) {
  Engine engine;
  auto* pivot = GameObject::Create("Pivot")->AddComponent<CameraRotation>();
  GameObject* camObject = GameObject::Create("Main Camera", pivot->transform());
  camObject->SetTag("MainCamera");
  camObject->AddComponent<Camera>();
  engine.Frame(0.02f);
  // With nothing set, the camera hangs 6 units behind the pivot. The distance is a negative local
  // z, so the far limit is the smaller number, -8.5, and the near one is -2.5.
  EXPECT_EQ(camObject->transform()->localPosition(), Vector3(0, 0, -6));
  pivot->p3.z = -20;
  engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(camObject->transform()->localPosition().z, -8.5f);
  pivot->p3.z = 3;
  engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(camObject->transform()->localPosition().z, -2.5f);
}

TEST(CompassTest, StripFollowsTheAnimalsHeading) {
  Engine engine;
  auto* compass = GameObject::Create("Compass")->AddComponent<Compass>();
  GameObject* strip = GameObject::CreateUI("Strip");
  strip->rectTransform()->sizeDelta = {1000, 40};
  strip->rectTransform()->anchoredPosition = {12, 7};
  compass->CompassImage = strip->rectTransform();
  engine.Frame(0.02f);  // no animal yet: the strip stays
  EXPECT_FLOAT_EQ(strip->rectTransform()->anchoredPosition.x, 12);
  compass->CompassImage = nullptr;  // unset: nothing to move, and no fault
  // A target without a strip must pass through a frame quietly. The strip is put back afterwards
  // and the target replaced before the next frame, so this one never moves it.
  compass->SetTarget(GameObject::Create("Early")->transform());
  engine.Frame(0.02f);
  compass->CompassImage = strip->rectTransform();
  EXPECT_FLOAT_EQ(strip->rectTransform()->anchoredPosition.x, 12);

  GameObject* animal = GameObject::Create("Wolf");
  // A full turn spans the strip's width: 180 of 360 degrees on 1000 pixels gives x = 500. The y of
  // 7 must survive, since the heading drives x alone.
  animal->transform()->SetEulerAngles({0, 180, 0});
  compass->SetTarget(animal->transform());
  engine.Frame(0.02f);
  EXPECT_NEAR(strip->rectTransform()->anchoredPosition.x, 500, 1e-2f);
  EXPECT_FLOAT_EQ(strip->rectTransform()->anchoredPosition.y, 7);
  Destroy(animal);  // a destroyed animal leaves the strip where it was
  engine.Frame(0.02f);
  EXPECT_NEAR(strip->rectTransform()->anchoredPosition.x, 500, 1e-2f);
}

// The window on the strip shows the heading of the view (the main camera's, which may look away
// from the animal), with east to the right of north, and every mark at most once. The strip's
// picture holds two turns of marks, north at its left edge, one mark every 45 degrees.
TEST(CompassTest, WindowShowsTheViewsHeadingWithEveryMarkOnce) {
  Engine engine;
  GameObject* animal = GameObject::Create("Wolf");  // faces north throughout
  GameObject* view = GameObject::Create("Main Camera");
  view->SetTag("MainCamera");
  view->AddComponent<Camera>();

  // Ties the picture's width to its marks: two turns are 720 degrees, which at 2 pixels each make
  // the 1440 pixels of the texture below.
  constexpr float kPixelsPerDegree = 2;
  GameObject* frame = GameObject::CreateUI("Compass");
  GameObject* strip = GameObject::CreateUI("Strip", frame->transform());
  strip->rectTransform()->sizeDelta = {360, 40};
  GameObject* window = GameObject::CreateUI("Window", frame->transform());
  auto* image = window->AddComponent<Image>();
  image->sprite = Sprite::Create(std::make_shared<Texture>(1440, 40, std::vector<uint8_t>(1440 * 40 * 4, 255)));
  auto* needle = frame->AddComponent<Compass>();
  needle->CompassImage = strip->rectTransform();
  needle->SetTarget(animal->transform());
  auto* compass = frame->AddComponent<CompassWindow>();
  compass->strip = strip->rectTransform();
  compass->window = image;
  compass->pixelsPerDegree = kPixelsPerDegree;
  compass->degreesShown = 180;

  const char* marks[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  // Five marks fit when the heading lies on a mark, because both window edges then touch one. At
  // 350 the window runs from 260 to 440 degrees and holds just 270, 315, 360 and 405: W, NW, N,
  // NE.
  struct Case {
    float heading;
    std::vector<std::string> shown;  // left to right, the middle one under the needle
  } const cases[] = {
      {0, {"W", "NW", "N", "NE", "E"}},    {45, {"NW", "N", "NE", "E", "SE"}},  {90, {"N", "NE", "E", "SE", "S"}},
      {180, {"E", "SE", "S", "SW", "W"}},  {270, {"S", "SW", "W", "NW", "N"}},  {315, {"SW", "W", "NW", "N", "NE"}},
      {350, {"W", "NW", "N", "NE"}},       {10, {"NW", "N", "NE", "E"}},        {200, {"SE", "S", "SW", "W"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    view->transform()->SetEulerAngles({25, c.heading, 0});  // looking down at the animal
    engine.Frame(0.02f);
    const Rect r = image->sprite->rect;
    ASSERT_NEAR(r.width, 180 * kPixelsPerDegree, 1e-3f);
    // Heading 0 would start at -90 degrees, left of the picture. The second turn gives room: the
    // same view runs from 270 to 450 degrees, pixels 540 to 900.
    ASSERT_GE(r.x, 0);
    ASSERT_LE(r.x + r.width, 1440) << "the window stays inside the two turns";
    EXPECT_NEAR(std::fmod((r.x + r.width / 2) / kPixelsPerDegree, 360.0f), c.heading, 0.05f);
    std::vector<std::string> shown;
    // Sixteen marks cover both turns, walked from left to right, so a mark visible in both turns
    // would be listed twice and fail the comparison.
    for (int m = 0; m < 16; ++m) {
      const float at = static_cast<float>(m) * 45 * kPixelsPerDegree;
      // The slack keeps marks that sit exactly on an edge, such as N and S at heading 90, from
      // being lost to rounding.
      if (at >= r.x - 1e-3f && at <= r.x + r.width + 1e-3f) shown.push_back(marks[m % 8]);
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(CamerFarTest, FarPlaneIsPinnedEveryFrame) {
  Engine engine;
  GameObject* o = GameObject::Create("Camera");
  auto* cam = o->AddComponent<Camera>();
  o->AddComponent<CamerFar>();
  engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 250);
  // Overwrites the value between frames, which tells a far plane set every frame from one set just
  // once at the start.
  cam->farClipPlane = 900;
  engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 250);
}

TEST(MovementTest, DriftsByVelocityTimesFrameTime) {
  Engine engine;
  auto* m = GameObject::Create("Cloud")->AddComponent<Movement>();
  m->movementVector = {2, 0, -1};
  // Ten frames of 0.1 s add up to one second, so the distance moved equals the velocity vector
  // itself. The sum of ten float steps is why the checks allow a small error.
  for (int n = 0; n < 10; ++n) engine.Frame(0.1f);
  EXPECT_NEAR(m->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(m->transform()->position().z, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace bf::test
