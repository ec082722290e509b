// The collision world of one engine (Bullet's collision world, no rigid-body dynamics). Each fixed
// step it moves the shapes of colliders whose transforms changed and finds which trigger volumes
// overlap what; after the fixed steps it sends OnTriggerEnter / OnTriggerExit once per start and
// end of an overlap. After Update it turns pointer presses on colliders into OnMouseDown,
// OnMouseDrag and OnMouseUp. Host code adds it to the engine and sets `screenRay`.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace bf {

class Collider;
class TerrainCollider;

class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();  // takes in the enabled colliders the current engine already has
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world, or null.
  static PhysicsWorld* Current();

  // The ray from the camera through a screen point (pixels, origin bottom-left); false when
  // there is no camera. Set by whoever owns the camera; without it there are no pointer messages.
  std::function<bool(Vector2 screenPoint, Ray& ray)> screenRay;

  struct PointerSample {
    bool held = false;
    Vector2 position{0, 0};
    bool overUI = false;  // the press landed on a widget
  };
  // Where the pointer is this frame; by default the mouse's first button or the first touch
  // of the engine's InputState.
  std::function<PointerSample()> pointer;

  // --- queries (see Physics) ---
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggerInteraction q);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                     QueryTriggerInteraction q);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                  int layerMask, QueryTriggerInteraction q);
  std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask,
                                       QueryTriggerInteraction q);
  // Appends to `found`; with `keep`, only the colliders it takes. `keep` is asked before the layer
  // and trigger tests (and before sorting), so it must be a plain question about the collider.
  void CollidersInBounds(const Bounds& area, int layerMask, QueryTriggerInteraction q,
                         std::vector<Collider*>& found,
                         const std::function<bool(const Collider*)>& keep = nullptr, bool bodies = true);
  bool TerrainHeight(float x, float z, float& height) const;
  bool TerrainBounds(Rect& area) const;
  void SyncTransforms();

  size_t colliderCount() const { return colliders_.size(); }

  // --- frame hooks ---
  void FixedStep(float dt) override;
  void AfterFixedSteps() override;
  void AfterUpdate() override;

 private:
  friend class Collider;
  struct Impl;
  void Add(Collider* c);
  void Remove(Collider* c);
  void Sync(Collider* c);
  void FindTriggerContacts();
  void DeliverPointer();

  std::unique_ptr<Impl> impl_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> terrains_;  // the TerrainColliders among them
};

}  // namespace bf
