// The two controls the settings panel needs that the widget library does not offer yet: a slider
// and a drop-down. Both follow the engine's widget rules: setting the value through `SetValue`
// notifies `onValueChanged` only when the value actually changes.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace bf::widgets {

// A horizontal slider: press or drag along it to pick a value between minValue and maxValue.
class Slider : public Selectable, public IDragHandler, public ILayoutController {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;    // stretched from the left edge to the value
  Ref<RectTransform> handleRect;  // centred on the value
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamped into the range (a value that is not a number reads as minValue); notifies on change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void SetLayout() override;

 private:
  float Clamp(float v) const;
  void SetFromPointer(const PointerEventData& e);
  float value_ = 0;
};

// A drop-down list: shows the chosen option's text; a press opens the list of options, and a press
// on one chooses it and closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
  };
  std::vector<OptionData> options;
  Ref<Text> captionText;      // shows the chosen option
  Ref<GameObject> list;       // the open list, hidden while closed
  Ref<Button> itemTemplate;   // one entry of the list; copied for each option, its Text shows the option
  Ref<GameObject> itemCheck;  // inside itemTemplate: marks the chosen option in the list
  float itemHeight = 40;      // canvas units between the entries
  Event<int> onValueChanged;

  int value() const { return value_; }
  // Clamped into the options; notifies on change.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void RefreshShownValue();
  void Show();
  void Hide();
  bool IsExpanded() const;

  void Awake() override { RefreshShownValue(); }
  void OnPointerClick(PointerEventData& e) override;

 private:
  int Clamp(int v) const;
  std::vector<Ref<GameObject>> items_;
  int value_ = 0;
};

}  // namespace bf::widgets
