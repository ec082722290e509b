/*
 * Moves the camera above its target after the frame's updates, and holds still without one.
 */
#include "gameplay/MinimapFollow.h"

#include "platform/engine/Transform.h"

namespace bf {

void MinimapFollow::LateUpdate() {
  Transform* target = playerTarget.get();
  if (!target) return;
  Vector3 p = target->position();
  transform()->SetPosition({p.x, p.y + height, p.z});
  float yaw = rotateWithTarget ? target->eulerAngles().y : 0.0f;
  // Pitch 90 looks straight down; yaw 0 keeps the map's orientation fixed.
  transform()->SetEulerAngles({90, yaw, 0});
}

}  // namespace bf
