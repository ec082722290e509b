#include "camera/Compass.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Camera.h"

namespace bf {

float Compass::Heading(Transform* animal) {
  // The strip reads what the player looks at: the main camera's view, which the follow camera
  // may turn away from the animal's own heading. Degrees clockwise from north (+z), east is +x.
  if (Camera* view = Camera::main()) {
    const Vector3 f = view->transform()->forward();
    if (f.x * f.x + f.z * f.z > 1e-6f) {
      float h = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
      if (h < 0) h += 360;
      return h >= 360 ? h - 360 : h;
    }
  }
  return animal->eulerAngles().y;
}

float Compass::Bearing(Vector3 from, Vector3 to) {
  const float dx = to.x - from.x, dz = to.z - from.z;
  if (!(dx * dx + dz * dz > 1e-8f)) return 0;  // on top of it, or not finite
  float b = std::atan2(dx, dz) * Mathf::Rad2Deg;
  if (b < 0) b += 360;
  return b >= 360 ? b - 360 : b;
}

float Compass::Relative(float heading, float bearing) {
  float d = std::fmod(bearing - heading, 360.0f);
  if (!std::isfinite(d)) return 0;
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

float Compass::MarkOffset(float relative, float shown, float width) {
  const float half = std::max(0.0f, width) / 2;
  if (!(shown > 0)) return 0;
  return std::clamp(relative * width / shown, -half, half);
}

void Compass::Update() {
  Transform* animal = target.get();
  if (!animal || !CompassImage) return;
  const float heading = Heading(animal);
  CompassImage->anchoredPosition.x = heading * (CompassImage->sizeDelta.x / 360.0f);
  if (RectTransform* mark = ObjectiveMark.get()) {
    Transform* goal = objective.get();
    const bool on = goal != nullptr;
    if (mark->gameObject()->activeSelf() != on) mark->gameObject()->SetActive(on);
    if (on) {
      const float relative = Relative(heading, Bearing(animal->position(), goal->position()));
      mark->anchoredPosition.x = MarkOffset(relative, degreesShown, windowWidth);
    }
  }
}

}  // namespace bf
