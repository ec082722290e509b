/*
 * Keeps one Bullet collision object per member collider in step with its transform, and answers
 * rays, sweeps and overlap tests against them. Adding a collider syncs it at once; after that,
 * each fixed step syncs all members, finds the trigger overlaps and compares them with the
 * previous step's to queue enter and exit events. The queue is sent only after the fixed steps, so
 * handlers never run while overlaps are being gathered. Queries do not sync: a transform moved
 * since the last sync is still met at its old place.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefetch.h"
#include "platform/input/Input.h"
#include "platform/physics/ColliderBody.h"
#include "platform/physics/ColliderGrid.h"
#include "platform/physics/PhysicsMessages.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/TriggerContacts.h"

namespace bf {

namespace {

// Contacts closer than this count as touching.
constexpr float kTouch = 1e-4f;

// Relies on the user pointer that Add sets on every body; an object without one gives null, which
// the filter then refuses.
Collider* ColliderOf(const btCollisionObject* o) {
  return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

bool IsTriggerObject(const btCollisionObject* o) {
  return o->getUserIndex() == 1;
}

// The one test behind all queries: it combines the layer mask with the trigger choice. The default
// mask of 0 accepts nothing, so a filter must come from Make before it is of use.
struct QueryFilter {
  uint32_t mask = 0;
  bool triggers = true;
  bool Accept(const btCollisionObject* o) const { return Accept(ColliderOf(o), o); }
  bool Accept(const Collider* c, const btCollisionObject* o) const {
    if (!c || !c->gameObject()) return false;
    const int layer = c->gameObject()->layer();
    // The range is checked before the shift, since shifting a 32-bit value by a negative count or
    // by 32 and more is undefined. With the default ray mask ~(1 << 2), layer 2 gives bit 4, which
    // is clear in the mask, so the collider is refused.
    if (layer < 0 || layer > 31 || (mask & (1u << layer)) == 0) return false;
    return triggers || !IsTriggerObject(o);
  }
  static QueryFilter Make(int layerMask, QueryTriggerInteraction q) {
    QueryFilter f;
    // The cast keeps the bit pattern, so AllLayers (~0, that is -1) becomes 32 set bits.
    f.mask = static_cast<uint32_t>(layerMask);
    // Ignore fails both halves and leaves triggers out. The engine's flag is read here, once per
    // query, and only for UseGlobal.
    f.triggers = q == QueryTriggerInteraction::Collide ||
                 (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return f;
  }
};

// Bullet stores the collision object as the proxy's client object, which lets the filters refuse a
// candidate before any exact shape test.
const btCollisionObject* ProxyObject(btBroadphaseProxy* p) {
  return static_cast<const btCollisionObject*>(p->m_clientObject);
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  QueryFilter filter;
  ClosestRay(const RaySpan& s, QueryFilter f)
      : ClosestRayResultCallback(ToBt(s.from), ToBt(s.to)), filter(f) {}
  // Replaces Bullet's own group and mask test, so the filter alone decides what the ray can meet.
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accept(ProxyObject(p)); }
};

struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
  QueryFilter filter;
  AllRays(const RaySpan& s, QueryFilter f) : AllHitsRayResultCallback(ToBt(s.from), ToBt(s.to)), filter(f) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accept(ProxyObject(p)); }
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  QueryFilter filter;
  ClosestSweep(const RaySpan& s, QueryFilter f)
      : ClosestConvexResultCallback(ToBt(s.from), ToBt(s.to)), filter(f) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accept(ProxyObject(p)); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // Returning the unchanged closest fraction discards this result without shortening the sweep,
    // so a collider farther along can still be found.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start: not a hit
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

// Collects the colliders touching a probe object. Both `filter` and `probe` must be set before the
// test runs: without the filter nothing passes, and without the probe the two sides of a contact
// can't be told apart.
struct OverlapContacts : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe = nullptr;
  std::vector<Collider*> found;
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accept(ProxyObject(p)); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet can also report points that are near but still apart. Penetration has a negative
    // distance and passes; a gap of 0.001 exceeds kTouch and is dropped.
    if (cp.getDistance() > kTouch) return 0;
    // The probe can be on either side of the pair, so the other object is picked by comparison and
    // not by position.
    const btCollisionObject* o =
        a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
    // A pair can yield several contact points, so a collider already listed is not added again.
    if (Collider* c = ColliderOf(o); c && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }
};

// Turns a Bullet fraction into world units along the span: a fraction of 0.2 on a span 50 long
// gives a distance of 10 and a point 10 along the direction. For a sweep that point is the
// sphere's centre at impact, which is why SphereCast replaces it.
RaycastHit MakeHit(const RaySpan& s, float fraction, const btVector3& normal, const btCollisionObject* o) {
  RaycastHit h;
  h.distance = fraction * s.length;
  h.point = s.from + s.direction * h.distance;
  h.normal = Vec3::Normalized(FromBt(normal));
  h.collider = ColliderOf(o);
  h.transform = h.collider ? h.collider->transform() : nullptr;
  return h;
}

// The broad phase makes no pairs: trigger contacts are found from the collider grid.
struct NoPairs : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override { return false; }
};

}  // namespace

struct PhysicsWorld::Impl {
  // Declaration order matters here: the dispatcher takes the address of `config`, and the world
  // those of all three members before it. They are built in this order and destroyed in reverse,
  // so the world goes before what it points to.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;  // for rays, sweeps and sphere overlaps
  NoPairs noPairs;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  ColliderGrid grid;
  TriggerContacts contacts{dispatcher};

  struct Pair {
    Ref<Collider> a, b;
  };
  using Key = std::pair<uint64_t, uint64_t>;
  // Keyed by the two instance ids, so that one step can be compared with the next without touching
  // colliders that may be gone.
  std::map<Key, Pair> overlaps;  // trigger overlaps as of the last step
  struct Event {
    bool enter;
    Ref<Collider> a, b;
  };
  std::vector<Event> events;  // gathered during the steps, delivered after them

  // The collider the current press began on. It stays null when the press landed on the UI or met
  // nothing, which silences the drag and release messages of that press.
  Ref<Collider> pressed;
  bool wasHeld = false;

  Impl() {
    // Without this the broad phase looks for the pairs of each box as it is placed or moved.
    broadphase.m_deferedcollide = true;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&noPairs);
  }
  static Key KeyOf(const Collider* a, const Collider* b) {
    // The smaller id comes first, so ids 7 and 3 give (3, 7) in whichever order the pair is found.
    // minmax yields references, which are copied into the Key within this return.
    return std::minmax(a->GetInstanceID(), b->GetInstanceID());
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  pointer = [] {
    PointerSample s;
    Engine* e = Engine::current();
    InputState* in = e ? e->GetSubsystem<InputState>() : nullptr;
    if (!in) return s;
    s.overUI = in->pointerOverUI;
    s.position = in->mousePosition();
    s.held = in->mouseButton(0);
    // Only the first touch counts, hence the break. It overrides the mouse position even when it
    // has just ended, so a release is still picked where the finger was; `held` stays true if
    // either the mouse button or that touch is down.
    for (const Touch& t : in->touches()) {
      s.position = t.position;
      s.held = s.held || (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled);
      break;
    }
    return s;
  };
  if (Engine* e = Engine::current()) {
    for (Component* c : e->components())
      if (auto* col = dynamic_cast<Collider*>(c); col && col->isActiveAndEnabled()) Add(col);
  }
}

PhysicsWorld::~PhysicsWorld() {
  impl_->contacts.Clear();
  // Colliders may outlive the world, so each is detached: its body is marked as filed nowhere and
  // its back pointer cleared. Its body stays with it and can be used by another world later.
  for (Collider* c : colliders_) {
    if (c->body_ && c->body_->inWorld) impl_->world.removeCollisionObject(&c->body_->object);
    if (c->body_) c->body_->inWorld = c->body_->inGrid = false;
    c->world_ = nullptr;
  }
  colliders_.clear();
  terrains_.clear();
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* e = Engine::current();
  return e ? e->GetSubsystem<PhysicsWorld>() : nullptr;
}

// --- Membership and sync ---

void PhysicsWorld::Add(Collider* c) {
  // Makes a second Add harmless. A collider belongs to one world at a time, so the next line takes
  // it out of any other first.
  if (c->world_ == this) return;
  if (c->world_) c->world_->Remove(c);
  if (!c->gameObject() || c->gameObject()->isTemplate()) return;
  if (!c->body_) {
    c->body_ = std::make_unique<ColliderBody>();
    c->body_->object.setUserPointer(c);
  }
  // A body kept from an earlier membership may hold an outdated shape and place; `fresh` makes
  // Sync rebuild both. Sync dereferences the body, so this setup must come before it.
  c->body_->fresh = true;
  c->world_ = this;
  // The index in colliders_, kept so that Remove needs no search.
  c->slot_ = colliders_.size();
  colliders_.push_back(c);
  if (dynamic_cast<TerrainCollider*>(c)) terrains_.push_back(c);
  Sync(c);
}

void PhysicsWorld::Remove(Collider* c) {
  if (c->world_ != this) return;
  impl_->contacts.Leaving(c);
  if (c->body_ && c->body_->inWorld) {
    impl_->world.removeCollisionObject(&c->body_->object);
    c->body_->inWorld = false;
  }
  if (c->body_) impl_->grid.Take(c, *c->body_);
  const size_t slot = c->slot_;
  if (slot < colliders_.size() && colliders_[slot] == c) {
    // The last collider fills the gap: taking B out of [A, B, C, D] leaves [A, D, C] with D's slot
    // now 1. Order in colliders_ therefore carries no meaning.
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = slot;
    colliders_.pop_back();
  }
  // Unlike the swap above, this keeps the order, on which the "first enabled terrain" of the
  // ground queries depends.
  std::erase(terrains_, c);
  // Overlaps end silently when a collider leaves the world; a later return is a new entry.
  const uint64_t id = c->GetInstanceID();
  std::erase_if(impl_->overlaps,
                [id](const auto& kv) { return kv.first.first == id || kv.first.second == id; });
  c->world_ = nullptr;
}

// Brings one body up to date with as little work as the change allows: nothing if the layout
// counter, parameters and trigger flag match, a bounds update if only the place changed, and a
// full exit and re-entry for a new shape or trigger role. The collider must already have a body.
void PhysicsWorld::Sync(Collider* c) {
  ColliderBody& b = *c->body_;
  Transform* t = c->transform();
  const Collider::ShapeParams params = c->Params();
  const bool trigger = c->isTrigger;
  // Most colliders (trees, rocks, resting animals) have not moved since they were last placed.
  if (!b.fresh && t->layoutChanges() == b.layoutChanges && params == b.params && trigger == b.trigger) {
    if (c->body != b.body && b.inGrid) impl_->grid.Place(c, b);  // filed anew as a body or not
    return;
  }
  const Matrix4x4 m = t->localToWorldMatrix();
  // Stored even if the matrix turns out equal, so a transform that was changed and put back takes
  // the quick exit next time.
  b.layoutChanges = t->layoutChanges();
  const bool moved = b.fresh || m != b.placed;
  bool reshape = b.fresh || params != b.params;
  if (moved) {
    const Vector3 s = t->lossyScale();
    // The shape is built with the scale in it, so a new scale needs a new shape and not just a new
    // place.
    if (s != b.scale) reshape = true;
    b.scale = s;
  }
  if (!moved && !reshape && trigger == b.trigger) {
    if (c->body != b.body && b.inGrid) impl_->grid.Place(c, b);
    return;
  }
  b.placed = m;
  // Cleared only now, because `moved` and `reshape` above both read it.
  b.fresh = false;

  Vector3 pos;
  Quaternion rot;
  c->Placement(pos, rot);
  const bool placeable = FiniteVec(pos) && std::isfinite(rot.w) && std::isfinite(rot.x) &&
                         std::isfinite(rot.y) && std::isfinite(rot.z);
  // A non-finite pose never reaches Bullet; the object keeps its last transform and is taken out
  // of the world below.
  if (placeable) b.object.setWorldTransform(btTransform(ToBt(rot), ToBt(pos)));

  // Testing inWorld lets a body that was kept out come back once its pose is finite, reusing the
  // shape it already has.
  if (reshape || trigger != b.trigger || !placeable || !b.inWorld) {
    // A new shape or a new trigger role needs fresh broad-phase pairs: leave and re-enter.
    if (b.inWorld) {
      impl_->contacts.Leaving(c);
      impl_->world.removeCollisionObject(&b.object);
      b.inWorld = false;
      impl_->grid.Take(c, b);
    }
    if (reshape) {
      BuiltShape shape;
      // A failed build leaves an empty shape: the collider remains a member but has no object in
      // the world until its parameters or scale change and the build is tried again.
      if (!c->BuildShape(b.scale, shape)) shape = BuiltShape{};
      // The object is pointed at the new shape before the assignment to `built` lets go of the old
      // one. By now it has left the world, so nothing there still uses the old shape.
      b.object.setCollisionShape(shape.shape.get());
      b.built = std::move(shape);
      b.params = params;
    }
    b.trigger = trigger;
    b.object.setUserIndex(trigger ? 1 : 0);
    // An object at a non-finite place (a fault upstream) stays out until it is put somewhere real.
    if (b.built.shape && placeable) {
      impl_->world.addCollisionObject(&b.object, btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
      b.inWorld = true;
      impl_->grid.Place(c, b);
      impl_->contacts.Entered(c, trigger);
    }
  } else {
    // Same shape and role, new place: only the bounding box is refreshed and the grid entry moved,
    // and the contacts are not told of any leaving or entering.
    impl_->world.updateSingleAabb(&b.object);
    impl_->grid.Place(c, b);
  }
}

void PhysicsWorld::SyncTransforms() {
  // Thousands of colliders and their transforms lie all over the heap, and a sync mostly finds
  // one unmoved: memory is asked for a collider sixteen places ahead, and for what it points to
  // (its transform and its body's sync state) eight places ahead, once the collider is at hand.
  constexpr size_t kFar = 16, kNear = 8;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    // For example, collider 24 is itself requested at i = 8, its transform and sync state at i =
    // 16, and it is synced at i = 24. The bounds checks stop the look-ahead at the end of the
    // list.
    if (i + kFar < colliders_.size()) {
      Prefetch(colliders_[i + kFar], sizeof(Collider));
    }
    if (i + kNear < colliders_.size()) {
      const Collider* near = colliders_[i + kNear];
      near->transform()->PrefetchLayout();
      if (const ColliderBody* b = near->body_.get()) Prefetch(&b->layoutChanges);
    }
    Sync(colliders_[i]);
  }
}

// --- The step ---

void PhysicsWorld::FixedStep(float /*dt*/) {
  // Must come first, so that overlaps are judged at the current places and not those of the step
  // before.
  SyncTransforms();
  FindTriggerContacts();
}

