// The screen-space picture of one frame's user interface: textured, tinted quads in draw order.
// The UI fills it; the renderer draws it over the 3D scene. Plain data, so tests read it directly.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace bf {

class Texture;

struct Quad2D {
  Rect rect;                      // screen pixels, origin at the bottom left (as the UI's RectTransforms)
  const Texture* texture = nullptr;  // nullptr: plain colour
  Rect uv{0, 0, 1, 1};            // part of the texture, in 0..1
  Color color{1, 1, 1, 1};
  Rect clip{0, 0, 0, 0};          // scissor in screen pixels; width 0 = no clipping
};

struct DrawList2D {
  std::vector<Quad2D> quads;
  void Clear() { quads.clear(); }
};

}  // namespace bf
