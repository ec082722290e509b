// The mission-complete panel's prize counter: counts its number up by the coin prize it is given at
// a constant speed over a fixed time.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class Text;

class Scorecounter : public Component {
 public:
  float countDuration = 1;
  Ref<Text> Numbertext;
  float currentvalue = 0;
  float targetvalue = 0;
  Coroutine _C2T;
  static inline Published<Scorecounter> instance;

  void Awake() override;
  void Start() override;
  // Adds `prize` to the count and starts it again from the value on show.
  void AddValue(int prize);

 private:
  Routine CountTo(float target);
};

}  // namespace bf
