// The companion cub trots after the player's animal (its `target`, which the mission hands it once
// the animal is spawned), keeping beside and a little behind it.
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

  Ref<Transform> target;
  void SetTarget(Transform* t) { target = t; }

  void Update() override;
};

}  // namespace bf
