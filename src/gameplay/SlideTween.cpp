/*
 * Moves a linear progress towards 0 or 1 and eases it only when placing the widget, so a reversed
 * slide continues from where it stands.
 */
#include "gameplay/SlideTween.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

namespace bf {

void SlideTween::Play(std::string_view tweenId, bool forwards) {
  if (tweenId != id) return;
  forwards_ = forwards;
}

void SlideTween::Start() { Apply(); }

void SlideTween::Update() {
  // A 0.07 s frame at duration 0.35 steps 0.2; a duration of zero or less finishes in one update.
  float step = duration > 0 ? Time::unscaledDeltaTime() / duration : 1.0f;
  float target = forwards_ ? 1.0f : 0.0f;
  if (t_ == target) return;
  t_ = Mathf::MoveTowards(t_, target, step);
  Apply();
}

void SlideTween::Apply() {
  if (RectTransform* rt = gameObject()->rectTransform()) {
    float e = Mathf::SmoothStep(0, 1, t_);
    rt->anchoredPosition = from + (to - from) * e;
  }
}

}  // namespace bf
