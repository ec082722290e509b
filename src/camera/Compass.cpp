#include "camera/Compass.h"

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

void Compass::Update() {
  Transform* animal = target.get();
  if (!animal || !CompassImage) return;
  CompassImage->anchoredPosition.x = Heading(animal) * (CompassImage->sizeDelta.x / 360.0f);
}

}  // namespace bf
