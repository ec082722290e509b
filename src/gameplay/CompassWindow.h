// Shows a fixed-width window of the compass strip: the strip that the compass slides stays
// invisible, and the window's picture is the part of the strip texture now under the frame, so the
// marks never spill over the rest of the display.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class Image;
class RectTransform;

class CompassWindow : public Component {
 public:
  Ref<RectTransform> strip;  // slid by the compass, one canvas unit per degree
  Ref<Image> window;         // its sprite's texture holds two turns of marks, north at its left edge
  float degreesShown = 180;
  float pixelsPerDegree = 1;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace bf
