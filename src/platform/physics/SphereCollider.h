// A sphere around `center`, its radius scaled by the largest axis of the object's world scale.
#pragma once

#include "platform/physics/Collider.h"

namespace bf {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  ShapeParams Params() const override;
  bool BuildShape(Vector3 worldScale, BuiltShape& out) const override;
};

}  // namespace bf