void PhysicsWorld::FindTriggerContacts() {
  Impl& im = *impl_;
  // The broad phase is kept only for rays and sweeps: its trees are tidied a little each step, as
  // its own pair search would (that search is not run: the grid finds what the triggers meet).
  btDbvt& moving = im.broadphase.m_sets[0];
  // The added 1 guarantees some work even when the integer division gives 0: with 200 leaves and
  // m_dupdates at 10, it makes 1 + 20 = 21 passes.
  moving.optimizeIncremental(1 + (moving.m_leaves * im.broadphase.m_dupdates) / 100);
  std::map<Impl::Key, Impl::Pair> now;
  im.contacts.Find(im.grid, im.world.getDispatchInfo(), kTouch, [&](Collider* a, Collider* b) {
    // emplace keeps the first entry, so a pair reported twice, in either order, counts once.
    now.emplace(Impl::KeyOf(a, b), Impl::Pair{a, b});
  });
  // Compares two snapshots: if the last step had (3,7) and (3,9) and this one has (3,9) and (4,9),
  // then (4,9) enters, (3,7) exits and (3,9) is silent. Events of several steps in one frame add
  // up in step order.
  for (auto& [key, p] : now)
    if (!im.overlaps.count(key)) im.events.push_back({true, p.a, p.b});
  for (auto& [key, p] : im.overlaps)
    if (!now.count(key)) im.events.push_back({false, p.a, p.b});
  im.overlaps = std::move(now);
}

