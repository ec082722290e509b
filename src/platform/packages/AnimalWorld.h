// The animals moving about the current engine's world (the player's animal and the creatures):
// who is where, for neighbour queries, herd queries and attack targets. Each engine owns its set
// (a subsystem, made when the first animal asks for it); a spatial grid over the positions is
// rebuilt once per frame on first use, so a query in frame N sees the positions as they were when
// that frame's first query ran. The grid's copy of the bodies is packed in the grid's own order,
// so that the neighbours a query meets lie side by side in memory.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/packages/Damageable.h"
#include "platform/packages/SpatialGrid.h"

namespace bf {

enum class BodyKind { Player, Creature };

struct BodyInfo {
  Component* owner = nullptr;
  Damageable* damageable = nullptr;
  BodyKind kind = BodyKind::Creature;
  int group = 0;  // animals of one group (species) herd and defend together
  float radius = 0.5f;
  Vector3 position{0, 0, 0};  // as of the grid's last rebuild
};

class AnimalWorld : public Subsystem {
 public:
  // The set of the current engine, made on first use.
  static AnimalWorld& Current();

  void Add(Component* owner, Damageable* damageable, BodyKind kind, int group, float radius);
  void Remove(Component* owner);
  void SetRadius(Component* owner, float radius);
  void SetGroup(Component* owner, int group);

  // The live player's animal, or null.
  Component* Player();
  // The live player's animal nearest to `p` (ground distance), or null; with several players
  // (split tests, showrooms) each creature reacts to the one beside it.
  const BodyInfo* NearestPlayer(Vector3 p);
  Damageable* PlayerDamageable();

  // Calls f(const BodyInfo&) for every live body within `radius` of `p` (ground distance), other
  // than `self`.
  template <typename F>
  void ForEachNear(Vector3 p, float radius, const Component* self, F&& f) {
    Refresh();
    grid_.Query(Vector2(p.x, p.z), radius, [&](int i) {
      const BodyInfo& b = snapshot_[static_cast<size_t>(i)];
      if (b.owner != self) f(b);
    });
  }

  // The same, stopping after the first call that returns true.
  template <typename F>
  void ForEachNearUntil(Vector3 p, float radius, const Component* self, F&& f) {
    Refresh();
    grid_.QueryUntil(Vector2(p.x, p.z), radius, [&](int i) {
      const BodyInfo& b = snapshot_[static_cast<size_t>(i)];
      return b.owner != self && f(b);
    });
  }

  // Calls f(const BodyInfo&) for every live body, in the order they joined.
  template <typename F>
  void ForEach(F&& f) {
    for (const Entry& e : entries_)
      if (e.ref.alive()) f(e.info);
  }

  size_t count() const { return entries_.size(); }
  // The widest body, as of the last rebuild (push-out queries reach this far beyond their own radius).
  float maxRadius() {
    Refresh();
    return maxRadius_;
  }

 private:
  struct Entry {
    BodyInfo info;
    RefBase ref;
    const Transform* transform;  // the owner's, kept for its life
  };
  void Refresh();

  std::vector<Entry> entries_;
  // The live bodies as the grid holds them, in its order. A body leaves the set when it is disabled,
  // so before it is destroyed, and the next query rebuilds the copy: it never names a dead body.
  std::vector<BodyInfo> snapshot_;
  std::vector<Vector3> positions_;  // scratch of Refresh
  std::vector<Vector2> points_, ordered_;
  SpatialGrid grid_{4.0f};
  long long builtFrame_ = -1;
  bool dirty_ = true;
  float maxRadius_ = 0;
  std::vector<size_t> players_;  // places of the players' animals in entries_
  bool playersDirty_ = true;
};

}  // namespace bf
