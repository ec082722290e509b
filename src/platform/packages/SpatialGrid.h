// A uniform grid over the ground plane (x, z) for neighbour queries among many moving animals.
// Rebuilt from scratch each frame in linear time (counting sort into hashed cells), so a
// neighbour query costs the same however many animals the map holds. Each point is kept with its
// cell in one slot, the slots of a bucket side by side: a query reads memory in a row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Math.h"

namespace bf {

class SpatialGrid {
 public:
  explicit SpatialGrid(float cellSize = 4.0f) : cellSize_(cellSize > 0 ? cellSize : 4.0f) {}

  float cellSize() const { return cellSize_; }
  size_t size() const { return size_; }

  // Points on the ground plane; the query callbacks name them by their index in this span.
  // Points that are not finite are kept out of the grid.
  void Build(std::span<const Vector2> points);

  // The indices of the points kept, in the order the grid holds them (by bucket, and within a
  // bucket by index). Points renumbered in this order and built again are held in index order, and
  // every query meets them in the same order as before.
  std::span<const uint32_t> order() const { return order_; }

  // Calls f(index) for every point within `radius` of `center`, each once.
  template <typename F>
  void Query(Vector2 center, float radius, F&& f) const {
    QueryUntil(center, radius, [&](int i) {
      f(i);
      return false;
    });
  }
  // The same in the same order, stopping after the first call that returns true.
  template <typename F>
  void QueryUntil(Vector2 center, float radius, F&& f) const {
    if (slots_.empty() || !(radius >= 0) || !std::isfinite(center.x) || !std::isfinite(center.y)) return;
    // A radius wider than the whole set is cut to the occupied area.
    int x0 = Cell(center.x - radius), x1 = Cell(center.x + radius);
    int z0 = Cell(center.y - radius), z1 = Cell(center.y + radius);
    x0 = std::max(x0, minCell_.x), x1 = std::min(x1, maxCell_.x);
    z0 = std::max(z0, minCell_.y), z1 = std::min(z1, maxCell_.y);
    const float r2 = radius * radius;
    for (int cz = z0; cz <= z1; ++cz)
      for (int cx = x0; cx <= x1; ++cx) {
        uint32_t b = Bucket(cx, cz);
        for (uint32_t k = start_[b], end = start_[b + 1]; k < end; ++k) {
          const Slot& s = slots_[k];
          // Another cell may share this bucket: it is checked by its own cell coordinates.
          if (s.cx != cx || s.cz != cz) continue;
          const float dx = s.p.x - center.x, dz = s.p.y - center.y;
          if (dx * dx + dz * dz <= r2 && f(static_cast<int>(order_[k]))) return;
        }
      }
  }

 private:
  int Cell(float v) const {
    float c = std::floor(v / cellSize_);
    return static_cast<int>(std::clamp(c, -1.0e9f, 1.0e9f));
  }
  uint32_t Bucket(int cx, int cz) const {
    uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
    return h & mask_;
  }

  struct Slot {
    Vector2 p;
    int32_t cx, cz;
  };

  float cellSize_;
  uint32_t mask_ = 0;
  size_t size_ = 0;
  std::vector<uint32_t> start_;  // bucket b holds slots_[start_[b] .. start_[b + 1])
  std::vector<Slot> slots_;
  std::vector<uint32_t> order_;  // the point in each slot
  std::vector<uint32_t> bucketOf_, fill_;  // scratch of Build, kept to avoid allocating each frame
  std::vector<glm::ivec2> cellOf_;
  glm::ivec2 minCell_{0, 0}, maxCell_{-1, -1};
};

}  // namespace bf
