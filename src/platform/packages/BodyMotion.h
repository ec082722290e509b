// How anything walks the map: moved on the ground plane, then kept out of obstacles (non-trigger
// colliders of the collision world) and other animals, inside the map bounds and on the terrain.
#pragma once

#include "platform/engine/Math.h"

namespace bf {

class Component;
class Transform;

struct BodyMotion {
  // Moves `t` by `delta` (its y is ignored). `bounds` is the walkable rectangle on the ground
  // plane (x and y of the rect are world x and z); a rect without positive size means the terrain's extent
  // (no bounds without a terrain).
  static void Move(Transform* t, Vector3 delta, float radius, const Component* self, const Rect& bounds);
  // The terrain's height under (x, z); false where no terrain covers the point.
  static bool GroundHeight(float x, float z, float& height);
  // `p` moved inside `bounds` shrunk by `margin` on every side (the centre when it is too small).
  static Vector3 ClampToBounds(Vector3 p, const Rect& bounds, float margin);
  static bool HasBounds(const Rect& bounds) { return bounds.width > 0 && bounds.height > 0; }
  // The heading in degrees about the up axis of a ground-plane direction (0 along +z, 90 along +x).
  static float Yaw(Vector3 direction) { return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg; }
  static Vector3 FromYaw(float degrees) {
    float r = degrees * Mathf::Deg2Rad;
    return {std::sin(r), 0, std::cos(r)};
  }
};

}  // namespace bf
