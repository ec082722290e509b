/*
 * Sorts points into hashed buckets by counting them, summing the counts into start offsets, then
 * placing each point in index order, which keeps every bucket sorted by index.
 */
#include "platform/packages/SpatialGrid.h"

namespace bf {

void SpatialGrid::Build(std::span<const Vector2> points) {
  const size_t n = points.size();
  size_ = n;
  // Kept a power of two so that the mask picks a bucket; 100 points give 256.
  uint32_t buckets = 16;
  while (buckets < 2 * n) buckets <<= 1;
  mask_ = buckets - 1;
  cellOf_.resize(n);
  start_.assign(buckets + 1, 0);
  minCell_ = {1 << 30, 1 << 30};
  maxCell_ = {-(1 << 30), -(1 << 30)};
  constexpr uint32_t kOut = UINT32_MAX;
  bucketOf_.assign(n, kOut);
  auto& bucketOf = bucketOf_;
  for (size_t i = 0; i < n; ++i) {
    Vector2 p = points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    glm::ivec2 c{Cell(p.x), Cell(p.y)};
    cellOf_[i] = c;
    minCell_ = glm::min(minCell_, c);
    maxCell_ = glm::max(maxCell_, c);
    bucketOf[i] = Bucket(c.x, c.y);
    // Counted one place ahead, so the running sum leaves each bucket's start at its own index.
    start_[bucketOf[i] + 1]++;
  }
  for (uint32_t b = 0; b < buckets; ++b) start_[b + 1] += start_[b];
  slots_.resize(start_[buckets]);
  order_.resize(start_[buckets]);
  // These cursors advance while placing; start_ must keep the offsets that queries read.
  fill_.assign(start_.begin(), start_.end() - 1);
  auto& fill = fill_;
  for (size_t i = 0; i < n; ++i)
    if (bucketOf[i] != kOut) {
      const uint32_t k = fill[bucketOf[i]]++;
      slots_[k] = {points[i], cellOf_[i].x, cellOf_[i].y};
      order_[k] = static_cast<uint32_t>(i);
    }
}

}  // namespace bf
