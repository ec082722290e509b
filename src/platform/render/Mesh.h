// A mesh: triangles with positions, normals, vertex colours and UVs, in memory. The renderer
// uploads it when first drawn and again after `version` changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace bf {

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;   // empty: computed flat by RecalculateNormals
  std::vector<Color> colors;      // empty: white
  std::vector<Vector2> uv;        // empty: zero
  std::vector<uint32_t> triangles;

  void RecalculateNormals();
  // Appends another mesh transformed by `m` (used to batch static scenery and build models).
  void Append(const Mesh& other, const Matrix4x4& m = Matrix4x4(1.0f));
  void MarkChanged() { ++version; }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  // Axis-aligned bounds in mesh space.
  Vector3 boundsMin() const;
  Vector3 boundsMax() const;

  uint64_t version = 1;
  mutable unsigned gpuVao = 0, gpuVbo = 0, gpuIbo = 0;
  mutable uint64_t gpuVersion = 0;
};

}  // namespace bf
