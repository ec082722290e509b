// The press filter on every special-attack button, in the menu's attack slots and in missions:
// a press on a button whose cool-down runs is dropped; where the menu listens (its attack slots) a
// press also shows the slot's attack in the shop; then the actions wired to the trigger's
// pointer-down event run.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/PointerEventData.h"

namespace bf {

class AttackTimer;
class Button;

class TriggerOver : public Component, public IPointerDownHandler {
 public:
  Ref<AttackTimer> Timer;
  Ref<Button> _button;
  // The shop's selection, given the attack position of the `AttackTimer` on this object: the menu
  // builder listens here on the attack slots; a mission's buttons have no listener.
  Event<int> onShopPress;
  // The actions the scene attaches to the pointer-down event (in missions: the attack and its cool-down).
  Event<PointerEventData&> onPointerDown;

  // The button on this object, looked up on first use and then kept.
  Button* button();

  void OnPointerDown(PointerEventData& e) override;
};

}  // namespace bf
