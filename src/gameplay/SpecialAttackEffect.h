// The visible blast of a special attack: on its first frame it hurts every opponent within
// `radius`, then it swells and fades over `lifetime` seconds and removes itself.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class SpecialAttackEffect : public Component {
 public:
  float radius = 4;
  float damage = 40;
  float lifetime = 0.8f;
  float startScale = 0.4f;

  int hits() const { return hits_; }
  void Start() override;
  void Update() override;

 private:
  float age_ = 0;
  int hits_ = 0;
};

}  // namespace bf
