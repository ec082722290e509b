// Turns a camera pivot while the secondary or middle pointer button is held, and moves the main
// camera nearer or farther with the scroll wheel, within fixed limits.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class CameraRotation : public Component {
 public:
  Vector3 v3{0, 0, 0};      // pivot's local Euler angles, degrees
  Vector3 p3{0, 0, -6};     // main camera's local position; only z changes
  float cameraZoon = 10;
  float speed = 100;
  bool zoom = true;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace bf
