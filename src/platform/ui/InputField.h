// A one-line text field: a tap focuses it, typed text is appended (up to `characterLimit` code
// points, 0 = no limit), Backspace removes the last code point, Return or a tap elsewhere ends the
// edit. The field shows its text in `textComponent` with a blinking caret while focused, and
// `placeholder` while the text is empty.
#pragma once

#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace bf {

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the limit) and sends onValueChanged when it changed.
  void SetText(const std::string& value);
  bool isFocused() const { return focused_; }

  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnUpdateSelected() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
  float blink_ = 0;
};

}  // namespace bf
