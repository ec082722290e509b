// Keeps a screen's UI clear of the banners shown along the top: while a top banner is up, the layers
// carrying this component shrink uniformly towards the bottom centre of the canvas so that the whole
// screen fits in the band below the banner, and come back when it goes. Put it on the layers that
// fill the canvas and on bars anchored to its top edge; both move as one picture.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class BannerSafeArea : public Component {
 public:
  // The height in screen pixels of the visible banners at the top (0 with none, or no SDK).
  static float TopInsetPixels();

  void Start() override;
  void LateUpdate() override;

 private:
  Vector2 anchoredPosition_{};
  Vector2 pivot_{};
  float applied_ = -1;
};

}  // namespace bf
