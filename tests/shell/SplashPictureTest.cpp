// The splash as drawn: the title picture in the middle and a progress bar that fills. Set
// BRAKENFELL_SCREENSHOTS to keep the frame as splash.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/Game.h"
#include "content/SplashScene.h"
#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "shell/ShellFixture.h"
#include "support/Screenshots.h"

namespace bf::test {
namespace {

class SplashPictureTest : public ShellFixture {
 protected:
  static constexpr int kW = 1280, kH = 720;

  void SetUp() override {
    ShellFixture::SetUp();
    std::string error;
    device = GraphicsDevice::CreateOffscreen(kW, kH, &error);
    ASSERT_TRUE(device) << "no OpenGL ES 3 context (Mesa and SDL_VIDEODRIVER=offscreen are needed): " << error;
    EventSystem* ui = InstallUI(*engine);  // before the renderer, so its list is ready when drawn
    engine->GetSubsystem<InputState>()->SetScreenSize(kW, kH);
    render = engine->AddSubsystem(std::make_unique<RenderSystem>());
    render->AttachDevice(device.get());
    render->AddOverlayProvider([ui](DrawList2D& out) {
      const auto& q = ui->drawList().quads;
      out.quads.insert(out.quads.end(), q.begin(), q.end());
    });
    engine->RegisterScene(0, "Splash", [this](Scene& s) { BuildSplashScene(s, content); });
    engine->RegisterScene(1, "MainMenu", [](Scene&) {});
    engine->LoadSceneNow(0);
  }
  void TearDown() override {
    ShellFixture::TearDown();
    device.reset();
  }
  static float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

  GameContent content;
  std::unique_ptr<GraphicsDevice> device;
  RenderSystem* render = nullptr;
};

TEST_F(SplashPictureTest, TitleOverTheLandscapeAndAFillingBar) {
  // The bar sits at 16 % of the height, 512 wide around the middle; probe a quarter of the way in.
  const int barY = static_cast<int>(kH * 0.16f), quarterX = kW / 2 - 256 + 128;
  Run(1.0);
  Bitmap early = render->ReadFrame();
  ASSERT_FALSE(early.empty());
  Run(3.5);
  Bitmap half = render->ReadFrame();
  EXPECT_LT(Luma(early.At(quarterX, barY)), 0.2f);  // 1 s of 9: not yet filled a quarter in
  EXPECT_GT(half.At(quarterX, barY).r, 0.8f);       // 4.5 s: amber
  EXPECT_GT(half.At(quarterX, barY).g, 0.45f);

  // The title's bright amber letters fill the lower band of the logo, which is centred at 58 %.
  const int logoBottom = static_cast<int>(kH * 0.58f) - 161;
  int bright = 0;
  for (int x = kW / 2 - 300; x < kW / 2 + 300; x += 2)
    for (int y = logoBottom + 10; y < logoBottom + 80; y += 2)
      if (Color p = half.At(x, y); p.r > 0.85f && p.g > 0.65f && p.b < 0.7f) ++bright;
  EXPECT_GT(bright, 200);

  KeepScreenshot("splash.png", half);
}

}  // namespace
}  // namespace bf::test
