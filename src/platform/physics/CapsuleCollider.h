// A capsule around `center` along one local axis (0 x, 1 y, 2 z); `height` is the full length,
// caps included, and never less than the diameter.
#pragma once

#include "platform/physics/Collider.h"

namespace bf {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

 protected:
  ShapeParams Params() const override;
  bool BuildShape(Vector3 worldScale, BuiltShape& out) const override;
};

}  // namespace bf
