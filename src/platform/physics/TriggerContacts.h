// Internal to the physics module: which trigger volumes touch what, found from the collider grid.
// Only pairs with a trigger in them matter (nothing else reacts to contact), and triggers are few
// (pickups, zones) against a world of many colliders: each trigger asks the grid what stands in
// its box, and each such pair keeps its own narrow phase (Bullet's collision algorithm and its
// contact manifold) while their boxes meet, as the broad phase's pairs would. Not for game code.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/physics/ColliderGrid.h"

namespace bf {

class TriggerContacts {
 public:
  explicit TriggerContacts(btCollisionDispatcher& dispatcher) : dispatcher_(dispatcher) {}
  ~TriggerContacts() { Clear(); }
  TriggerContacts(const TriggerContacts&) = delete;
  TriggerContacts& operator=(const TriggerContacts&) = delete;

  // A collider entered the collision world (as a trigger or not) or is leaving it: its pairs end.
  void Entered(Collider* c, bool trigger);
  void Leaving(Collider* c);
  void Clear();

  // Calls touching(trigger, other) for every pair whose shapes touch now (within `touch`), the
  // trigger first (of two triggers, the one the narrow phase names first).
  void Find(ColliderGrid& grid, const btDispatcherInfo& info, float touch,
            const std::function<void(Collider*, Collider*)>& touching);

 private:
  struct Pair {
    Collider* a = nullptr;  // a's object is the first one of the narrow phase
    Collider* b = nullptr;
    btCollisionAlgorithm* algorithm = nullptr;
    uint64_t step = 0;  // the last step whose boxes met
  };
  using Key = std::pair<uint64_t, uint64_t>;
  void Free(Pair& p);

  btCollisionDispatcher& dispatcher_;
  std::vector<Collider*> triggers_;  // in the order they entered
  std::map<Key, Pair> pairs_;
  std::vector<Collider*> found_;  // scratch of Find
  btManifoldArray manifolds_;
  uint64_t step_ = 0;
};

}  // namespace bf
