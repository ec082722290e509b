// An opponent's health bar: full at the start, emptying with the creature's health.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bf {

class CreatureAI;
class Slider;

class AiHealthSystem : public Component {
 public:
  Ref<Slider> HealthBAr;
  static inline Published<AiHealthSystem> Instence;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  CachedInParent<CreatureAI> creature_;
  const Slider* shownOn_ = nullptr;  // the bar last given a value, and that value
  float shown_ = 0;
};

}  // namespace bf
