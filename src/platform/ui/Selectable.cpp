/*
 * Records pointer and selection events in three flags and works out a tint from them, together
 * with the interactable check, whenever UpdateTint runs.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace bf {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(this);
}

Color Selectable::CurrentTint() const {
  Color c = colors.normalColor;
  // The order is the priority: disabled, pressed, under the pointer, selected. A press dragged off
  // the widget no longer counts as pressed and falls through to the later states.
  if (!IsInteractable()) {
    c = colors.disabledColor;
  } else if (IsPressed()) {
    c = colors.pressedColor;
  } else if (pointerInside_) {
    c = colors.highlightedColor;
  } else if (selected_) {
    c = colors.selectedColor;
  }
  return c * colors.colorMultiplier;
}

void Selectable::UpdateTint() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  // White for no transition also wipes a tint set earlier.
  if (Graphic* g = targetGraphic.get()) g->SetTint(transition == Transition::ColorTint ? CurrentTint() : Color::white());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) pointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) pointerDown_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

void Selectable::OnDisable() {
  // Otherwise the widget could come back still pressed or highlighted.
  pointerDown_ = pointerInside_ = selected_ = false;
}

}  // namespace bf
