#include "camera/Compass.h"

#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

namespace bf {

void Compass::Start() { manager = GameManager::Instance; }

void Compass::Update() {
  GameObject* animal = manager ? manager->SpawnedCharacterModel.get() : nullptr;
  if (!animal) {
    manager = GameManager::Instance;  // the mission may not have spawned its animal yet
    return;
  }
  if (!CompassImage) return;
  float yaw = animal->transform()->eulerAngles().y;
  CompassImage->anchoredPosition.x = yaw * (CompassImage->sizeDelta.x / 360.0f);
}

}  // namespace bf
