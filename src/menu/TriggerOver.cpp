#include "menu/TriggerOver.h"

#include "core/GlobalValues.h"
#include "gameplay/AttackTimer.h"
#include "menu/MainMenuManager.h"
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
  if (GlobalValues::isMenu) {
    Timer = GetComponent<AttackTimer>();
    // The slots show the attacks of the animal on show, so a purchase is booked for that animal.
    if (MainMenuManager* menu = MainMenuManager::Instance.get(); menu && Timer)
      menu->OnAttackButton(menu->currentIndex, Timer->AttackIndex);
  }
  onPointerDown.Invoke(e);
  Debug::Log("On Down");
}

}  // namespace bf
