// The minimap: a top-down camera drawn into a corner of the screen that keeps the player's animal
// in its centre. The mission gives it the animal as `playerTarget`.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class Transform;

class MinimapFollow : public Component {
 public:
  Ref<Transform> playerTarget;
  float height = 60;
  bool rotateWithTarget = false;

  void LateUpdate() override;
};

}  // namespace bf
