// The layout of a user-interface element: anchors in its parent's rectangle, a pivot, an anchored
// position and a size. The canvas computes `rect` (in canvas units, origin bottom-left) every frame.
#pragma once

#include "platform/engine/Transform.h"

namespace bf {

class RectTransform : public Transform {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // Stretches over the whole parent.
  void Fill() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
  // Anchors and pivot at one point of the parent (0..1 each), with a size.
  void Anchor(Vector2 at, Vector2 size, Vector2 position = {0, 0}) {
    anchorMin = anchorMax = pivot = at;
    sizeDelta = size;
    anchoredPosition = position;
  }

  // The rectangle in canvas units, from the last layout pass of its canvas.
  Rect rect() const { return rect_; }
  void SetComputedRect(Rect r) { rect_ = r; }

 private:
  Rect rect_{};
};

}  // namespace bf
