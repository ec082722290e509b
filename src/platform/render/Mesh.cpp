/*
 * Keeps triangle geometry in memory and builds simple shapes from it. Normals, colours and UVs run
 * parallel to the vertices, and the triangles index them in threes, wound counter-clockwise as
 * seen from the side the normals point to in the shapes built here. The editing methods raise the
 * version, which makes the cached bounds stale; code that writes the arrays directly has to do the
 * same. The shape builders fill a fresh mesh whose bounds were never computed, so they leave the
 * version alone.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <limits>

#include "platform/render/GpuGarbage.h"

namespace bf {

// The GPU handles are left out and stay zero in the copy; if both meshes held the same ones, both
// destructors would release them. The bounds cache also starts afresh and is filled on first use.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      colors(o.colors),
      uv(o.uv),
      triangles(o.triangles),
      version(o.version) {}

// The handles are passed on with the recorded device id, because a GL object name means something
// only to the context that owns it.
Mesh::~Mesh() {
  gpu::Release(gpuDevice, gpu::Kind::VertexArray, gpuVao);
  gpu::Release(gpuDevice, gpu::Kind::Buffer, gpuVbo);
  gpu::Release(gpuDevice, gpu::Kind::Buffer, gpuIbo);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0));
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // The cross product is left unnormalised: its length is twice the triangle's area, so larger
    // triangles weigh more in the sum. Vertices shared between triangles come out smooth, while
    // unshared ones get the flat face normal.
    const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) n = Vec3::Normalized(n);
  ++version;
}

void Mesh::Append(const Mesh& o, const Matrix4x4& m) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  // Normals need the inverse transpose to stay perpendicular under uneven scale: stretching x by 2
  // turns the direction (1, 1, 0) into (0.5, 1, 0) before normalising. The upper 3x3 of m must be
  // invertible.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  // Keep the optional channels aligned with the vertices.
  if (!o.colors.empty() || !colors.empty()) colors.resize(vertices.size(), Color::white());
  if (!o.uv.empty() || !uv.empty()) uv.resize(vertices.size(), Vector2(0));
  if (!o.normals.empty() || !normals.empty()) normals.resize(vertices.size(), Vector3(0, 1, 0));
  for (size_t i = 0; i < o.vertices.size(); ++i) {
    vertices.push_back(Vector3(m * Vector4(o.vertices[i], 1.0f)));
    // Both meshes are tested because the resize above leaves a channel empty when this mesh had no
    // vertices yet. Where o has no normal the default up vector is used as it is, not turned by m.
    if (!normals.empty() || !o.normals.empty())
      normals.push_back(i < o.normals.size() ? Vec3::Normalized(nm * o.normals[i]) : Vector3(0, 1, 0));
    if (!colors.empty() || !o.colors.empty()) colors.push_back(i < o.colors.size() ? o.colors[i] : Color::white());
    if (!uv.empty() || !o.uv.empty()) uv.push_back(i < o.uv.size() ? o.uv[i] : Vector2(0));
  }
  // Indices of o count from its own first vertex: with 4 vertices already here, its 0, 2, 1 become
  // 4, 6, 5.
  for (uint32_t t : o.triangles) triangles.push_back(base + t);
  ++version;
}

void Mesh::UpdateBounds() const {
  // Versions start at 1 and this cache at 0, so the first call always computes.
  if (boundsVersion_ == version) return;
  boundsVersion_ = version;
  if (vertices.empty()) {
    min_ = max_ = Vector3(0);
    return;
  }
  min_ = Vector3(std::numeric_limits<float>::max());
  // This has to be lowest(), since min() of a float is the smallest positive value and would spoil
  // the maximum of all-negative coordinates.
  max_ = Vector3(std::numeric_limits<float>::lowest());
  for (auto& v : vertices) {
    min_ = glm::min(min_, v);
    max_ = glm::max(max_, v);
  }
}

Vector3 Mesh::boundsMin() const {
  UpdateBounds();
  return min_;
}

Vector3 Mesh::boundsMax() const {
  UpdateBounds();
  return max_;
}

namespace Primitives {
namespace {
void Paint(Mesh& m, Color c) { m.colors.assign(m.vertices.size(), c); }
}  // namespace

std::shared_ptr<Mesh> Cube(Vector3 size, Color color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cube";
  const Vector3 h = size * 0.5f;
  // Each face: normal, and two axes spanning it (u x v = normal, so the winding is counter-clockwise).
  struct Face {
    Vector3 n, u, v;
  };
  // Corners are not shared between faces, as each face needs its own normal; that makes 24
  // vertices.
  const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                         {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                         {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  for (const Face& f : faces) {
    const uint32_t base = static_cast<uint32_t>(m->vertices.size());
    const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (Vector2 c : corners) {
      // The sum is a corner of the cube from -1 to 1, scaled per axis by the half size. For size
      // (2, 4, 6) the first corner of the +X face is (1, -1, 1), giving (1, -2, 3).
      m->vertices.push_back((f.n + f.u * c.x + f.v * c.y) * h);
      m->normals.push_back(f.n);
      m->uv.push_back((c + Vector2(1)) * 0.5f);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m->triangles.push_back(base + i);
  }
  Paint(*m, color);
  return m;
}

std::shared_ptr<Mesh> Plane(float size, int divisions, Color color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  const int n = std::clamp(divisions, 1, 512);
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      const float fx = static_cast<float>(x) / n, fz = static_cast<float>(z) / n;
      m->vertices.push_back({(fx - 0.5f) * size, 0, (fz - 0.5f) * size});
      m->normals.push_back(Vec3::up);
      m->uv.push_back({fx, fz});
    }
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // A row holds n + 1 vertices, so c lies one row further along z than a. With 2 divisions
      // there are 9 vertices, and cell (1, 1) uses a = 4, b = 5, c = 7, d = 8.
      const uint32_t a = static_cast<uint32_t>(z * (n + 1) + x), b = a + 1, c = a + static_cast<uint32_t>(n + 1),
                     d = c + 1;
      for (uint32_t i : {a, c, b, b, c, d}) m->triangles.push_back(i);
    }
  Paint(*m, color);
  return m;
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, Color color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  // Rings run from the bottom pole (r = 0) to the top. The last column repeats the first one's
  // positions so that u can reach 1 at the seam instead of jumping back to 0. With 16 segments
  // there are 8 rings and 9 * 17 = 153 vertices.
  const int seg = std::clamp(segments, 3, 256), rings = std::max(2, seg / 2);
  for (int r = 0; r <= rings; ++r) {
    const float phi = Mathf::PI * static_cast<float>(r) / rings;
    for (int s = 0; s <= seg; ++s) {
      const float theta = 2 * Mathf::PI * static_cast<float>(s) / seg;
      const Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
      m->vertices.push_back(n * radius);
      m->normals.push_back(n);
      m->uv.push_back({static_cast<float>(s) / seg, static_cast<float>(r) / rings});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      const uint32_t a = static_cast<uint32_t>(r * (seg + 1) + s), b = a + 1,
                     c = a + static_cast<uint32_t>(seg + 1), d = c + 1;
      for (uint32_t i : {a, c, b, b, c, d}) m->triangles.push_back(i);
    }
  Paint(*m, color);
  return m;
}

std::shared_ptr<Mesh> Quad(Color color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  m->normals.assign(4, Vec3::back);
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->triangles = {0, 2, 1, 0, 3, 2};
  Paint(*m, color);
  return m;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, Color color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  const int seg = std::clamp(segments, 3, 256);
  const float h = height * 0.5f;
  // The side is stored as bottom and top pairs, so step s starts at index 2 * s.
  for (int s = 0; s <= seg; ++s) {
    const float t = 2 * Mathf::PI * static_cast<float>(s) / seg;
    const Vector3 n{std::cos(t), 0, std::sin(t)};
    for (float y : {-h, h}) {
      m->vertices.push_back(n * radius + Vector3(0, y, 0));
      m->normals.push_back(n);
      m->uv.push_back({static_cast<float>(s) / seg, y > 0 ? 1.0f : 0.0f});
    }
  }
  for (int s = 0; s < seg; ++s) {
    const uint32_t a = static_cast<uint32_t>(2 * s);
    for (uint32_t i : {a, a + 1, a + 2, a + 2, a + 1, a + 3}) m->triangles.push_back(i);
  }
  for (float y : {-h, h}) {  // caps
    // The caps repeat the rim positions because their normals point along y, while those of the
    // side point outwards.
    const uint32_t centre = static_cast<uint32_t>(m->vertices.size());
    const Vector3 n = y > 0 ? Vec3::up : Vec3::down;
    m->vertices.push_back({0, y, 0});
    m->normals.push_back(n);
    m->uv.push_back({0.5f, 0.5f});
    for (int s = 0; s <= seg; ++s) {
      const float t = 2 * Mathf::PI * static_cast<float>(s) / seg;
      m->vertices.push_back({std::cos(t) * radius, y, std::sin(t) * radius});
      m->normals.push_back(n);
      m->uv.push_back({0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    for (int s = 0; s < seg; ++s) {
      const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
      // Increasing s turns from +x towards +z, which is clockwise seen from above, so the top cap
      // swaps the two rim indices and the bottom one does not.
      if (y > 0)
        for (uint32_t i : {centre, a + 1, a}) m->triangles.push_back(i);
      else
        for (uint32_t i : {centre, a, a + 1}) m->triangles.push_back(i);
    }
  }
  Paint(*m, color);
  return m;
}

}  // namespace Primitives

}  // namespace bf
