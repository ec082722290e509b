/*
 * Keeps a bar's fill image in step with its value: every change of value or maximum recomputes the
 * fraction, and listeners are called last, so they already see the new state.
 */
#include "menu/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"

namespace bf {

void Slider::SetValue(float v) {
  if (wholeNumbers) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  Refresh();
  if (changed) onValueChanged.Invoke(value_);
}

void Slider::SetMaxValue(float m) {
  maxValue = m;
  Refresh();
}

float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  // An empty or reversed range would divide by zero or flip the bar, so it shows only full or
  // empty.
  if (!(span > 0)) return value_ >= maxValue ? 1.0f : 0.0f;
  const float f = (value_ - minValue) / span;
  return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

void Slider::Refresh() {
  if (Image* fill = fillImage.get()) fill->fillAmount = normalizedValue();
}

}  // namespace bf
