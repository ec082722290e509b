// A meat pickup at a carcass: the player's animal stepping into it takes it away. Shown at the
// kill, it leaves the falling body and lies on the ground beside it.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class MeatPiece : public Component {
 public:
  float lift = 0.18f;  // the piece's centre above the ground

  void OnEnable() override;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace bf
