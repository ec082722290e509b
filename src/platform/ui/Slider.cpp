/*
 * Keeps one number in range and mirrors it in a fill amount and in the anchors of the fill and
 * handle. Presses and drags become a fraction of the track in FromPointer, then pass through
 * SetNormalizedValue and SetValue, which notifies on a real change. SetLayout reads the fraction
 * back and writes the anchors, so those follow at the next layout pass.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"

namespace bf {

float Slider::Sanitise(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;  // a NaN from a broken division must not poison the bar
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::value() const {
  // Checked again on reading, because the public range and wholeNumbers can change after the value
  // was stored.
  return Sanitise(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Sanitise(v);
  ShowFill();
}

void Slider::SetMaxValue(float m) {
  maxValue = m;
  // Value 8 with a new maximum of 5 is stored as 5, without an event, and a later higher maximum
  // does not bring 8 back.
  SetValueWithoutNotify(value_);
}

void Slider::ShowFill() {
  if (Image* fill = fillImage.get()) fill->fillAmount = normalizedValue();
}

void Slider::SetValue(float v) {
  const float before = value();
  SetValueWithoutNotify(v);
  // Compares the corrected values: with wholeNumbers, moving from 3 to 3.2 stays at 3 and is
  // quiet.
  if (value() != before) onValueChanged.Invoke(value());
}

float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  if (std::abs(span) < 1e-12f) return 0.0f;
  // Also holds for a reversed range: from 10 to 0, value 7 gives -3 / -10 = 0.3.
  return std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  // A NaN passed on would end up as the lower bound; returning keeps the current value.
  if (!std::isfinite(t)) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::FromPointer(const PointerEventData& e) {
  if (!IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
  EventSystem* es = EventSystem::current();
  if (!es) return;
  // The track is the fill's parent when there is one (the fill area), else the slider itself.
  RectTransform* track = gameObject()->rectTransform();
  if (RectTransform* f = fillRect.get())
    if (Transform* p = f->parent(); p && p->gameObject()->rectTransform())
      track = p->gameObject()->rectTransform();
  const Rect r = es->ScreenRect(track);
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float len = horizontal ? r.width : r.height;
  if (len <= 0) return;
  float t = horizontal ? (e.position.x - r.x) / len : (e.position.y - r.y) / len;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  FromPointer(e);
}

void Slider::SetLayout() {
  ShowFill();
  const float t = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (RectTransform* f = fillRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    // At t = 0.25 the fill spans 0 to 0.25 along the axis, or 0.75 to 1 when reversed.
    if (reverse)
      lo[axis] = 1.0f - t;
    else
      hi[axis] = t;
    f->anchorMin = lo;
    f->anchorMax = hi;
  }
  if (RectTransform* h = handleRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    lo[axis] = hi[axis] = reverse ? 1.0f - t : t;
    h->anchorMin = lo;
    h->anchorMax = hi;
  }
}

}  // namespace bf
