// Builds low-poly, flat-shaded meshes from simple solids (lofted tubes, boxes, cones, gems): every
// triangle gets its own three vertices so each facet reads as one flat colour.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace bf::art {

// One cross-section of a lofted tube: an ellipse around `centre`, `rx` across (sideways) and
// `ry` across the other axis of the section plane.
struct Ring {
  Vector3 centre;
  float rx = 0.1f, ry = 0.1f;
  Color color = Color::white();
  bool detail = false;  // drawn in its vertex colour only, not in the skin texture
};

class MeshBuilder {
 public:
  // `color` and `detail` apply to the faces added by the calls below until changed.
  void SetColor(Color c) { color_ = c; }
  void SetDetail(bool d) { detail_ = d; }

  void Triangle(Vector3 a, Vector3 b, Vector3 c);
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);  // counter-clockwise seen from outside
  // A triangle wound so that its front faces away from `inside`.
  void TriangleFacingAway(Vector3 a, Vector3 b, Vector3 c, Vector3 inside);

  // A tube through the rings with `sides` facets around; the ends are closed with fans when asked.
  // `side` is the section's sideways axis hint (kept perpendicular to the tube's direction).
  void Loft(const std::vector<Ring>& rings, int sides, bool capStart = true, bool capEnd = true,
            Vector3 side = Vec3::right, float twistDegrees = 0.0f);
  void Box(Vector3 centre, Vector3 size);
  // An ellipsoid with `segments` around and `rings` from pole to pole (poles along Y).
  void Ellipsoid(Vector3 centre, Vector3 radii, int segments = 8, int rings = 5);
  // A cone from a base ellipse at `base` to a point at `tip`.
  void Cone(Vector3 base, Vector3 tip, float radius, int sides = 5, Vector3 side = Vec3::right);
  // A flat, slightly thick leaf between the points (an ear, a fin): two faces and edges.
  void Blade(Vector3 baseA, Vector3 baseB, Vector3 tip, float thickness);
  // An eight-faced gem (eyes, nostrils).
  void Gem(Vector3 centre, float radius);

  int triangleCount() const { return static_cast<int>(positions_.size() / 3); }
  bool empty() const { return positions_.empty(); }
  const std::vector<Vector3>& positions() const { return positions_; }
  const std::vector<bool>& detailFlags() const { return detail3_; }

  // The finished mesh, its vertices moved by -origin, with flat normals. `uvOf` maps each skinned
  // vertex (in builder space) to a texture coordinate; detail faces get `detailUv`.
  template <typename UvFn>
  std::shared_ptr<Mesh> Finish(const char* name, Vector3 origin, UvFn&& uvOf, Vector2 detailUv) const {
    auto m = std::make_shared<Mesh>();
    FillCommon(*m, name, origin);
    m->uv.reserve(positions_.size());
    for (size_t i = 0; i < positions_.size(); ++i)
      m->uv.push_back(detail3_[i / 3] ? detailUv : Vector2(uvOf(positions_[i])));
    return m;
  }

 private:
  void FillCommon(Mesh& m, const char* name, Vector3 origin) const;
  std::vector<Vector3> positions_;
  std::vector<Color> colors_;  // per triangle
  std::vector<bool> detail3_;  // per triangle
  Color color_ = Color::white();
  bool detail_ = false;
};

// Whether a mesh is well-formed: triangle indices in range, every channel as long as the vertices,
// unit normals and finite numbers throughout. Content checks run it over every generated mesh.
bool MeshIsWellFormed(const Mesh& m, std::string* why = nullptr);

}  // namespace bf::art
