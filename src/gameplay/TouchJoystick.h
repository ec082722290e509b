// The on-screen joystick of the touch controls: a press inside its ring and the drag that follows
// steer the player's animal; the knob follows the finger and springs back on release.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/PointerEventData.h"

namespace bf {

class AnimalController;
class RectTransform;

class TouchJoystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  Ref<RectTransform> knob;
  float range = 0.5f;  // of the ring's width: how far the knob travels for a full push

  Vector2 direction() const { return direction_; }
  void OnPointerDown(PointerEventData& e) override { Steer(e.position); }
  void OnDrag(PointerEventData& e) override { Steer(e.position); }
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Steer(Vector2 screen);
  void Apply(Vector2 v);
  AnimalController* Player();
  Ref<AnimalController> player_;
  Vector2 direction_{0, 0};
};

// The player's animal's controller, or null while none is spawned.
AnimalController* PlayerController();

}  // namespace bf
