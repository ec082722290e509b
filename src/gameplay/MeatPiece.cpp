/*
 * Reacts to objects tagged Player entering the trigger.
 */
#include "gameplay/MeatPiece.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace bf {

void MeatPiece::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()) return;
  if (!other->gameObject()->CompareTag("Player")) return;
  Debug::Log("Meat collected");
  // Deactivated, not destroyed, so the object stays in the scene for reuse.
  gameObject()->SetActive(false);
}

}  // namespace bf
