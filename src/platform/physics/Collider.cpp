/*
 * Ties a component's enabled life to membership in the physics world and answers for its own
 * shape. Enabling adds it to the current world, disabling or destroying takes it out; the world
 * builds body_ and keeps it placed, and bounds and Raycast read that body as it was last synced.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/ColliderBody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace bf {

Collider::Collider() = default;

Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center) {}

// Leaving here matters because the world keeps raw pointers to its colliders.
Collider::~Collider() {
  if (world_) world_->Remove(this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(this);
}

void Collider::Placement(Vector3& position, Quaternion& rotation) const {
  // Scale moves the centre too, while just the rotation is handed on; the shape itself is built
  // already scaled.
  position = transform()->TransformPoint(center);
  rotation = transform()->rotation();
}

Bounds Collider::bounds() const {
  if (!body_ || !body_->inWorld || !body_->built.shape) {
    return Bounds(transform() ? transform()->position() : Vector3(0), Vector3(0));
  }
  if (body_->inGrid) return Bounds::FromMinMax(body_->shapeLo, body_->shapeHi);  // kept when it was placed
  btVector3 lo, hi;
  body_->built.shape->getAabb(body_->object.getWorldTransform(), lo, hi);
  return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

// Neither the layer nor isTrigger is consulted here, and a miss leaves hit untouched.
bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  if (!body_ || !body_->inWorld || !body_->built.shape) return false;
  RaySpan span;
  if (!PrepareRay(ray.origin, ray.direction, maxDistance, span)) return false;
  btCollisionWorld::ClosestRayResultCallback cb(ToBt(span.from), ToBt(span.to));
  btTransform fromT(btQuaternion::getIdentity(), cb.m_rayFromWorld);
  btTransform toT(btQuaternion::getIdentity(), cb.m_rayToWorld);
  btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(&body_->object),
                                  body_->built.shape.get(), body_->object.getWorldTransform(), cb);
  if (!cb.hasHit()) return false;
  // The fraction runs along the prepared span: 0.25 of a span of 40 gives 10.
  hit.distance = cb.m_closestHitFraction * span.length;
  hit.point = span.from + span.direction * hit.distance;
  hit.normal = Vec3::Normalized(FromBt(cb.m_hitNormalWorld));
  hit.collider = const_cast<Collider*>(this);
  hit.transform = transform();
  return true;
}

}  // namespace bf
