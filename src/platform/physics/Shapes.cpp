// Shape building of the primitive colliders.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ColliderBody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace bf {

namespace {
bool Finite(float v) {
  return std::isfinite(v);
}
// NaN, infinity, zero and negative values all fail, so one call covers a radius or an extent.
bool Positive(float v) {
  return Finite(v) && v > 0;
}
float MaxAbs(Vector3 s) {
  return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}
}  // namespace

// Returns false before touching `out`, so callers may read the span only after a true result. An
// infinite `maxDistance` is accepted and cut to Physics::MaxQueryDistance. Direction (0, 0, 2)
// with distance 5 gives unit direction (0, 0, 1) and an end point 5 units from the origin, not 10.
bool PrepareRay(Vector3 origin, Vector3 direction, float maxDistance, RaySpan& out) {
  if (!Finite(origin.x) || !Finite(origin.y) || !Finite(origin.z)) return false;
  if (!Finite(direction.x) || !Finite(direction.y) || !Finite(direction.z)) return false;
  const float len = glm::length(direction);
  // Written as a negated comparison so that a NaN length is refused too; the limit also keeps the
  // division below away from zero.
  if (!(len > 1e-12f) || std::isnan(maxDistance) || maxDistance <= 0) return false;
  out.direction = direction / len;
  out.length = std::min(maxDistance, Physics::MaxQueryDistance);
  out.from = origin;
  out.to = origin + out.direction * out.length;
  return true;
}

// --- Sphere ---

Collider::ShapeParams SphereCollider::Params() const {
  return {radius, center.x, center.y, center.z};
}

// A sphere cannot be stretched, so the largest absolute scale wins: radius 0.5 under scale (1, -3,
// 2) becomes 1.5.
bool SphereCollider::BuildShape(Vector3 s, BuiltShape& out) const {
  const float r = radius * MaxAbs(s);
  if (!Positive(r)) return false;
  out.shape = std::make_unique<btSphereShape>(r);
  return true;
}

// --- Capsule ---

Collider::ShapeParams CapsuleCollider::Params() const {
  return {radius, height, static_cast<float>(direction), center.x, center.y, center.z};
}

// `height` runs from tip to tip, while Bullet wants only the length between the cap centres.
// Radius 0.5 and height 2 along y under scale (2, 3, 1) give r = 1, h = 6 and a cylinder of 4.
bool CapsuleCollider::BuildShape(Vector3 s, BuiltShape& out) const {
  const int axis = direction >= 0 && direction <= 2 ? direction : 1;  // an unknown axis reads as up
  const Vector3 a(std::abs(s.x), std::abs(s.y), std::abs(s.z));
  const float radial = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
  const float r = radius * radial;
  const float h = height * a[axis];
  if (!Positive(r) || !Finite(h)) return false;
  // A height below two radii leaves no cylinder, and the capsule becomes a sphere of radius r.
  const float cylinder = std::max(h - 2 * r, 0.0f);
  if (axis == 0) {
    out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  } else if (axis == 1) {
    out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  } else {
    out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  }
  return true;
}

// --- Box ---

Collider::ShapeParams BoxCollider::Params() const {
  return {size.x, size.y, size.z, center.x, center.y, center.z};
}

bool BoxCollider::BuildShape(Vector3 s, BuiltShape& out) const {
  Vector3 half = glm::abs(size * s) * 0.5f;
  // The halves are absolute values, so the sum is zero only when all three sides are; a box with
  // one or two flat sides passes.
  if (!Finite(half.x) || !Finite(half.y) || !Finite(half.z) || (half.x + half.y + half.z) <= 0) return false;
  half = glm::max(half, Vector3(1e-4f));  // a flat box stays a thin plate
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps the margin inside the box; it may not exceed the thinnest side.
  box->setMargin(std::min(box->getMargin(), std::min({half.x, half.y, half.z})));
  out.shape = std::move(box);
  return true;
}

// --- Terrain ---

