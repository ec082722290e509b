// A meat pickup at a carcass: the player's animal stepping into it takes it away.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class MeatPiece : public Component {
 public:
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace bf
