/*
 * Gathers solids as a flat list of triangle corners and turns that list into a flat-shaded mesh.
 * The shapes reach Triangle directly or through Quad and TriangleFacingAway, and Triangle is the
 * one place that appends, so the arrays stay in step: triangle t owns positions 3t to 3t+2, one
 * colour and one detail flag. FillCommon depends on that layout and on Triangle's area test.
 * MeshIsWellFormed stands apart and checks a finished mesh of any origin.
 */
#include "content/art/MeshBuilder.h"

#include <cmath>
#include <string>

namespace bf::art {

namespace {
// Takes from hint the part that lies along t, which must be a unit vector. A hint nearly parallel
// to t leaves almost nothing to normalize, so up stands in, or forward once t is within about 26
// degrees of vertical, where up would fail in the same way.
Vector3 Perpendicular(Vector3 hint, Vector3 t) {
  Vector3 s = hint - t * glm::dot(hint, t);
  if (glm::length(s) < 1e-4f) {
    const Vector3 alt = std::abs(t.y) < 0.9f ? Vec3::up : Vec3::forward;
    s = alt - t * glm::dot(alt, t);
  }
  return glm::normalize(s);
}
}  // namespace

// The cross product's length is twice the area. Because slivers are dropped here, a call may add
// nothing, and the shapes below can collapse edges on purpose without special cases.
void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c) {
  // Slivers would give no usable facet normal; they are invisible anyway.
  if (glm::length(glm::cross(b - a, c - a)) < 1e-9f) return;
  positions_.insert(positions_.end(), {a, b, c});
  colors_.push_back(color_);
  detail3_.push_back(detail_);
}

// Split along the diagonal a-c. When two neighbouring corners coincide, one half has no area and
// is dropped, which leaves a single triangle.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void MeshBuilder::Loft(const std::vector<Ring>& rings, int sides, bool capStart, bool capEnd, Vector3 side,
                       float twistDegrees) {
  if (rings.size() < 2 || sides < 3) return;
  const size_t n = rings.size();
  std::vector<std::vector<Vector3>> pts(n);
  std::vector<Vector3> tangents(n);
  for (size_t i = 0; i < n; ++i) {
    // The direction at a ring runs from the ring before it to the ring after it, which mitres the
    // bends; the first and last rings use their one neighbour.
    const Vector3 a = rings[i == 0 ? 0 : i - 1].centre, b = rings[i + 1 < n ? i + 1 : n - 1].centre;
    tangents[i] = Vec3::Normalized(b - a);
    // A usable direction has length one, so a length under one half means the neighbouring centres
    // gave none.
    if (glm::length(tangents[i]) < 0.5f) tangents[i] = Vec3::forward;
    const Vector3 s = Perpendicular(side, tangents[i]);
    const Vector3 w = glm::cross(tangents[i], s);
    for (int k = 0; k < sides; ++k) {
      // With four sides and no twist the corners sit on the section's axes, at 0, 90, 180 and 270
      // degrees, which makes a diamond; a twist of 45 degrees turns it into an upright rectangle.
      const float th = (2 * Mathf::PI * k) / sides + twistDegrees * Mathf::Deg2Rad;
      pts[i].push_back(rings[i].centre + s * (rings[i].rx * std::cos(th)) + w * (rings[i].ry * std::sin(th)));
    }
  }
  // The ring colours below overwrite the builder's current settings, which the caller expects to
  // find unchanged afterwards.
  const Color keep = color_;
  const bool keepDetail = detail_;
  // Adds the normals of both halves, so the test still works when one half has collapsed, and
  // compares the sum with the direction from the tube's axis to the middle of the quad. A quad
  // that faces inwards is added in reverse order.
  auto outward = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 axisPoint) {
    const Vector3 nrm = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    if (glm::dot(nrm, (a + b + c + d) * 0.25f - axisPoint) < 0) {
      Quad(a, d, c, b);
    } else {
      Quad(a, b, c, d);
    }
  };
  // Each band takes the colour and detail flag of its first ring, so those of the last ring show
  // only on the end cap.
  for (size_t i = 0; i + 1 < n; ++i) {
    color_ = rings[i].color;
    detail_ = rings[i].detail;
    const Vector3 axis = (rings[i].centre + rings[i + 1].centre) * 0.5f;
    for (int k = 0; k < sides; ++k) {
      const int k2 = (k + 1) % sides;
      outward(pts[i][k], pts[i][k2], pts[i + 1][k2], pts[i + 1][k], axis);
    }
  }
  auto cap = [&](size_t i, Vector3 outDir) {
    color_ = rings[i].color;
    detail_ = rings[i].detail;
    const Vector3 c = rings[i].centre;
    for (int k = 0; k < sides; ++k) {
      const Vector3 a = pts[i][k], b = pts[i][(k + 1) % sides];
      if (glm::dot(glm::cross(a - c, b - c), outDir) >= 0) {
        Triangle(c, a, b);
      } else {
        Triangle(c, b, a);
      }
    }
  };
  if (capStart) cap(0, -tangents[0]);
  if (capEnd) cap(n - 1, tangents[n - 1]);
  color_ = keep;
  detail_ = keepDetail;
}

