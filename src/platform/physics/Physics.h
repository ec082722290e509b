// Scene queries of the current engine's collision world: ray casts, sphere casts and overlap
// tests filtered by layer mask, and the ground height under a point. Without a PhysicsWorld in
// the engine every query finds nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/EngineLocal.h"
#include "platform/engine/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Ray.h"

namespace bf {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;  // valid until the end of the frame it was found in
  Transform* transform = nullptr;
  GameObject* gameObject() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct Physics {
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  // Longest ray or sweep; longer requests are cut here to keep the numbers well conditioned.
  static constexpr float MaxQueryDistance = 100000.0f;
  // Whether queries meet trigger volumes when the call says UseGlobal (the current engine's flag).
  static inline EngineLocal<bool> queriesHitTriggers{true};

  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray, nearest first, one hit per collider.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                            float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // A sphere swept along the ray; colliders it overlaps at the start are not reported.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Colliders whose world bounds meet `area` (the broad phase alone: no exact shape test), for
  // cheap push-out and proximity checks run by many animals every frame.
  static std::vector<Collider*> CollidersInBounds(
      const Bounds& area, int layerMask = AllLayers,
      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The same into `out` (cleared first), so that a caller asking every frame reuses its buffer.
  static void CollidersInBounds(const Bounds& area, int layerMask, QueryTriggerInteraction q,
                                std::vector<Collider*>& out);
  // The ground height at (x, z) from the first enabled terrain that covers the point.
  static bool TerrainHeight(float x, float z, float& height);
  // The ground rectangle (x, y = world x, z) of the first enabled terrain; false without one.
  static bool TerrainBounds(Rect& area);
  // Brings the world up to date with moved transforms now instead of at the next fixed step.
  static void SyncTransforms();
};

}  // namespace bf
