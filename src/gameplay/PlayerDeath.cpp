/*
 * Turns a death into the mission's failure sequence. The controller's last damage source is traced
 * to an opponent's species, and the resulting line goes to the mission manager along with the
 * wait.
 */
#include "gameplay/PlayerDeath.h"

#include "gameplay/AI_Relation.h"
#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"

namespace bf {

std::string PlayerDeath::KilledBy(GameObject* killer) {
  // The search includes parents, so a source that is a child part of an opponent still finds its
  // species.
  const AI_Relation* relation = killer ? killer->GetComponentInParent<AI_Relation>() : nullptr;
  if (!relation) return "Killed";
  using A = LevelManager::OpponentAnimal;
  // The catalogue's own spellings ("Loin", "Giraffe") read as the player knows the animals.
  switch (relation->_Animal) {
    case A::Buffalo: return "Killed by a buffalo";
    case A::Cheetah: return "Killed by a cheetah";
    case A::Elephant: return "Killed by an elephant";
    case A::Gazelle: return "Killed by a gazelle";
    case A::Giraffe: return "Killed by a giraffe";
    case A::Hippo: return "Killed by a hippo";
    case A::Hyena: return "Killed by a hyena";
    case A::Loin: return "Killed by a lion";
    case A::Rhino: return "Killed by a rhino";
    case A::Tiger: return "Killed by a tiger";
    case A::Zebra: return "Killed by a zebra";
  }
  // Reached only when the stored species matches no case above.
  return "Killed";
}

void PlayerDeath::OnPlayerDeath() {
  auto* controller = GetComponent<AnimalController>();
  // With no mission running the death is not reported. A missing controller passes null, which
  // gives the plain "Killed".
  if (GameManager* game = GameManager::Instance.get())
    game->OnGameOver(1, KilledBy(controller ? controller->lastDamageSource() : nullptr));
}

}  // namespace bf
