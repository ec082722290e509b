/*
 * Turns a left click on an interactable button into onClick.
 */
#include "platform/ui/Button.h"

namespace bf {

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace bf
