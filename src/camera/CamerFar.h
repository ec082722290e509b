// Pins its camera's far clipping distance to 250 units.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class Camera;

class CamerFar : public Component {
 public:
  Ref<Camera> cam;

  void Start() override;
  void Update() override;
};

}  // namespace bf
