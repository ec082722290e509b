// A mesh: triangles with positions, normals, vertex colours and UVs, in memory. The renderer
// uploads it when first drawn and again after `version` changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace bf {

class Mesh {
 public:
  Mesh() = default;
  // A copy is a new CPU mesh; it gets its own GPU buffers when drawn.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh();

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;   // empty: computed flat by RecalculateNormals
  std::vector<Color> colors;      // empty: white
  std::vector<Vector2> uv;        // empty: zero
  std::vector<uint32_t> triangles;

  void RecalculateNormals();
  // Appends another mesh transformed by `m` (used to batch static scenery and build models).
  void Append(const Mesh& other, const Matrix4x4& m = Matrix4x4(1.0f));
  // Call after editing the arrays in place: the GPU copy and the cached bounds are refreshed.
  void MarkChanged() { ++version; }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  // Axis-aligned bounds in mesh space (cached per version).
  Vector3 boundsMin() const;
  Vector3 boundsMax() const;

  uint64_t version = 1;
  mutable unsigned gpuVao = 0, gpuVbo = 0, gpuIbo = 0;
  mutable uint64_t gpuVersion = 0;
  mutable uint64_t gpuDevice = 0;
  mutable int gpuIndexCount = 0;  // indices actually uploaded (out-of-range triangles dropped)

 private:
  void UpdateBounds() const;
  mutable Vector3 min_{0}, max_{0};
  mutable uint64_t boundsVersion_ = 0;
};

// Simple shapes, centred on the origin, with normals and UVs: what scene builders make scenery from.
namespace Primitives {
std::shared_ptr<Mesh> Cube(Vector3 size = Vec3::one, Color color = Color::white());
// A flat square in the XZ plane facing up, split into `divisions` squared cells.
std::shared_ptr<Mesh> Plane(float size = 10.0f, int divisions = 1, Color color = Color::white());
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, Color color = Color::white());
// A unit quad in the XY plane facing -Z (towards a camera looking down +Z).
std::shared_ptr<Mesh> Quad(Color color = Color::white());
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16,
                               Color color = Color::white());
}  // namespace Primitives

}  // namespace bf