void MeshBuilder::Box(Vector3 c, Vector3 size) {
  const Vector3 h = size * 0.5f;
  Vector3 p[8];
  for (int i = 0; i < 8; ++i)
    p[i] = c + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  // Bit 0 of a corner's number picks the x side, bit 1 the y side and bit 2 the z side: 0, 2, 3, 1
  // are the corners with bit 2 clear, the -z face. Corners must run around the face, but the
  // direction is free, since the winding is settled below.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                           {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
  for (const auto& f : faces) {
    TriangleFacingAway(p[f[0]], p[f[1]], p[f[2]], c);
    TriangleFacingAway(p[f[0]], p[f[2]], p[f[3]], c);
  }
}

void MeshBuilder::Ellipsoid(Vector3 c, Vector3 r, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  auto at = [&](int ring, int seg) {
    // Ring 0 is the +Y pole, where all segments share one point, so the first triangle of each
    // quad there is dropped.
    const float phi = Mathf::PI * ring / rings, th = 2 * Mathf::PI * seg / segments;
    return c + Vector3(std::sin(phi) * std::cos(th) * r.x, std::cos(phi) * r.y,
                       std::sin(phi) * std::sin(th) * r.z);
  };
  for (int i = 0; i < rings; ++i)
    for (int s = 0; s < segments; ++s) {
      const Vector3 a = at(i, s), b = at(i, s + 1), cc = at(i + 1, s + 1), d = at(i + 1, s);
      TriangleFacingAway(a, b, cc, c);
      TriangleFacingAway(a, cc, d, c);
    }
}

// The tip ring has no radius, so each side quad shrinks to one triangle and the tip needs no cap:
// five sides give five side and five base triangles.
void MeshBuilder::Cone(Vector3 base, Vector3 tip, float radius, int sides, Vector3 side) {
  Loft({{base, radius, radius, color_, detail_}, {tip, 0.0f, 0.0f, color_, detail_}}, sides, true, false,
       side);
}

// Swaps b and c when the normal points towards the inside point. That point must lie off the
// triangle's plane, as the centre of a convex solid does; on the plane the given order stays.
void MeshBuilder::TriangleFacingAway(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
  if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0) {
    Triangle(a, c, b);
  } else {
    Triangle(a, b, c);
  }
}

// The base is split into a front and a back edge half the thickness either side, while both faces
// share the tip, so the leaf thins to nothing there.
void MeshBuilder::Blade(Vector3 a, Vector3 b, Vector3 tip, float thickness) {
  const Vector3 n = Vec3::Normalized(glm::cross(b - a, tip - a)) * (thickness * 0.5f);
  const Vector3 af = a + n, bf = b + n, ab = a - n, bb = b - n;
  const Vector3 in = (a + b + tip) / 3.0f;
  TriangleFacingAway(af, bf, tip, in);
  TriangleFacingAway(ab, bb, tip, in);
  TriangleFacingAway(ab, af, tip, in);
  TriangleFacingAway(bf, bb, tip, in);
  TriangleFacingAway(ab, bb, bf, in);
  TriangleFacingAway(ab, bf, af, in);
}

void MeshBuilder::Gem(Vector3 c, float r) {
  const Vector3 ax[3] = {{r, 0, 0}, {0, r, 0}, {0, 0, r}};
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2)
      for (int sz = -1; sz <= 1; sz += 2)
        TriangleFacingAway(c + ax[0] * float(sx), c + ax[1] * float(sy), c + ax[2] * float(sz), c);
}

// Vertices are not shared, so every index equals its vertex number, and Finish can append texture
// coordinates in the same order. Normals come from the unmoved positions, as a shift does not
// change them.
void MeshBuilder::FillCommon(Mesh& m, const char* name, Vector3 origin) const {
  m.name = name;
  m.vertices.reserve(positions_.size());
  m.normals.reserve(positions_.size());
  m.colors.reserve(positions_.size());
  m.triangles.reserve(positions_.size());
  for (size_t t = 0; t * 3 < positions_.size(); ++t) {
    const Vector3 a = positions_[t * 3], b = positions_[t * 3 + 1], c = positions_[t * 3 + 2];
    const Vector3 nrm = glm::normalize(glm::cross(b - a, c - a));
    for (int k = 0; k < 3; ++k) {
      m.vertices.push_back(positions_[t * 3 + k] - origin);
      m.normals.push_back(nrm);
      m.colors.push_back(colors_[t]);
      m.triangles.push_back(static_cast<uint32_t>(t * 3 + k));
    }
  }
}

// An empty normal, colour or uv channel passes; a filled one must match the vertex count. The
// reason is written only on failure, and only when asked for.
bool MeshIsWellFormed(const Mesh& m, std::string* why) {
  auto fail = [&](std::string w) {
    if (why) *why = std::move(w);
    return false;
  };
  const size_t n = m.vertices.size();
  if (m.triangles.size() % 3 != 0) return fail(m.name + ": index count is not a multiple of 3");
  for (uint32_t i : m.triangles)
    if (i >= n) return fail(m.name + ": index " + std::to_string(i) + " out of range");
  if (!m.normals.empty() && m.normals.size() != n) return fail(m.name + ": normal count differs");
  if (!m.colors.empty() && m.colors.size() != n) return fail(m.name + ": colour count differs");
  if (!m.uv.empty() && m.uv.size() != n) return fail(m.name + ": uv count differs");
  auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  for (const Vector3& v : m.vertices)
    if (!finite(v)) return fail(m.name + ": non-finite vertex");
  for (const Vector3& v : m.normals)
    if (!finite(v) || std::abs(glm::length(v) - 1.0f) > 1e-3f)
      return fail(m.name + ": normal not unit length");
  for (const Vector2& v : m.uv)
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return fail(m.name + ": non-finite uv");
  return true;
}

}  // namespace bf::art
