#include "gameplay/AiHealthSystem.h"

#include "gameplay/HudSlider.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/CreatureAI.h"

namespace bf {

void AiHealthSystem::Awake() { Instence = this; }

void AiHealthSystem::Start() {
  auto* ai = GetComponentInParent<CreatureAI>();
  if (HudSlider* bar = HealthBAr.get(); bar && ai) bar->maxValue = ai->currentHealth;
}

void AiHealthSystem::Update() {
  auto* ai = GetComponentInParent<CreatureAI>();
  if (HudSlider* bar = HealthBAr.get(); bar && ai) bar->value = ai->currentHealth;
}

}  // namespace bf
