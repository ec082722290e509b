// Internal to the physics module: the collision world's colliders filed by the cells of the ground
// plane, for box queries and for finding what trigger volumes touch. Not for game code.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/ColliderBody.h"

namespace bf {

inline bool FiniteVec(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every collider in the collision world filed by the cells of the ground plane its box covers, for
// box queries: an animal asks what stands around it every frame, and most of what it meets (trees,
// rocks) never moves, so the grid changes only where a box leaves its cells. Boxes wider than
// kMaxSpan cells (terrains, floors) are kept in one list that every query looks through. Results
// are in collider creation order, whatever the filing history. A cell keeps the moving bodies'
// colliders (Collider::body) in a list of their own, so that a query for obstacles never walks the
// crowd standing in it.
class ColliderGrid {
 public:
  static constexpr float kCell = 4.0f;
  static constexpr int kMaxSpan = 16;

  void Place(Collider* c, ColliderBody& b) {
    btVector3 lo, hi;
    b.object.getCollisionShape()->getAabb(b.object.getWorldTransform(), lo, hi);
    // As the broad phase files it: the contact threshold around the shape's box.
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    b.shapeLo = FromBt(lo);
    b.shapeHi = FromBt(hi);
    b.filed.lo = FromBt(lo - margin);
    b.filed.hi = FromBt(hi + margin);
    if (!FiniteVec(b.filed.lo) || !FiniteVec(b.filed.hi)) {
      Take(c, b);
      return;
    }
    const int x0 = Cell(b.filed.lo.x), x1 = Cell(b.filed.hi.x), z0 = Cell(b.filed.lo.z), z1 = Cell(b.filed.hi.z);
    const bool oversize = x1 - x0 >= kMaxSpan || z1 - z0 >= kMaxSpan;
    if (b.inGrid && oversize == b.oversize && c->body == b.body &&
        (oversize || (x0 == b.cx0 && x1 == b.cx1 && z0 == b.cz0 && z1 == b.cz1)))
      return;
    Take(c, b);
    b.inGrid = true;
    b.oversize = oversize;
    b.body = c->body;
    if (oversize) {
      oversize_.push_back({c, &b, b.body});
      return;
    }
    b.cx0 = x0, b.cx1 = x1, b.cz0 = z0, b.cz1 = z1;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) MakeCell(x, z).List(b.body).push_back({c, &b, b.body});
  }

  void Take(Collider* c, ColliderBody& b) {
    if (!b.inGrid) return;
    b.inGrid = false;
    if (b.oversize) {
      std::erase_if(oversize_, [c](const Filed& f) { return f.c == c; });
      return;
    }
    for (int z = b.cz0; z <= b.cz1; ++z)
      for (int x = b.cx0; x <= b.cx1; ++x) {
        CellLists* cell = CellAt(x, z);
        if (!cell) continue;
        auto& v = cell->List(b.body);
        if (auto at = std::find_if(v.begin(), v.end(), [c](const Filed& f) { return f.c == c; }); at != v.end()) {
          *at = v.back();
          v.pop_back();
        }
      }
  }

  // Appends the colliders whose filed box meets [lo, hi] and that `accept(collider, object)` takes;
  // without `bodies`, none of the moving bodies' colliders.
  template <typename Accept>
  void Query(Vector3 lo, Vector3 hi, Accept&& accept, std::vector<Collider*>& found, bool bodies = true) {
    const size_t first = found.size();
    const uint64_t stamp = ++stamp_;
    auto consider = [&](const Filed& f) {
      if (f.body && !bodies) return;
      ColliderBody& b = *f.b;
      if (b.filed.seen == stamp) return;
      b.filed.seen = stamp;
      if (b.filed.hi.x < lo.x || b.filed.lo.x > hi.x || b.filed.hi.y < lo.y || b.filed.lo.y > hi.y || b.filed.hi.z < lo.z || b.filed.lo.z > hi.z) return;
      if (accept(f.c, &b.object)) found.push_back(f.c);
    };
    const int x0 = Cell(lo.x), x1 = Cell(hi.x), z0 = Cell(lo.z), z1 = Cell(hi.z);
    if (static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > static_cast<int64_t>(usedCells_)) {
      const auto each = [&](const CellLists& cell) {
        for (const Filed& f : cell.obstacles) consider(f);
        if (bodies)
          for (const Filed& f : cell.bodies) consider(f);
      };
      for (const CellLists& cell : near_) each(cell);
      for (auto& [key, cell] : cells_) each(cell);
    } else {
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
          if (const CellLists* cell = CellAt(x, z)) {
            for (const Filed& f : cell->obstacles) consider(f);
            if (bodies)
              for (const Filed& f : cell->bodies) consider(f);
          }
    }
    for (const Filed& f : oversize_) consider(f);
    std::sort(found.begin() + static_cast<std::ptrdiff_t>(first), found.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  }

 private:
  struct Filed {
    Collider* c;
    ColliderBody* b;
    bool body;
  };
  // Emptied lists keep their storage: animals walk in and out of cells all the time.
  struct CellLists {
    std::vector<Filed> obstacles;
    std::vector<Filed> bodies;
    std::vector<Filed>& List(bool body) {
      std::vector<Filed>& v = body ? bodies : obstacles;
      if (v.capacity() == 0) v.reserve(8);  // room for a small crowd at once
      return v;
    }
  };
  static int Cell(float v) { return static_cast<int>(std::clamp(std::floor(v / kCell), -1.0e6f, 1.0e6f)); }
  static uint64_t Key(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  // The cells about the origin (kNear on a side, a map's worth) are kept in an array; others, far
  // out, by key.
  static constexpr int kNear = 128;
  static bool InNear(int x, int z) { return x >= -kNear / 2 && x < kNear / 2 && z >= -kNear / 2 && z < kNear / 2; }
  static size_t NearIndex(int x, int z) {
    return static_cast<size_t>(z + kNear / 2) * kNear + static_cast<size_t>(x + kNear / 2);
  }
  CellLists* CellAt(int x, int z) {
    if (InNear(x, z)) return near_.empty() ? nullptr : &near_[NearIndex(x, z)];
    auto it = cells_.find(Key(x, z));
    return it == cells_.end() ? nullptr : &it->second;
  }
  CellLists& MakeCell(int x, int z) {
    if (InNear(x, z) && near_.empty()) near_.resize(static_cast<size_t>(kNear) * kNear);
    CellLists& cell = InNear(x, z) ? near_[NearIndex(x, z)] : cells_[Key(x, z)];
    if (cell.obstacles.capacity() == 0 && cell.bodies.capacity() == 0) ++usedCells_;
    return cell;
  }
  std::vector<CellLists> near_;
  std::unordered_map<uint64_t, CellLists> cells_;
  size_t usedCells_ = 0;  // cells that have had something in them
  std::vector<Filed> oversize_;
  uint64_t stamp_ = 0;
};

}  // namespace bf
