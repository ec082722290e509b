// The event system's controller navigation: the d-pad or the left stick moves the selection to the
// nearest widget in that direction that can take a press, the south button presses it.
#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace bf {

bool EventSystem::CanTakeAPress(const Selectable* s) {
  if (!s || !s->IsInteractable()) return false;
  const auto* rt = s->gameObject()->rectTransform();
  if (!rt) return false;
  const Rect r = ScreenRect(rt);
  if (r.width <= 0 || r.height <= 0) return false;
  // What a tap on its centre would reach: itself (or a part of it), not a panel over it.
  GameObject* top = RaycastTop({r.x + r.width / 2, r.y + r.height / 2});
  return top && top->transform()->IsChildOf(s->transform());
}

Selectable* EventSystem::NextInDirection(const Selectable* from, Vector2 dir) {
  Selectable* best = nullptr;
  float bestScore = Mathf::Infinity;
  const auto centre = [this](const Selectable* s) {
    const Rect r = ScreenRect(s->gameObject()->rectTransform());
    return Vector2(r.x + r.width / 2, r.y + r.height / 2);
  };
  const Vector2 at = from ? centre(from) : Vector2(0, Camera::screenSize().y);
  for (Selectable* s : selectables_) {
    if (s == from || !CanTakeAPress(s)) continue;
    const Vector2 d = centre(s) - at;
    float score;
    if (from) {
      const float along = glm::dot(d, dir);
      if (along <= 1) continue;
      score = along + 2 * std::abs(d.x * dir.y - d.y * dir.x);
    } else {
      score = glm::length(d);  // the first selection: the widget nearest the top left
    }
    if (score < bestScore) bestScore = score, best = s;
  }
  return best;
}

void EventSystem::HoldPadNavigation(bool on) {
  if (on && padHolds_ == 0 && !padNavigation) stickArmed_ = false;
  padHolds_ = std::max(0, padHolds_ + (on ? 1 : -1));
  if (padHolds_ == 0 && !padNavigation) padFocus_ = false;
}

void EventSystem::Navigate(const InputState& in) {
  if (!in.pointerEvents().empty() || !in.touches().empty()) padFocus_ = false;  // the pointer took over
  if (!padNavigation && padHolds_ == 0) return;
  Vector2 dir{0, 0};
  if (in.padButtonDown(PadButton::DPadUp)) dir = {0, 1};
  else if (in.padButtonDown(PadButton::DPadDown)) dir = {0, -1};
  else if (in.padButtonDown(PadButton::DPadLeft)) dir = {-1, 0};
  else if (in.padButtonDown(PadButton::DPadRight)) dir = {1, 0};
  // The stick moves once when pushed, then again every so often while it is held.
  const Vector2 stick{in.padAxis(PadAxis::LeftX), in.padAxis(PadAxis::LeftY)};
  Vector2 stickDir{0, 0};
  if (glm::length(stick) > 0.5f)
    stickDir = std::abs(stick.x) > std::abs(stick.y) ? Vector2(stick.x > 0 ? 1.0f : -1.0f, 0.0f)
                                                     : Vector2(0.0f, stick.y > 0 ? 1.0f : -1.0f);
  const Engine* e = Engine::current();
  stickRepeat_ -= e ? e->time.unscaledDeltaTime : 0.0f;
  // A stick still held from the scene before (steering the animal) waits to come back to the middle.
  if (stickDir == Vector2(0, 0)) stickArmed_ = true;
  if (stickArmed_ && stickDir != Vector2(0, 0) && (stickDir != stickHeld_ || stickRepeat_ <= 0)) {
    if (dir == Vector2(0, 0)) dir = stickDir;
    stickRepeat_ = stickDir != stickHeld_ ? 0.4f : 0.15f;
  }
  stickHeld_ = stickDir;
  const bool press = in.padButtonDown(PadButton::South);
  if (dir == Vector2(0, 0) && !press) return;

  EnsureLayout();
  GameObject* selected = currentSelectedGameObject();
  auto* current = selected ? selected->GetComponent<Selectable>() : nullptr;
  if (current && !CanTakeAPress(current)) current = nullptr;
  if (!current || !padFocus_) {
    // The first push only shows where the controller is.
    padFocus_ = true;
    if (!current) current = NextInDirection(nullptr, dir);
    if (current) SetSelectedGameObject(current->gameObject());
    return;
  }
  if (press) {
    if (auto* b = dynamic_cast<Button*>(current)) b->onClick.Invoke();
    return;
  }
  if (auto* slider = dynamic_cast<Slider*>(current); slider && dir.x != 0) {
    const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
    slider->SetValue(slider->value() + step * dir.x);
    return;
  }
  if (Selectable* next = NextInDirection(current, dir)) SetSelectedGameObject(next->gameObject());
}

}  // namespace bf
