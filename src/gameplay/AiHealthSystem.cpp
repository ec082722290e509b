/*
 * Start takes the creature's health at that moment as the bar's maximum, and Update then copies
 * the current health into it each frame.
 */
#include "gameplay/AiHealthSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/packages/CreatureAI.h"
#include "platform/ui/Slider.h"

namespace bf {

// With several opponents, the last to awake holds this reference.
void AiHealthSystem::Awake() { Instence = this; }

void AiHealthSystem::Start() {
  auto* ai = GetComponentInParent<CreatureAI>();
  if (Slider* bar = HealthBAr.get(); bar && ai) bar->SetMaxValue(ai->currentHealth);
}

void AiHealthSystem::Update() {
  auto* ai = creature_.Get(this);
  if (Slider* bar = HealthBAr.get(); bar && ai) bar->SetValueWithoutNotify(ai->currentHealth);
}

}  // namespace bf
