// A slider: a value between minValue and maxValue shown by a fill rectangle (and an optional
// handle), set by code or by pressing and dragging along it. onValueChanged runs when the value
// really changes, whoever changed it; SetValueWithoutNotify changes it quietly.
#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace bf {

class Slider : public Selectable, public IDragHandler, public ILayoutController {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;    // stretched from the start to the value, inside its parent
  Ref<RectTransform> handleRect;  // placed at the value, inside its parent
  Ref<Image> fillImage;           // or a filled image whose fill amount shows the value (display bars)
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  // The stored value, kept inside the current range (and whole when wholeNumbers).
  float value() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue (0 when the range is empty).
  float normalizedValue() const;
  // A new maximum; the value is kept inside the new range.
  void SetMaxValue(float m);
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void SetLayout() override;

 private:
  float Sanitise(float v) const;
  void ShowFill();
  void FromPointer(const PointerEventData& e);
  float value_ = 0;
};

}  // namespace bf
