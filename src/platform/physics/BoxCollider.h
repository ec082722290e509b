// A box of full edge lengths `size` around `center`, turned with the object.
#pragma once

#include "platform/physics/Collider.h"

namespace bf {

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};

 protected:
  ShapeParams Params() const override;
  bool BuildShape(Vector3 worldScale, BuiltShape& out) const override;
};

}  // namespace bf
