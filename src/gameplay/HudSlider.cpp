/*
 * Maps a value to a 0..1 fraction and writes it to whichever targets are set.
 */
#include "gameplay/HudSlider.h"

#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"

namespace bf {

float HudSlider::normalizedValue() const {
  float span = maxValue - minValue;
  // An infinite value also gives 0, not a full bar.
  if (!(std::abs(span) > 0) || !std::isfinite(value)) return 0;
  // Limits 50 and 150 with value 75 give 0.25.
  return Mathf::Clamp01((value - minValue) / span);
}

void HudSlider::Refresh() {
  float f = normalizedValue();
  if (Image* img = fillImage.get()) img->fillAmount = f;
  if (Transform* bar = fillBar.get()) {
    Vector3 s = bar->localScale();
    bar->SetLocalScale({f, s.y, s.z});
  }
}

}  // namespace bf
