// Reports the player's death to the mission: the failure screen follows a second later, naming
// what killed the animal ("Killed by a hyena").
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace bf {

class GameObject;

class PlayerDeath : public Component {
 public:
  void OnPlayerDeath();
  // The failure screen's line for a death dealt by `killer` (an opponent, or null: "Killed").
  static std::string KilledBy(GameObject* killer);
};

}  // namespace bf
