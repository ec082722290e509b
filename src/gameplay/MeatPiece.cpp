#include "gameplay/MeatPiece.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace bf {

void MeatPiece::OnEnable() {
  // A child of the body would roll over with it and hang in the air.
  if (transform()->parent()) transform()->SetParent(nullptr, true);
  Vector3 p = transform()->position();
  float ground = 0;
  if (Physics::TerrainHeight(p.x, p.z, ground)) {
    p.y = ground + lift;
    transform()->SetPosition(p);
  }
}

void MeatPiece::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()) return;
  if (!other->gameObject()->CompareTag("Player")) return;
  Debug::Log("Meat collected");
  // Deactivated, not destroyed, so the object stays in the scene for reuse.
  gameObject()->SetActive(false);
}

}  // namespace bf
