// Reports the player's death to the mission: the failure screen follows a second later.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class PlayerDeath : public Component {
 public:
  void OnPlayerDeath();
};

}  // namespace bf
