#include "platform/render/Mesh.h"

#include <limits>

namespace bf {

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0));
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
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
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  // Keep the optional channels aligned with the vertices.
  if (!o.colors.empty() || !colors.empty()) colors.resize(vertices.size(), Color::white());
  if (!o.uv.empty() || !uv.empty()) uv.resize(vertices.size(), Vector2(0));
  if (!o.normals.empty() || !normals.empty()) normals.resize(vertices.size(), Vector3(0, 1, 0));
  for (size_t i = 0; i < o.vertices.size(); ++i) {
    vertices.push_back(Vector3(m * Vector4(o.vertices[i], 1.0f)));
    if (!normals.empty() || !o.normals.empty())
      normals.push_back(i < o.normals.size() ? Vec3::Normalized(nm * o.normals[i]) : Vector3(0, 1, 0));
    if (!colors.empty() || !o.colors.empty()) colors.push_back(i < o.colors.size() ? o.colors[i] : Color::white());
    if (!uv.empty() || !o.uv.empty()) uv.push_back(i < o.uv.size() ? o.uv[i] : Vector2(0));
  }
  for (uint32_t t : o.triangles) triangles.push_back(base + t);
  ++version;
}

Vector3 Mesh::boundsMin() const {
  Vector3 r(std::numeric_limits<float>::max());
  for (auto& v : vertices) r = glm::min(r, v);
  return vertices.empty() ? Vector3(0) : r;
}

Vector3 Mesh::boundsMax() const {
  Vector3 r(std::numeric_limits<float>::lowest());
  for (auto& v : vertices) r = glm::max(r, v);
  return vertices.empty() ? Vector3(0) : r;
}

}  // namespace bf