namespace {

// Sends to the enabled components of `self`'s object, stopping if `self` goes away meanwhile.
template <typename F>
void SendToObject(Collider* self, const char* hook, F&& f) {
  GameObject* g = self->gameObject();
  if (!g) return;
  // Handlers may add or remove components, so the list is copied as Refs first and each is looked
  // up again just before its call. One destroyed or disabled by an earlier handler is skipped; one
  // added meanwhile is not called.
  std::vector<Ref<Component>> targets;
  targets.reserve(g->components().size());
  for (auto& up : g->components()) targets.emplace_back(up.get());
  Ref<Collider> selfRef(self);
  for (auto& r : targets) {
    if (!selfRef) return;
    Component* comp = r.get();
    if (!comp || !comp->isActiveAndEnabled()) continue;
    Engine::Get().Guard(comp, hook, [&] { f(comp); });
  }
}

}  // namespace

void PhysicsWorld::AfterFixedSteps() {
  // The queue is taken over before any handler runs, so the loop walks a list that no handler can
  // change; the clear leaves the moved-from vector in a known empty state.
  auto events = std::move(impl_->events);
  impl_->events.clear();
  for (auto& e : events) {
    // Each event is told twice: first to a's object about b, then to b's object about a.
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? e.a : e.b).get();
      const Ref<Collider>& otherRef = side == 0 ? e.b : e.a;
      Collider* other = otherRef.get();
      // Checked again for the second side, as the first side's handlers may have destroyed or
      // disabled either collider. It breaks and does not continue because both sides need both
      // colliders; an exit too is dropped if one is disabled by now.
      if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) break;
      if (e.enter) {
        SendToObject(self, "OnTriggerEnter", [&](Component* c) {
          // Looked up per component, since an earlier component of the same object may have
          // destroyed the other collider.
          if (Collider* o = otherRef.get()) c->OnTriggerEnter(o);
        });
      } else {
        SendToObject(self, "OnTriggerExit", [&](Component* c) {
          if (auto* m = dynamic_cast<PhysicsMessages*>(c))
            if (Collider* o = otherRef.get()) m->OnTriggerExit(o);
        });
      }
    }
  }
}

