// The companion cub trots after the player's animal, keeping beside and a little behind it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class Transform;

class CubFollow : public Component {
 public:
  Vector3 offset{-1.6f, 0, -1.8f};  // in the animal's own frame
  float speed = 6;
  float radius = 0.35f;
  Rect walkArea{};

  void Update() override;

 private:
  Ref<Transform> target_;
};

}  // namespace bf
