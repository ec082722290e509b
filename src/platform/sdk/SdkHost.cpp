#include "platform/sdk/SdkHost.h"

#include "platform/input/Input.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/AdOverlay.h"

namespace bf {

namespace {

Vector2 ScreenOf(const RenderSystem* render) {
  if (!render || !render->device()) return {0, 0};
  return {static_cast<float>(render->device()->width()), static_cast<float>(render->device()->height())};
}

// The player's clicks on adverts, read after the input state has gathered the frame.
class AdClicks : public Subsystem {
 public:
  AdClicks(Engine& engine, SdkRuntime& rt) : engine_(engine), rt_(rt) {}
  void BeginFrame() override {
    InputState* input = engine_.GetSubsystem<InputState>();
    if (!input || rt_.autoClose) return;
    const Vector2 screen = ScreenOf(engine_.GetSubsystem<RenderSystem>());
    if (screen.x <= 0) return;
    // Under a full-screen advert the presses are the advert's alone (the input state holds them
    // back from the game); otherwise a press on a banner is looked at too.
    if (input->modalLayerUp()) {
      for (Vector2 p : input->layerPresses()) ClickAdOverlay(rt_, screen, p);
    } else if (input->mouseButtonDown(0)) {
      ClickAdOverlay(rt_, screen, input->mousePosition());
    }
  }

 private:
  Engine& engine_;
  SdkRuntime& rt_;
};

}  // namespace

SdkRuntime& InstallSdk(Engine& engine, const SdkHostOptions& options) {
  SdkRuntime& rt = SdkRuntime::Install(engine, options.house);
  rt.autoClose = options.headless;
  rt.analyticsPath = options.dataDir.empty() ? std::filesystem::path() : options.dataDir / kAnalyticsFileName;
  RenderSystem* render = engine.GetSubsystem<RenderSystem>();
  if (render && rt.overlayProvider == 0) {
    // Over the game's own interface: adverts cover everything.
    rt.overlayProvider = render->AddOverlayProvider(
        [&rt, render](DrawList2D& out) { DrawAdOverlay(rt, ScreenOf(render), out); }, 1000);
  }
  if (!engine.GetSubsystem<AdClicks>()) engine.AddSubsystem(std::make_unique<AdClicks>(engine, rt));
  return rt;
}

}  // namespace bf
