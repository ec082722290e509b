// The base of every drawn UI element: a colour, whether it catches pointer rays, and how it turns
// its laid-out rectangle into quads of the frame's DrawList2D.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList2D.h"

namespace bf {

class RectTransform;

// Where and how a graphic is drawn this frame: its rectangle in screen pixels, the canvas scale
// (screen pixels per canvas unit), the alpha of enclosing canvas groups and the clip rectangle.
struct GraphicDraw {
  Rect screen;
  float scale = 1;
  float alpha = 1;
  Rect clip{0, 0, 0, 0};
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The colour drawn: `color` times the tint a selectable puts on it.
  Color drawColor(float alpha) const {
    Color c = color * tint_;
    c.a *= alpha;
    return c;
  }
  void SetTint(Color t) { tint_ = t; }
  Color tint() const { return tint_; }

  // Appends this frame's quads.
  virtual void Populate(DrawList2D& out, const GraphicDraw& d) = 0;

  // The rectangle of the last layout, in screen pixels.
  Rect screenRect() const { return screenRect_; }
  void SetScreenRect(Rect r) { screenRect_ = r; }

 private:
  Color tint_ = Color::white();
  Rect screenRect_{};
};

}  // namespace bf
