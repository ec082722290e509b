/*
 * The first Player to touch the item becomes its carrier, and Update holds it at the mouth until
 * the den is near. Delivery is final: `delivered_` blocks any later pickup.
 */
#include "gameplay/CarryItem.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace bf {

void CarryItem::OnTriggerEnter(Collider* other) {
  if (delivered_ || carrier_ || !other || !other->gameObject()) return;
  if (!other->gameObject()->CompareTag("Player")) return;
  carrier_ = other->gameObject()->transform();
  Debug::Log("Picked up something for the den");
}

void CarryItem::Update() {
  Transform* carrier = carrier_.get();
  if (!carrier || delivered_) return;
  transform()->SetPosition(carrier->TransformPoint(mouth));
  transform()->SetRotation(carrier->rotation());
  Transform* d = den.get();
  if (!d) return;
  const Vector3 at = d->position();
  Vector3 p = carrier->position();
  // Heights are left out, so a den above or below the carrier still counts as reached.
  if (Vec3::Distance({p.x, 0, p.z}, {at.x, 0, at.z}) > denRadius) return;
  // Put down at the den's edge on the carrier's side, on the ground.
  const Vector3 away = Vec3::Normalized(Vector3(p.x - at.x, 0, p.z - at.z));
  // Den at x 10, carrier at x 13 and a drop distance of 2 give x 12.
  p = at + away * dropDistance;
  float h = 0;
  if (Physics::TerrainHeight(p.x, p.z, h)) p.y = h;
  transform()->SetPosition(p);
  carrier_ = nullptr;
  delivered_ = true;
  Debug::Log("Carried to the den");
}

}  // namespace bf
