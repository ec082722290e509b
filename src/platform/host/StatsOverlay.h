// The frame-time overlay: frame time, draw calls and triangles at the top of the screen, over
// everything else. F3 shows and hides it; `--stats` on the command line starts with it shown
// (headless screenshots included). The figures are the frame's own: the scene's draw calls and
// triangles as they stand when the overlay is drawn; the frame time is the work of a frame (input to
// the end of drawing, without the wait for the display) and the rate counts frames shown, both
// smoothed over about a second.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList2D.h"

namespace bf {

class RenderSystem;

class StatsOverlay : public Subsystem {
 public:
  bool shown = false;

  void BeginFrame() override;   // the frame clock starts
  void AfterUpdate() override;  // F3
  void Render() override;       // and stops, after the renderer
  // The overlay's quads for a frame; empty while hidden. Registered with the renderer by Attach.
  void Fill(DrawList2D& out, int screenWidth, int screenHeight, int drawCalls, long long triangles);
  // Installed after the renderer, so it is torn down after it: the renderer's providers go with it.
  void Attach(RenderSystem& render);

  // The line shown, e.g. "4.2 ms  60 fps  draws 64  tris 19,892" (fps from the frame interval).
  static std::string Line(float frameMs, float intervalMs, int drawCalls, long long triangles);
  float frameMs() const { return frameMs_; }
  float intervalMs() const { return intervalMs_; }
  // Whether a host's extra switches ask for it at the start.
  static bool Requested(const std::vector<std::string>& switches);

 private:
  RenderSystem* render_ = nullptr;
  int provider_ = 0;
  std::chrono::steady_clock::time_point start_{}, last_{};
  float frameMs_ = 0, intervalMs_ = 0;
  std::string line_;
};

// The engine's overlay, installed (hidden) with the platform; null if none.
StatsOverlay* CurrentStatsOverlay();

}  // namespace bf