// --- Pointer ---

void PhysicsWorld::AfterUpdate() {
  DeliverPointer();
}

void PhysicsWorld::DeliverPointer() {
  if (!pointer) return;
  const PointerSample s = pointer();
  Impl& im = *impl_;
  // Press and release are edges between two frames: samples up, down, down, up give a press, a
  // drag and a release. wasHeld is updated before any message goes out.
  const bool pressed = s.held && !im.wasHeld;
  const bool released = !s.held && im.wasHeld;
  im.wasHeld = s.held;

  // Finds the collider under the pointer now; null when no ray can be made. It uses the default
  // ray layers, so objects on the ignore layer get no pointer messages and don't block those
  // behind them.
  auto pick = [&]() -> Collider* {
    Ray ray;
    if (!screenRay || !screenRay(s.position, ray)) return nullptr;
    RaycastHit hit;
    return Raycast(ray.origin, ray.direction, &hit, Mathf::Infinity, Physics::DefaultRaycastLayers,
                   QueryTriggerInteraction::UseGlobal)
               ? hit.collider
               : nullptr;
  };
  auto send = [](Collider* c, void (PhysicsMessages::*message)(), const char* hook) {
    SendToObject(c, hook, [message](Component* comp) {
      if (auto* m = dynamic_cast<PhysicsMessages*>(comp)) (m->*message)();
    });
  };

  if (pressed) {
    im.pressed = nullptr;
    if (!s.overUI)
      if (Collider* c = pick()) {
        // Remembered before the message is sent; if the handler destroys the collider, the Ref
        // reads null and the later drag and release messages are left out.
        im.pressed = c;
        send(c, &PhysicsMessages::OnMouseDown, "OnMouseDown");
      }
  } else if (s.held) {
    // Reached only on frames after the press, so the press frame itself sends no drag.
    if (Collider* c = im.pressed.get()) send(c, &PhysicsMessages::OnMouseDrag, "OnMouseDrag");
  }
  if (released) {
    if (Collider* c = im.pressed.get()) {
      send(c, &PhysicsMessages::OnMouseUp, "OnMouseUp");
      // The OnMouseUp handler may have destroyed the collider, so the Ref is asked again before
      // `c` is used. The second pick is made at the release position and must meet the same
      // collider.
      if (im.pressed.get() == c && pick() == c)
        send(c, &PhysicsMessages::OnMouseUpAsButton, "OnMouseUpAsButton");
    }
    im.pressed = nullptr;
  }
}

