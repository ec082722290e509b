// The cool-down of a special-attack button: a press greys the button out and empties its image,
// which then fills up over `MaxTime` seconds of game time until the button can be pressed again.
// In the menu the same component only names the attack that its slot shows (`AttackIndex`).
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class AttackTimer : public Component {
 public:
  int AttackIndex = 0;
  bool abc = false;  // a cool-down is running
  float timer = 0;
  float MaxTime = 5;
  float value = 0;

  void AttackCounter();
  void Update() override;
};

}  // namespace bf
