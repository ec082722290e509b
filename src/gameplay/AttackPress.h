// The press filter of an in-mission attack button: a press on a button that is cooling down is
// ignored; any other press runs the actions wired to `onPointerDown` (the animal's attack and the
// cool-down start). Keyboard shortcuts press through `Press()` the same way.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/PointerEventData.h"

namespace bf {

class AttackPress : public Component, public IPointerDownHandler {
 public:
  Event<> onPointerDown;

  // False when the button is not interactable (nothing is forwarded then).
  bool Press();
  void OnPointerDown(PointerEventData& e) override;
};

}  // namespace bf
