// Internal to the physics module: the Bullet objects behind a collider. Not for game code.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace bf {

inline btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}

// A ray or sweep made safe for Bullet: finite, unit direction, length cut to the query limit.
struct RaySpan {
  Vector3 from{0}, to{0}, direction{0};
  float length = 0;
};
bool PrepareRay(Vector3 origin, Vector3 direction, float maxDistance, RaySpan& out);

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::vector<float> heights;  // the samples a height field reads; Bullet keeps only a pointer
};

struct ColliderBody {
  btCollisionObject object;
  // Its place in the world's collider grid (see ColliderGrid): the box it was filed with, and the
  // last query that met it (so one filed in several cells is reported once). Side by side, since a
  // query reads them for every collider in the cells it looks through.
  struct alignas(32) Filed {
    Vector3 lo{0}, hi{0};
    uint64_t seen = 0;
  } filed;
  BuiltShape built;
  Collider::ShapeParams params{};
  Vector3 scale{0, 0, 0};
  Matrix4x4 placed{0.0f};  // the world matrix the object was last placed with
  uint32_t layoutChanges = 0;  // its transform's count of layout changes then
  bool trigger = false;
  bool inWorld = false;
  bool fresh = true;  // never synced yet
  // The cells it is filed in; `oversize` ones are kept in one list instead.
  Vector3 shapeLo{0}, shapeHi{0};  // the shape's own box as last placed (what bounds() answers)
  int cx0 = 0, cz0 = 0, cx1 = -1, cz1 = -1;
  bool inGrid = false, oversize = false;
  bool body = false;  // filed as a moving body's collider (Collider::body)
};

}  // namespace bf
