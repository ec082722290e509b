/*
 * Turns presses and drags into a push of at most length 1 in Steer; release and disabling send
 * zero. Both ways end in Apply, which keeps the direction, steers the animal and moves the knob.
 */
#include "gameplay/TouchJoystick.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/packages/AnimalController.h"
#include "platform/ui/Graphic.h"

namespace bf {

AnimalController* PlayerController() {
  GameObject* player = GameObject::FindWithTag("Player");
  return player ? player->GetComponent<AnimalController>() : nullptr;
}

AnimalController* TouchJoystick::Player() {
  // Looked up again only while the reference is empty.
  if (!player_) player_ = PlayerController();
  return player_.get();
}

void TouchJoystick::Steer(Vector2 screen) {
  auto* g = GetComponent<Graphic>();
  if (!g) return;
  Rect r = g->screenRect();
  // With a 200-pixel ring and range 0.5, 50 pixels off centre is a half push. The floor of 1
  // prevents division by zero.
  float reach = std::max(1.0f, r.width * range);
  Vector2 v = (screen - r.center()) / reach;
  if (glm::length(v) > 1) v = glm::normalize(v);
  Apply(v);
}

void TouchJoystick::OnPointerUp(PointerEventData&) { Apply({0, 0}); }

void TouchJoystick::OnDisable() { Apply({0, 0}); }

void TouchJoystick::Apply(Vector2 v) {
  direction_ = v;
  if (AnimalController* c = Player()) c->SetJoystick(v);
  if (RectTransform* k = knob.get()) {
    RectTransform* ring = gameObject()->rectTransform();
    float travel = ring ? ring->sizeDelta.x * range : 50.0f;
    k->anchoredPosition = v * travel;
  }
}

}  // namespace bf
