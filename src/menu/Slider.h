// A bar that shows a value between a minimum and a maximum by filling its fill image from the
// left. The menu's details and upgrade bars and the loading bar are sliders that code moves; a
// value past either end shows the bar empty or full.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace bf {

class Image;

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<Image> fillImage;  // a horizontally filled image; its fill amount follows the value
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Stores the value as given (not clamped: a bar may be asked to show more than its maximum) and
  // updates the fill; listeners hear of a change only.
  void SetValue(float v);
  void SetMaxValue(float m);
  // The fill fraction shown, 0..1.
  float normalizedValue() const;

 private:
  void Refresh();
  float value_ = 0;
};

}  // namespace bf
