#include "content/art/MenuIcons.h"

#include <algorithm>
#include <cmath>

#include "content/art/Canvas.h"
#include "content/art/PictureLibrary.h"

namespace bf::art {
namespace {

// A 64 x 64 picture of the menu, painted on a canvas when first shown.
template <typename Paint>
std::shared_ptr<Sprite> Icon(const char* name, Paint paint, Vector4 border = Vector4(0)) {
  return PaintedSprite(name, "menu-icon", name, 64, 64, [paint] {
    Canvas c(64, 64);
    paint(c);
    return c.ToRgba();
  }, border);
}

}  // namespace

std::shared_ptr<Sprite> Coin() {
  return Icon("coin", [](Canvas& c) {
    c.FillCircle({32, 32}, 30, {0.72f, 0.5f, 0.05f, 1});
    c.FillCircle({32, 32}, 25, {1.0f, 0.8f, 0.2f, 1});
    c.StrokeCircle({32, 32}, 18, 3, {0.8f, 0.58f, 0.08f, 1});
  });
}

std::shared_ptr<Sprite> Diamond() {
  return Icon("diamond", [](Canvas& c) {
    c.FillPolygon({{14, 22}, {24, 10}, {40, 10}, {50, 22}, {32, 56}}, {0.2f, 0.6f, 1.0f, 1});
    c.FillPolygon({{14, 22}, {50, 22}, {32, 56}}, {0.1f, 0.42f, 0.9f, 1});
    c.FillPolygon({{24, 10}, {40, 10}, {32, 22}}, {0.7f, 0.9f, 1.0f, 1});
  });
}

std::shared_ptr<Sprite> Padlock() {
  return Icon("padlock", [](Canvas& c) {
    c.StrokeCircle({32, 26}, 13, 6, {0.85f, 0.85f, 0.88f, 1});
    c.FillPolygon({{12, 28}, {52, 28}, {52, 58}, {12, 58}}, {0.98f, 0.75f, 0.15f, 1});
    c.FillCircle({32, 41}, 5, {0.35f, 0.22f, 0.05f, 1});
    c.FillPolygon({{29, 42}, {35, 42}, {34, 52}, {30, 52}}, {0.35f, 0.22f, 0.05f, 1});
  });
}

std::shared_ptr<Sprite> Rounded() {
  return Icon("rounded", [](Canvas& c) {
    const float r = 16;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        const float cx = std::clamp(px, r, 64 - r), cy = std::clamp(py, r, 64 - r);
        const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
        c.Blend(x, y, Color::white(), std::clamp(r - d, 0.0f, 1.0f));
      }
  }, Vector4(16, 16, 16, 16));
}

std::shared_ptr<Sprite> Arrow(bool right) {
  return Icon(right ? "arrow-right" : "arrow-left", [right](Canvas& c) {
    const float d = right ? 1.0f : -1.0f;
    c.Line({32 - 8 * d, 14}, {32 + 10 * d, 32}, 8, Color::white());
    c.Line({32 + 10 * d, 32}, {32 - 8 * d, 50}, 8, Color::white());
  });
}

}  // namespace bf::art
