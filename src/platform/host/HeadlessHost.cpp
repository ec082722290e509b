/*
 * Steps the engine through a counted loop at a constant dt and turns the outcome into an exit
 * code. When a screenshot is requested, an offscreen device is attached to the renderer first, and
 * drawing stays off until the final step. The picture is saved before FinishRun, and the device is
 * detached before ownership passes on or ends.
 */
#include "platform/host/HeadlessHost.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/host/FrameLoop.h"
#include "platform/host/StatsOverlay.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSystem.h"

namespace bf {

int RunHeadless(Engine& engine, const HostOptions& options, std::unique_ptr<GraphicsDevice>* keep) {
  // Zero is kept as zero: the loop is skipped and a requested screenshot comes from the DrawFrame
  // below.
  const int frames = options.frames < 0 ? 600 : options.frames;
  std::unique_ptr<GraphicsDevice> device;
  RenderSystem* render = nullptr;
  if (!options.screenshot.empty()) {
    std::string error;
    device = GraphicsDevice::CreateOffscreen(options.windowWidth, options.windowHeight, &error);
    if (!device) {
      std::fprintf(stderr, "brakenfell: cannot render the screenshot: %s\n", error.c_str());
      FinishRun(engine);
      return 1;
    }
    render = engine.GetSubsystem<RenderSystem>();
    if (!render) render = engine.AddSubsystem(std::make_unique<RenderSystem>());
    render->AttachDevice(device.get());
    render->drawEnabled = false;
    Camera::SetScreenSize(options.windowWidth, options.windowHeight);
  }
  if (StatsOverlay::Requested(options.extra))
    if (StatsOverlay* stats = engine.GetSubsystem<StatsOverlay>()) stats->shown = true;
  bool drawn = false;
  for (int i = 0; i < frames; ++i) {
    const bool last = i + 1 == frames;
    if (render) render->drawEnabled = last;
    const bool goOn = StepFrame(engine, options.dt);
    // With 10 frames, a quit in the third leaves `drawn` false, since drawing was off; a quit in
    // the tenth leaves it true.
    drawn = last;
    if (!goOn) break;
  }
  int code = 0;
  if (render) {
    if (!drawn) render->DrawFrame();  // the game quit early, or no frame was asked for
    render->drawEnabled = false;
    std::string error;
    if (!render->SaveScreenshot(options.screenshot, &error)) {
      std::fprintf(stderr, "brakenfell: cannot write the screenshot %s: %s\n",
                   options.screenshot.string().c_str(), error.c_str());
      code = 1;
    }
  }
  FinishRun(engine);
  // The renderer must drop its pointer here, because the device may be destroyed when this
  // function returns.
  if (render) render->AttachDevice(nullptr);
  if (keep && device) *keep = std::move(device);
  return code;
}

}  // namespace bf
