/*
 * Advances configured tweens and writes their layout to the object. Play and Goto look an id up
 * and set its entry in runs_, which pairs with tweens by index; Update then moves the running
 * entry by the frame time, and ApplyAt eases the progress and blends the two layouts. Progress is
 * stored before easing, so a reversed tween retraces the same curve from where it stands.
 */
#include "platform/packages/TweenAnimation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

namespace bf {

namespace {

// Maps linear progress to eased progress, 0 to 0 and 1 to 1. At 0.5 OutQuad gives 0.75, while
// OutBack gives about 1.09, so it runs past the end state before settling on it.
float Ease(TweenEase e, float t) {
  t = Mathf::Clamp01(t);
  switch (e) {
    case TweenEase::Linear:
      return t;
    case TweenEase::InQuad:
      return t * t;
    case TweenEase::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case TweenEase::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case TweenEase::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      const float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

}  // namespace

int TweenAnimation::IndexOf(std::string_view id) const {
  for (size_t i = 0; i < tweens.size(); ++i)
    if (tweens[i].id == id) return static_cast<int>(i);
  return -1;
}

bool TweenAnimation::Play(std::string_view id, bool forwards) {
  const int i = IndexOf(id);
  if (i < 0) return false;
  runs_.resize(tweens.size());
  Run& r = runs_[static_cast<size_t>(i)];
  r.direction = forwards ? 1 : -1;
  r.touched = true;
  // Another tween on the same element stops: the newest request owns the layout.
  for (size_t k = 0; k < runs_.size(); ++k)
    if (k != static_cast<size_t>(i)) runs_[k].direction = 0;
  // With no usable duration the jump happens here, and OnComplete fires before Play returns.
  if (!(tweens[static_cast<size_t>(i)].duration > 0)) {
    r.progress = forwards ? 1.0f : 0.0f;
    r.direction = 0;
    ApplyAt(static_cast<size_t>(i));
    OnComplete.Invoke(tweens[static_cast<size_t>(i)].id, forwards);
  }
  return true;
}

bool TweenAnimation::Goto(std::string_view id, float progress) {
  const int i = IndexOf(id);
  // A non-finite progress is refused before it can reach the layout; a jump made here fires no
  // OnComplete.
  if (i < 0 || !std::isfinite(progress)) return false;
  runs_.resize(tweens.size());
  Run& r = runs_[static_cast<size_t>(i)];
  r.progress = Mathf::Clamp01(progress);
  r.direction = 0;
  r.touched = true;
  ApplyAt(static_cast<size_t>(i));
  return true;
}

float TweenAnimation::Progress(std::string_view id) const {
  const int i = IndexOf(id);
  if (i < 0) return -1;
  return static_cast<size_t>(i) < runs_.size() ? runs_[static_cast<size_t>(i)].progress : 0.0f;
}

bool TweenAnimation::IsPlaying(std::string_view id) const {
  const int i = IndexOf(id);
  return i >= 0 && static_cast<size_t>(i) < runs_.size() && runs_[static_cast<size_t>(i)].direction != 0;
}

void TweenAnimation::ApplyAt(size_t i) {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  const TweenConfig& c = tweens[i];
  const float e = Ease(c.ease, runs_[i].progress);
  if (rt && c.animatePosition) rt->anchoredPosition = c.fromPosition + (c.toPosition - c.fromPosition) * e;
  if (rt && c.animateSize) rt->sizeDelta = c.fromSize + (c.toSize - c.fromSize) * e;
  if (c.animateScale) transform()->SetLocalScale(c.fromScale + (c.toScale - c.fromScale) * e);
}

void TweenAnimation::Update() {
  // The list may have been edited since the last Play; runs beyond it are dropped.
  runs_.resize(tweens.size());
  const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (!(dt > 0)) return;
  for (size_t i = 0; i < runs_.size(); ++i) {
    Run& r = runs_[i];
    if (r.direction == 0) continue;
    const float d = tweens[i].duration;
    // Steps by the share of the duration that passed: 0.03 s of 0.3 s moves progress by 0.1,
    // downwards when direction is -1.
    r.progress = d > 0 ? Mathf::Clamp01(r.progress + static_cast<float>(r.direction) * dt / d)
                       : (r.direction > 0 ? 1.0f : 0.0f);
    ApplyAt(i);
    const bool done = r.direction > 0 ? r.progress >= 1 : r.progress <= 0;
    if (done) {
      const bool forwards = r.direction > 0;
      // Cleared before the event, so a handler that plays this tween again isn't stopped on
      // return.
      r.direction = 0;
      OnComplete.Invoke(tweens[i].id, forwards);
    }
  }
}

}  // namespace bf