// --- Queries ---

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction q) {
  RaySpan span;
  if (!PrepareRay(origin, direction, maxDistance, span)) return false;
  ClosestRay cb(span, QueryFilter::Make(layerMask, q));
  impl_->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
  // On a miss `hit` is left as it was, so callers must go by the return value.
  if (!cb.hasHit()) return false;
  if (hit) *hit = MakeHit(span, cb.m_closestHitFraction, cb.m_hitNormalWorld, cb.m_collisionObject);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  RaySpan span;
  if (!PrepareRay(origin, direction, maxDistance, span)) return out;
  AllRays cb(span, QueryFilter::Make(layerMask, q));
  impl_->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
    RaycastHit h = MakeHit(span, cb.m_hitFractions[i], cb.m_hitNormalWorld[i], cb.m_collisionObjects[i]);
    // A height field reports every triangle it meets; keep the nearest per collider.
    auto same =
        std::find_if(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.collider; });
    // Hits arrive in no useful order: A at 12, B at 10 and A at 8 leave A at 8 and B at 10, which
    // the sort then turns into nearest first.
    if (same == out.end()) {
      out.push_back(h);
    } else if (h.distance < same->distance) {
      *same = h;
    }
  }
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction q) {
  RaySpan span;
  // Written as a negation so that a NaN radius, for which each comparison is false, is refused
  // along with zero and negative ones.
  if (!(radius > 0) || !std::isfinite(radius) || !PrepareRay(origin, direction, maxDistance, span))
    return false;
  btSphereShape sphere(radius);
  ClosestSweep cb(span, QueryFilter::Make(layerMask, q));
  const btTransform from(btQuaternion::getIdentity(), ToBt(span.from));
  const btTransform to(btQuaternion::getIdentity(), ToBt(span.to));
  impl_->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    *hit = MakeHit(span, cb.m_closestHitFraction, cb.m_hitNormalWorld, cb.m_hitCollisionObject);
    // The contact point on the surface, in place of the sphere's centre; `distance` remains how
    // far the centre travelled.
    hit->point = FromBt(cb.m_hitPointWorld);
  }
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 position, float radius, int layerMask,
                                                   QueryTriggerInteraction q) {
  if (!(radius > 0) || !std::isfinite(radius) || !FiniteVec(position)) return {};
  btSphereShape sphere(std::min(radius, Physics::MaxQueryDistance));
  // A temporary object that is never added to the world, so no other query can meet it. It only
  // points to the sphere, which must live until the test is done.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
  OverlapContacts cb;
  cb.filter = QueryFilter::Make(layerMask, q);
  cb.probe = &probe;
  impl_->world.contactTest(&probe, cb);
  return cb.found;
}

