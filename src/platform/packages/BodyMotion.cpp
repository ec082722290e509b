#include "platform/packages/BodyMotion.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainCollider.h"

namespace bf {

namespace {

// Whether a circle at `p` overlaps a box's footprint; only boxes that rise above the feet count,
// so floors and flat ground pieces do not shove animals about.
bool Touches(Vector3 p, float radius, const Bounds& b) {
  Vector3 lo = b.min(), hi = b.max();
  if (hi.y <= p.y + 0.1f) return false;
  Vector2 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.z, lo.z, hi.z)};
  return glm::length(Vector2{p.x - q.x, p.z - q.y}) < radius;
}

// Pushes a circle at `p` out of a box's footprint it touches.
void PushOutOfBox(Vector3& p, float radius, const Bounds& b) {
  Vector3 lo = b.min(), hi = b.max();
  Vector2 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.z, lo.z, hi.z)};
  Vector2 d{p.x - q.x, p.z - q.y};
  float len = glm::length(d);
  if (len > 1e-4f) {
    Vector2 n = d / len * (radius - len);
    p.x += n.x;
    p.z += n.y;
    return;
  }
  // The centre is inside the footprint: leave by the nearest side.
  float left = p.x - lo.x, right = hi.x - p.x, back = p.z - lo.z, front = hi.z - p.z;
  float m = std::min({left, right, back, front});
  if (m == left)
    p.x = lo.x - radius;
  else if (m == right)
    p.x = hi.x + radius;
  else if (m == back)
    p.z = lo.z - radius;
  else
    p.z = hi.z + radius;
}

// Whether a collider found around an animal stands in its way: not its own, not the ground, and
// not another animal's (animals keep apart through their bodies, not through their colliders).
bool IsObstacle(const Collider* c, const Component* self) {
  GameObject* g = c ? c->gameObject() : nullptr;
  if (!g || c->isTrigger) return false;
  // Whether it is ground or an animal's changes only with the hierarchy: kept on the collider.
  if (c->kept.version != GameObject::hierarchyVersion()) {
    c->kept.value = !dynamic_cast<const TerrainCollider*>(c) && g->GetComponentInParent<Damageable>() == nullptr;
    c->kept.version = GameObject::hierarchyVersion();
  }
  if (!c->kept.value) return false;
  return !(self && self->gameObject() && g->transform()->IsChildOf(self->transform()));
}

// Which of two coincident bodies steps to +x: the one created first.
bool PartsFirst(const Component* self, const Component* other) {
  const uint64_t a = self ? self->GetInstanceID() : 0, b = other ? other->GetInstanceID() : 0;
  return a < b;
}

}  // namespace

bool BodyMotion::GroundHeight(float x, float z, float& height) {
  return Physics::TerrainHeight(x, z, height);
}

Vector3 BodyMotion::ClampToBounds(Vector3 p, const Rect& bounds, float margin) {
  if (!HasBounds(bounds)) return p;
  float mx = std::min(margin, bounds.width / 2), mz = std::min(margin, bounds.height / 2);
  p.x = std::clamp(p.x, bounds.x + mx, bounds.x + bounds.width - mx);
  p.z = std::clamp(p.z, bounds.y + mz, bounds.y + bounds.height - mz);
  return p;
}

void BodyMotion::Move(Transform* t, Vector3 delta, float radius, const Component* self, const Rect& bounds) {
  if (!t) return;
  Vector3 p = t->position();
  if (std::isfinite(delta.x) && std::isfinite(delta.z)) {
    p.x += delta.x;
    p.z += delta.z;
  }

  AnimalWorld& world = AnimalWorld::Current();
  const float reach = radius + world.maxRadius();
  world.ForEachNear(p, reach, self, [&](const BodyInfo& other) {
    Vector2 d{p.x - other.position.x, p.z - other.position.z};
    float minDist = radius + other.radius;
    float len = glm::length(d);
    if (len >= minDist) return;
    // Each of the two moves half the overlap; coincident bodies part along a fixed axis, the
    // older body (lower instance id) one way and the younger the other. Never by address: the
    // heap's layout would then choose, and a run would not repeat.
    Vector2 n = len > 1e-4f ? d / len : Vector2(PartsFirst(self, other.owner) ? 1.0f : -1.0f, 0.0f);
    float push = (minDist - len) * 0.5f;
    p.x += n.x * push;
    p.z += n.y * push;
  });

  // Only the footprints of what stands around matter, so the broad phase is enough.
  const Bounds around(p + Vector3(0, radius, 0), Vector3(radius * 2));

  thread_local std::vector<Collider*> nearby;  // reused: every animal asks every frame
  nearby.clear();
  // Only obstacles are kept: in a crowd most of what stands around is other animals, passed over
  // as bodies, or told apart by an answer kept on each collider.
  if (PhysicsWorld* physics = PhysicsWorld::Current())
    physics->CollidersInBounds(around, Physics::AllLayers, QueryTriggerInteraction::Ignore, nearby,
                               [self](const Collider* c) { return IsObstacle(c, self); }, false);
  // Two boxes that overlap push in turn, so their order counts: the grid answers in creation order,
  // and the sort keeps that a rule here whatever answers the query.
  std::sort(nearby.begin(), nearby.end(),
            [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  for (Collider* c : nearby) {
    const Bounds b = c->bounds();
    if (Touches(p, radius, b)) PushOutOfBox(p, radius, b);
  }

  // Without bounds of its own an animal keeps to the terrain it walks on.
  Rect area = bounds;
  if (!HasBounds(area)) Physics::TerrainBounds(area);
  p = ClampToBounds(p, area, radius);
  float h;
  if (GroundHeight(p.x, p.z, h)) p.y = h;
  t->SetPosition(p);
}

}  // namespace bf
