// A half-line in world space: what ray casts take and what a camera makes from a screen point.
#pragma once

#include "platform/engine/Math.h"

namespace bf {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit length, or zero when made from a zero vector

  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(Vec3::Normalized(d)) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace bf
