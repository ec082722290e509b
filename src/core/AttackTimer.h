// The cool-down of a special-attack button: a press greys the button out with an empty fill that
// fills up over `MaxTime` seconds of game time, after which the button can be pressed again.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class AttackTimer : public Component {
 public:
  int AttackIndex = 0;
  bool abc = false;
  float timer = 0;
  float MaxTime = 5;
  float value = 0;

  void AttackCounter();
  void Update() override;
};

}  // namespace bf
