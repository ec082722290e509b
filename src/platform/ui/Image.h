// An image widget: a sprite (or a plain colour without one) stretched over its rectangle, nine-sliced
// when the sprite has borders, or partly filled (horizontal, vertical or radial) by `fillAmount`.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace bf {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  using FillOrigin = int;

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void Populate(DrawList2D& out, const GraphicDraw& d) override;

 private:
  void PopulateRadial(DrawList2D& out, const GraphicDraw& d, Rect uv, Color c);
  struct RadialKey {
    Rect screen{};
    float amount = -1;
    int origin = 0;
    bool clockwise = true;
    friend bool operator==(const RadialKey&, const RadialKey&) = default;
  };
  RadialKey radialKey_;
  std::vector<std::pair<Rect, Rect>> radialCache_;  // rect, uv
};

}  // namespace bf
