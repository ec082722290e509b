// A screen-space overlay canvas: the root of a tree of RectTransforms. It scales its units to the
// window from a reference resolution (blending between matching the width and the height), and
// canvases are drawn and hit in order of `sortingOrder`, higher on top.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class Canvas : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  int sortingOrder = 0;
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0: match the width, 1: match the height
  float constantScaleFactor = 1;    // with ConstantPixelSize

  // Screen pixels per canvas unit for a window of this size.
  float ScaleFor(int screenWidth, int screenHeight) const;
  // From the last layout pass.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s; }
  bool isRootCanvas() const;
  // The outermost canvas above (or on) this transform, which decides the scale.
  static Canvas* RootOf(const Component* c);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1;
};

}  // namespace bf
