/*
 * Scales a CreatureAI once, in Awake, from the current mission's level. With no known mission, or
 * no CreatureAI on the same object, Awake returns early and `applied` stays 1.
 */
#include "content/OpponentStrength.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/CreatureAI.h"

namespace bf {

float OpponentStrength::Toughness(float difficulty) {
  if (!std::isfinite(difficulty) || !(difficulty > 0)) return 1;
  return std::clamp(difficulty, 0.25f, 20.0f);
}

float OpponentStrength::StrikeShare(const LevelManager::Levels& level) {
  return 1.0f / std::sqrt(static_cast<float>(std::max(1, Mission::OpponentsSpawned(level))));
}

void OpponentStrength::Awake() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->mission.known) return;
  auto* ai = GetComponent<CreatureAI>();
  if (!ai) return;
  applied = Toughness(gm->mission.level.Difficulty);
  ai->startingHealth *= applied;
  ai->currentHealth = ai->startingHealth;
  // With Difficulty 4 and four opponents, health is times 4 and damage times 0.5 / 4 = 0.125.
  ai->damage *= StrikeShare(gm->mission.level) / applied;
}

}  // namespace bf