bool TerrainCollider::SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights,
                                 Vector2 extent) {
  constexpr int kMaxSide = 8193;
  auto refuse = [&](const char* why) {
    Debug::LogError(fmt::format("TerrainCollider on {}: height data refused: {}",
                                gameObject() ? gameObject()->name() : std::string("?"), why));
    return false;
  };
  // The lower limit also guarantees a cell in each direction, which the divisions by resolution -
  // 1 and the cell lookup in HeightAt depend on.
  if (resolutionX < 2 || resolutionZ < 2 || resolutionX > kMaxSide || resolutionZ > kMaxSide)
    return refuse("each side needs 2 to 8193 samples");
  if (heights.size() != static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionZ))
    return refuse("sample count does not match the resolution");
  if (!Positive(extent.x) || !Positive(extent.y)) return refuse("size must be positive");
  float lo = heights[0], hi = heights[0];
  for (float h : heights) {
    if (!Finite(h)) return refuse("a sample is not finite");
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  // Members change only after every check has passed, so a refusal leaves the earlier grid whole.
  resX_ = resolutionX;
  resZ_ = resolutionZ;
  size_ = extent;
  heights_ = std::move(heights);
  minH_ = lo;
  maxH_ = hi;
  ++revision_;
  return true;
}

// The samples are represented by `revision_`, which makes the parameters differ after new heights
// of the same resolution and extent.
Collider::ShapeParams TerrainCollider::Params() const {
  return {static_cast<float>(resX_), static_cast<float>(resZ_), size_.x, size_.y,
          static_cast<float>(revision_)};
}

bool TerrainCollider::BuildShape(Vector3 /*worldScale*/, BuiltShape& out) const {
  if (!hasData()) return false;
  // Bullet's height field keeps a pointer to the samples instead of copying them. The copy in
  // `out` must live as long as the shape, and lets SetHeights replace `heights_` meanwhile.
  out.heights = heights_;
  auto field =
      std::make_unique<btHeightfieldTerrainShape>(resX_, resZ_, out.heights.data(), minH_, maxH_, 1, false);
  // n samples span n - 1 cells: 5 samples over 8 units lie 2 apart. Heights are already in world
  // units, so y stays at 1.
  field->setLocalScaling(
      btVector3(size_.x / static_cast<float>(resX_ - 1), 1.0f, size_.y / static_cast<float>(resZ_ - 1)));
  field->buildAccelerator();
  out.shape = std::move(field);
  return true;
}

// With heights from 2 to 10 the body sits 6 above the object's position.
void TerrainCollider::Placement(Vector3& position, Quaternion& rotation) const {
  // Bullet centres a height field on its bounding box.
  position = transform()->position() + Vector3(size_.x * 0.5f, (minH_ + maxH_) * 0.5f, size_.y * 0.5f);
  rotation = Quat::identity;
}

bool TerrainCollider::Covers(float x, float z) const {
  if (!hasData()) return false;
  const Vector3 p = transform()->position();
  return x >= p.x && z >= p.z && x <= p.x + size_.x && z <= p.z + size_.y;
}

float TerrainCollider::HeightAt(float x, float z) const {
  const Vector3 p = transform()->position();
  if (!hasData() || !Finite(x) || !Finite(z)) return p.y;
  const float u =
      Mathf::Clamp((x - p.x) / size_.x * static_cast<float>(resX_ - 1), 0.0f, static_cast<float>(resX_ - 1));
  const float v =
      Mathf::Clamp((z - p.z) / size_.y * static_cast<float>(resZ_ - 1), 0.0f, static_cast<float>(resZ_ - 1));
  // On the far edge u equals resX_ - 1, so the last cell is used with fu = 1 and Sample(i + 1, j)
  // stays inside the grid.
  const int i = std::min(static_cast<int>(u), resX_ - 2);
  const int j = std::min(static_cast<int>(v), resZ_ - 2);
  const float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
  // With corners h00 = 0, h10 = 4, h01 = 2, h11 = 10 and fu = fv = 0.75, the second triangle
  // applies: 10 + 0.25 * -8 + 0.25 * -6 = 6.5.
  const float h00 = Sample(i, j), h10 = Sample(i + 1, j), h01 = Sample(i, j + 1), h11 = Sample(i + 1, j + 1);
  // Each cell is split along the diagonal from (i+1, j) to (i, j+1), as Bullet triangulates it.
  const float h = fu + fv <= 1.0f ? h00 + fu * (h10 - h00) + fv * (h01 - h00)
                                  : h11 + (1 - fu) * (h01 - h11) + (1 - fv) * (h10 - h11);
  return p.y + h;
}

// Takes off the object's y that HeightAt adds, so the result is 0 when there is no data.
float TerrainCollider::SampleHeight(Vector3 worldPosition) const {
  return HeightAt(worldPosition.x, worldPosition.z) - transform()->position().y;
}

}  // namespace bf
