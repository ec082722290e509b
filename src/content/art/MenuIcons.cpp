/*
 * Paints the menu's small pictures as plain shapes on a 64 x 64 canvas, each through one helper
 * that hands the drawing to the picture library to run when the pixels are needed.
 */
#include "content/art/MenuIcons.h"


#include "content/art/Canvas.h"
#include "content/art/PictureLibrary.h"

namespace bf::art {
namespace {

// A 64 x 64 picture of the menu, painted on a canvas when first shown.
template <typename Paint>
std::shared_ptr<Sprite> Icon(const char* name, Paint paint, Vector4 border = Vector4(0)) {
  // The name is also the key, so two pictures must not share one; paint is captured by copy
  // because it can run after this call has returned.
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

std::shared_ptr<Sprite> Arrow(bool right) {
  return Icon(right ? "arrow-right" : "arrow-left", [right](Canvas& c) {
    // Mirrors the chevron about x = 32: the tip is at 42 for right and at 22 for left.
    const float d = right ? 1.0f : -1.0f;
    c.Line({32 - 8 * d, 14}, {32 + 10 * d, 32}, 8, Color::white());
    c.Line({32 + 10 * d, 32}, {32 - 8 * d, 50}, 8, Color::white());
  });
}

}  // namespace bf::art
