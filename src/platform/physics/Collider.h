// The base of every collider component: a shape in the collision world, placed by the object's
// transform, found by ray casts filtered by the object's layer, and, as a trigger volume, the
// source of enter and exit messages.
#pragma once

#include <array>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Ray.h"

namespace bf {

class GameObject;
class PhysicsWorld;
struct ColliderBody;
struct BuiltShape;
struct RaycastHit;

class Collider : public Component {
 public:
  Collider();
  Collider(const Collider& other);  // a copy has the same settings and no place in a world yet
  ~Collider() override;

  bool isTrigger = false;
  Vector3 center{0, 0, 0};  // in the object's local space
  // A moving body's own collider (an animal's, which keeps apart from others through its body, not
  // through its collider): box queries that ask for obstacles only pass over it without reading it.
  // Rays, sweeps and trigger volumes meet it as any other.
  bool body = false;

  GameObject* attachedObject() const { return gameObject(); }
  // World-space box around the shape as of the last sync; a zero box at the object when the
  // collider is in no world.
  Bounds bounds() const;
  // A ray against this collider alone.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  void OnEnable() override;
  void OnDisable() override;

  // The world this collider is in, or null.
  PhysicsWorld* world() const { return world_; }

  using ShapeParams = std::array<float, 8>;

  // Kept for whoever sorts colliders every frame by what they belong to (a mover telling obstacles
  // from animals): the answer and the hierarchy version it was found at. A copy starts without one.
  struct KeptAnswer {
    uint64_t version = ~uint64_t{0};  // none yet
    bool value = false;
  };
  mutable KeptAnswer kept;

 protected:
  // The fields that define the shape; when they (or the world scale) change the shape is rebuilt.
  virtual ShapeParams Params() const = 0;
  // Builds the shape in world units for the object's world scale; false leaves the collider inert.
  virtual bool BuildShape(Vector3 worldScale, BuiltShape& out) const = 0;
  // Where the shape sits in the world.
  virtual void Placement(Vector3& position, Quaternion& rotation) const;

 private:
  friend class PhysicsWorld;
  friend class TriggerContacts;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<ColliderBody> body_;
  size_t slot_ = 0;  // index in the world's list, for constant-time removal
};

}  // namespace bf
