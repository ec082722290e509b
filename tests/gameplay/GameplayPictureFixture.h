// A mission drawn offscreen at 1280x720 with its interface on top. Pictures are written to
// $BRAKENFELL_SCREENSHOTS when set (docs/screenshots in the repository), else to a temporary folder;
// without an offscreen OpenGL ES context the test is skipped.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "gameplay/GameplayFixture.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "support/Screenshots.h"

namespace bf::test {

class GameplayPictureFixture : public GameplayFixture {
 protected:
  static constexpr int kW = 1280, kH = 720;

  void SetUp() override {
    GameplayFixture::SetUp();
    QualitySettings::SetQualityLevel(2);
    std::string error;
    device = GraphicsDevice::CreateOffscreen(kW, kH, &error);
    if (!device) GTEST_SKIP() << "no offscreen OpenGL ES context: " << error;
    render = engine_->AddSubsystem(std::make_unique<RenderSystem>());
    render->AttachDevice(device.get());
    render->AddOverlayProvider([ui = EventSystem::current()](DrawList2D& out) {
      if (ui) out.quads.insert(out.quads.end(), ui->drawList().quads.begin(), ui->drawList().quads.end());
    });
    Camera::SetScreenSize(kW, kH);
    folder = ScreenshotFolder().value_or(dir_.path());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    engine_.reset();
    device.reset();
    GameplayFixture::TearDown();
  }

  // Draws a frame, writes it under `name` and hands it back.
  Bitmap Shot(const char* name) {
    render->DrawFrame();
    Bitmap b = render->ReadFrame();
    std::string error;
    EXPECT_TRUE(WritePng(folder / name, b, &error)) << error;
    return b;
  }

  std::unique_ptr<GraphicsDevice> device;
  RenderSystem* render = nullptr;
  std::filesystem::path folder;
};

}  // namespace bf::test
