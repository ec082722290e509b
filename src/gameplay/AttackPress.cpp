/*
 * Pointer and direct presses share one check, made at the moment of the press.
 */
#include "gameplay/AttackPress.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

namespace bf {

bool AttackPress::Press() {
  auto* b = GetComponent<Button>();
  // An object without a Button is refused too.
  if (!b || !b->IsInteractable()) return false;
  onPointerDown.Invoke();
  Debug::Log("On Down");
  return true;
}

void AttackPress::OnPointerDown(PointerEventData&) { Press(); }

}  // namespace bf
