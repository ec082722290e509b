// Ground as a height field: a grid of height samples over a rectangle whose corner (lowest x and z)
// is the object's world position. Rotation and scale of the object do not apply. Characters read
// the ground height under them with HeightAt.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace bf {

class TerrainCollider : public Collider {
 public:
  // `heights` holds resolutionX * resolutionZ samples in world units above the object's position,
  // row after row along x (index z * resolutionX + x); `size` is the extent along x and z. A grid
  // smaller than 2 x 2, a count that does not match or a sample that is not finite is refused
  // (false, logged) and the previous data stays.
  bool SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights, Vector2 size);

  int resolutionX() const { return resX_; }
  int resolutionZ() const { return resZ_; }
  Vector2 size() const { return size_; }
  bool hasData() const { return resX_ >= 2 && resZ_ >= 2; }

  // True when (x, z) lies over the grid.
  bool Covers(float x, float z) const;
  // World-space height of the ground at (x, z), over the same triangles that ray casts meet;
  // points beyond the edge read the nearest edge. The object's y when there is no data.
  float HeightAt(float x, float z) const;
  // Height above the object's position at the given point's x and z.
  float SampleHeight(Vector3 worldPosition) const;

 protected:
  ShapeParams Params() const override;
  bool BuildShape(Vector3 worldScale, BuiltShape& out) const override;
  void Placement(Vector3& position, Quaternion& rotation) const override;

 private:
  float Sample(int x, int z) const { return heights_[static_cast<size_t>(z) * resX_ + x]; }
  int resX_ = 0, resZ_ = 0;
  Vector2 size_{0, 0};
  std::vector<float> heights_;
  float minH_ = 0, maxH_ = 0;
  uint32_t revision_ = 0;
};

}  // namespace bf
