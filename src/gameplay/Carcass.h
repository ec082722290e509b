// A killed opponent's body: the creature AI rolls it onto its side, this keeps it lying on the
// ground (its lowest point at the ground's height) instead of half sunk into it or hanging over a
// slope. The body stays for the rest of the mission.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace bf {

class CreatureAI;

class Carcass : public Component {
 public:
  float sink = 0.04f;  // how far the lying body settles into the ground, metres

  void LateUpdate() override;
  bool settled() const { return settled_; }

 private:
  float LowestPoint() const;
  Ref<CreatureAI> ai_;
  bool dead_ = false, settled_ = false;
  float ground_ = 0;
  int stillFrames_ = 0;
};

}  // namespace bf
