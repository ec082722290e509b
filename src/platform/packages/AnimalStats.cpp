/*
 * Keeps a stat's value between 0 and its maximum, ignoring NaN values and non-finite maxima, and
 * finds a stat by exact name.
 */
#include "platform/packages/AnimalStats.h"

#include <cmath>

namespace bf {

void Stat::SetValue(float v) {
  if (std::isnan(v)) return;
  value_ = v < 0 ? 0 : (v > maximum_ ? maximum_ : v);
}

void Stat::SetMaximum(float m) {
  if (!std::isfinite(m)) return;
  maximum_ = m < 0 ? 0 : m;
  if (value_ > maximum_) value_ = maximum_;
}

Stat* StatList::Find(const std::string& statName) {
  for (auto& s : stats)
    if (s.name == statName) return &s;
  return nullptr;
}

}  // namespace bf
