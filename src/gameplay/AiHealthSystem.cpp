#include "gameplay/AiHealthSystem.h"

#include <cstring>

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
  Slider* bar = HealthBAr.get();
  if (!bar || !ai) return;
  // Only this component sets the bar's value, so the same health (to the bit) needs no new value.
  const float health = ai->currentHealth;
  if (bar == shownOn_ && std::memcmp(&health, &shown_, sizeof health) == 0) return;
  bar->SetValueWithoutNotify(health);
  shownOn_ = bar;
  shown_ = health;
}

}  // namespace bf
