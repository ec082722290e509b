/*
 * Forwards static scene queries to the PhysicsWorld of the current engine. The world is looked up
 * on every call and no state is kept here, so a query follows whichever engine is current. Without
 * a world, bool queries give false and list queries give an empty list. The Ray overloads unpack
 * origin and direction and go through the vector ones.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace bf {

// Read from the collider when asked, so call it while that pointer is still valid.
GameObject* RaycastHit::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // The null hit asks for a yes or no, so no hit record is filled in.
  return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, q) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->OverlapSphere(position, radius, layerMask, q) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::CollidersInBounds(const Bounds& area, int layerMask,
                                                  QueryTriggerInteraction q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // A fresh list per call; the overload below reuses the caller's instead.
  std::vector<Collider*> out;
  if (w) w->CollidersInBounds(area, layerMask, q, out);
  return out;
}

void Physics::CollidersInBounds(const Bounds& area, int layerMask, QueryTriggerInteraction q,
                                std::vector<Collider*>& out) {
  // Cleared even without a world, since the world's own query appends to what is there; old
  // results would otherwise remain.
  out.clear();
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->CollidersInBounds(area, layerMask, q, out);
}

bool Physics::TerrainHeight(float x, float z, float& height) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // height is written only when a terrain covers the point, so check the result first.
  return w && w->TerrainHeight(x, z, height);
}

bool Physics::TerrainBounds(Rect& area) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->TerrainBounds(area);
}

// Call it after moving an object that a query in the same frame must find at its new place.
void Physics::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace bf
