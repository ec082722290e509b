#include "camera/Compass.h"

#include <cmath>

#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Camera.h"

namespace bf {

float Compass::Heading(GameObject* animal) {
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
  return animal->transform()->eulerAngles().y;
}

void Compass::Start() { manager = GameManager::Instance; }

void Compass::Update() {
  GameObject* animal = manager ? manager->SpawnedCharacterModel.get() : nullptr;
  if (!animal) {
    manager = GameManager::Instance;  // the mission may not have spawned its animal yet
    return;
  }
  if (!CompassImage) return;
  CompassImage->anchoredPosition.x = Heading(animal) * (CompassImage->sizeDelta.x / 360.0f);
}

}  // namespace bf
