/*
 * Drops a press while the button is not interactable; otherwise calls the shop listeners first,
 * then the wired actions.
 */
#include "core/TriggerOver.h"

#include "core/AttackTimer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

namespace bf {

Button* TriggerOver::button() {
  if (!_button) _button = GetComponent<Button>();
  return _button.get();
}

void TriggerOver::OnPointerDown(PointerEventData& e) {
  if (Button* b = button(); b && !b->interactable) return;
  // Without an AttackTimer the shop call is skipped, but `onPointerDown` still runs.
  if (onShopPress.GetPersistentEventCount() + onShopPress.GetRuntimeListenerCount() > 0) {
    Timer = GetComponent<AttackTimer>();
    if (Timer) onShopPress.Invoke(Timer->AttackIndex);
  }
  onPointerDown.Invoke(e);
  Debug::Log("On Down");
}

}  // namespace bf
