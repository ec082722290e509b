// The renderer as an engine subsystem: in the render phase it draws every enabled camera (sky,
// opaque objects, blob shadows, blended objects back to front, rain and snow), then the UI.
//
// UI and other screen-space code draws through a DrawList2D, in screen pixels (origin bottom-left):
//  - AddOverlayProvider(fill, order): `fill` is called in `order` each drawn frame to append its quads;
//  - or append to overlay() during the frame, before the render phase (drawn under the providers).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Bitmap.h"

namespace bf {

class GraphicsDevice;
class Camera;

struct RenderStats {
  int drawCalls = 0;
  long long triangles = 0;
  int renderersDrawn = 0;
  int renderersCulled = 0;  // outside a camera's frustum or beyond the draw distance
  int particles = 0;
  int cameras = 0;
  int overlayQuads = 0;
  int width = 0, height = 0;  // target pixels
  float renderScale = 1.0f;
};

class RenderSystem : public Subsystem {
 public:
  RenderSystem() = default;
  // The device to draw with (owned by the host); null: nothing is drawn (headless without screenshots).
  void AttachDevice(GraphicsDevice* device);
  GraphicsDevice* device() const { return device_; }

  // Whether the render phase draws. Window hosts leave it on; the headless host switches it on for
  // the frame it captures only.
  bool drawEnabled = true;
  // Whether opaque renderers sharing a mesh and a look are drawn as instances of one call (off:
  // one call each, for comparisons).
  bool instancing = true;

  void Render() override;
  void EndFrame() override;
  void SceneUnloading(Scene& scene) override;  // the next scene starts from default RenderSettings

  DrawList2D& overlay() { return overlay_; }
  int AddOverlayProvider(std::function<void(DrawList2D&)> fill, int order = 0);
  void RemoveOverlayProvider(int id);
  // What the last drawn frame's UI was (for tests and the stats overlay).
  const DrawList2D& lastOverlay() const { return lastOverlay_; }

  // Of the last drawn frame.
  const RenderStats& stats() const { return stats_; }
  bool frameDrawn() const { return frameDrawn_; }
  Bitmap ReadFrame() const;
  // Writes the last drawn frame as PNG; false with *error when nothing was drawn or the file fails.
  bool SaveScreenshot(const std::filesystem::path& path, std::string* error = nullptr) const;

  // Draws the scene and the UI now, whatever drawEnabled says.
  void DrawFrame();

 private:
  void DrawCamera(Camera& cam);

  GraphicsDevice* device_ = nullptr;
  DrawList2D overlay_, lastOverlay_;
  struct Provider {
    int order;
    std::function<void(DrawList2D&)> fill;
  };
  std::map<std::pair<int, int>, Provider> providers_;  // (order, id): called in order, then by age
  std::map<int, int> providerOrder_;
  int nextProvider_ = 1;
  RenderStats stats_;
  bool frameDrawn_ = false;
};

// The render system of the current engine, or null.
RenderSystem* CurrentRenderSystem();

}  // namespace bf
