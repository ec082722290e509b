// Drifts its object at a constant velocity (clouds, birds, water).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class Movement : public Component {
 public:
  Vector3 movementVector{0, 0, 0};  // world units per second

  void Update() override;
};

}  // namespace bf
