// Something the player's animal carries to the den on a carry level: it lies on the ground until
// the animal (tagged "Player") steps onto it, rides in the animal's mouth from then on, and is put
// down at the den once the animal is within `denRadius` of it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace bf {

class Transform;

class CarryItem : public Component {
 public:
  Ref<Transform> den;
  float denRadius = 3.0f;
  float dropDistance = 2.5f;  // from the den's centre
  Vector3 mouth{0, 0.55f, 0.95f};  // where it rides, in the carrier's frame

  void OnTriggerEnter(Collider* other) override;
  void Update() override;

  bool carried() const { return static_cast<bool>(carrier_); }
  bool delivered() const { return delivered_; }

 private:
  Ref<Transform> carrier_;
  bool delivered_ = false;
};

}  // namespace bf
