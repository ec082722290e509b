// An opponent's health bar: full at the start, emptying with the creature's health.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class Slider;

class AiHealthSystem : public Component {
 public:
  Ref<Slider> HealthBAr;
  static inline Ref<AiHealthSystem> Instence;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace bf