void PhysicsWorld::CollidersInBounds(const Bounds& area, int layerMask, QueryTriggerInteraction q,
                                     std::vector<Collider*>& found,
                                     const std::function<bool(const Collider*)>& keep, bool bodies) {
  const Vector3 lo = area.min(), hi = area.max();
  // Refused before the grid sees them; `found` is left untouched, so a caller's earlier entries
  // stay.
  if (!FiniteVec(lo) || !FiniteVec(hi)) return;
  const QueryFilter filter = QueryFilter::Make(layerMask, q);
  // The caller's question first: it may answer from the collider alone (an animal's look for
  // obstacles refuses the crowd so), where the layer test reads each one's game object.
  impl_->grid.Query(
      lo, hi,
      [&](const Collider* c, const btCollisionObject* o) { return (!keep || keep(c)) && filter.Accept(c, o); },
      found, bodies);
}

bool PhysicsWorld::TerrainHeight(float x, float z, float& height) const {
  for (Collider* c : terrains_) {
    // No check is needed, as Add puts a collider in this list only after a dynamic_cast to
    // TerrainCollider succeeded.
    auto* t = static_cast<TerrainCollider*>(c);
    if (t->isActiveAndEnabled() && t->Covers(x, z)) {
      height = t->HeightAt(x, z);
      return true;
    }
  }
  return false;
}

bool PhysicsWorld::TerrainBounds(Rect& area) const {
  for (Collider* c : terrains_) {
    auto* t = static_cast<TerrainCollider*>(c);
    if (t->isActiveAndEnabled() && t->hasData()) {
      const Vector3 p = t->transform()->position();
      // The size's y is the extent along world z, not a height: a terrain at (10, 2, 20) with size
      // (100, 80) gives the rectangle {10, 20, 100, 80}.
      area = {p.x, p.z, t->size().x, t->size().y};
      return true;
    }
  }
  return false;
}

}  // namespace bf
