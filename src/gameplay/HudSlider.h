// A value bar between a minimum and a maximum: the experience bar of the player panel and the
// health bars over the opponents. It shows itself as the horizontal fill of an image (on screen)
// or as the x scale of a bar object (in the world).
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class Image;
class Transform;

class HudSlider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  Ref<Image> fillImage;
  Ref<Transform> fillBar;

  // 0..1 between the limits; 0 when the limits are equal or the value is not a number.
  float normalizedValue() const;
  void Refresh();
  void LateUpdate() override { Refresh(); }
};

}  // namespace bf
