/*
 * Finds which triggers touch what by asking the collider grid for the colliders in a trigger's box
 * and running Bullet's narrow phase on the pairs that come back. Find stamps the pairs it meets
 * with the number of the current step and then drops those with an older stamp, so contact data
 * lasts as long as the boxes keep meeting. The lists hold plain pointers that Find follows, so a
 * collider has to go through Leaving before it is destroyed.
 */
#include "platform/physics/TriggerContacts.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace bf {

void TriggerContacts::Entered(Collider* c, bool trigger) {
  // Ending the old pairs first lets a collider enter again, or change between trigger and solid,
  // without being listed twice.
  Leaving(c);
  if (trigger) triggers_.push_back(c);
}

void TriggerContacts::Leaving(Collider* c) {
  std::erase(triggers_, c);
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.a == c || it->second.b == c) {
      Free(it->second);
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
}

void TriggerContacts::Clear() {
  for (auto& [key, p] : pairs_) Free(p);
  pairs_.clear();
  triggers_.clear();
}

// The dispatcher owns the memory, so the destructor is called by hand before the block goes back
// to it. Clearing the pointer makes a second call do nothing.
void TriggerContacts::Free(Pair& p) {
  if (!p.algorithm) return;
  p.algorithm->~btCollisionAlgorithm();
  dispatcher_.freeCollisionAlgorithm(p.algorithm);
  p.algorithm = nullptr;
}

void TriggerContacts::Find(ColliderGrid& grid, const btDispatcherInfo& info, float touch,
                           const std::function<void(Collider*, Collider*)>& touching) {
  const uint64_t step = ++step_;
  for (Collider* t : triggers_) {
    ColliderBody& tb = *t->body_;
    if (!tb.inGrid) continue;
    found_.clear();
    grid.Query(tb.filed.lo, tb.filed.hi, [](const Collider*, const btCollisionObject*) { return true; }, found_);
    for (Collider* o : found_) {
      if (o == t || !o->body_ || o->gameObject() == t->gameObject()) continue;
      // The smaller id comes first, so ids 9 and 4 give the key (4, 9) from either side.
      const Key key = std::minmax(t->GetInstanceID(), o->GetInstanceID());
      Pair& p = pairs_[key];
      if (p.step == step) continue;  // two triggers: met from the other side already
      p.step = step;
      // The order is chosen once and kept, because the stored algorithm was made for it.
      if (!p.a) {
        // The narrow phase sees the two in the order they entered the broad phase.
        const bool tFirst = tb.object.getBroadphaseHandle()->m_uniqueId <
                            o->body_->object.getBroadphaseHandle()->m_uniqueId;
        p.a = tFirst ? t : o;
        p.b = tFirst ? o : t;
      }
      btCollisionObject* o0 = &p.a->body_->object;
      btCollisionObject* o1 = &p.b->body_->object;
      if (!dispatcher_.needsCollision(o0, o1)) continue;
      const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
      const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
      if (!p.algorithm) p.algorithm = dispatcher_.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
      if (!p.algorithm) continue;
      btManifoldResult result(&w0, &w1);
      p.algorithm->processCollision(&w0, &w1, info, &result);
      // Bullet appends to this array, so manifolds of the previous pair would be reported again
      // without the reset.
      manifolds_.resize(0);
      p.algorithm->getAllContactManifolds(manifolds_);
      for (int i = 0; i < manifolds_.size(); ++i) {
        const btPersistentManifold* mf = manifolds_[i];
        bool near = false;
        for (int k = 0; k < mf->getNumContacts() && !near; ++k) near = mf->getContactPoint(k).getDistance() <= touch;
        if (!near) continue;
        auto* a = static_cast<Collider*>(mf->getBody0()->getUserPointer());
        auto* b = static_cast<Collider*>(mf->getBody1()->getUserPointer());
        if (!a || !b || a == b) continue;
        if (mf->getBody0()->getUserIndex() != 1) std::swap(a, b);  // the trigger hears first
        touching(a, b);
      }
    }
  }
  // Pairs whose boxes no longer meet end, with their narrow phase.
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.step != step) {
      Free(it->second);
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bf
