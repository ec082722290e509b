// The mission's camera as drawn: behind the animal at the start, and orbited beside it by a drag.
// The frames are written to $BRAKENFELL_SCREENSHOTS when set (docs/screenshots in the repository),
// else to a temporary folder.
#include <cmath>

#include "camera/MyCamera.h"
#include "gameplay/GameplayPictureFixture.h"
#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"

namespace bf::test {
namespace {

class SteeredCameraPictureTest : public GameplayPictureFixture {
 protected:
  // How far the middle of the picture differs between two frames, 0..1 per channel on average.
  static float Difference(const Bitmap& a, const Bitmap& b) {
    float sum = 0;
    int n = 0;
    for (int y = a.height / 4; y < a.height * 3 / 4; y += 7)
      for (int x = a.width / 4; x < a.width * 3 / 4; x += 7) {
        Color p = a.At(x, y), q = b.At(x, y);
        sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
        ++n;
      }
    return n ? sum / (3.0f * n) : 0;
  }
};

TEST_F(SteeredCameraPictureTest, BehindAndOrbitedBeside) {
  GlobalValues::PlayerName = "Ria";
  PlayerPrefs::SetInt("anim", 1);  // the first mission's fly-over has been seen
  StartMission({MakeLevel({{Species::Zebra, 1}})});
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  StepSeconds(3);
  Bitmap behind = Shot("camera-behind.png");

  // A mouse drag across the free middle of the screen turns the camera a quarter round.
  InputState* in = Input::state();
  auto* camera = FindObjectOfType<MyCamera>();
  const float yaw = camera->Rotation.RoationMinMax.x;
  in->PointerMove({500, 450});
  Step();
  in->PointerButton(0, true);
  Step();
  for (int i = 1; i <= 30; ++i) {
    in->PointerMove({500.0f + 7.5f * i, 450});
    Step();
  }
  in->PointerButton(0, false);
  StepSeconds(0.6f);
  EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(yaw, camera->Rotation.RoationMinMax.x)), 90.0f, 15.0f);
  Bitmap beside = Shot("camera-beside.png");
  EXPECT_GT(Difference(behind, beside), 0.02f);
}

}  // namespace
}  // namespace bf::test
