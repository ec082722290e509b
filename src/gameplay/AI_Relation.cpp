/*
 * Counts a death into the current mission, which decides between completing the game and
 * refreshing one objective's row.
 */
#include "gameplay/AI_Relation.h"

#include "gameplay/GameManager.h"

namespace bf {

void AI_Relation::Awake() {
  manager = LevelManager::Instance;
  GameManager = GameManager::Instance;
}

void AI_Relation::OnDeathEvent() {
  bf::GameManager* game = GameManager.get();
  // Covers a manager that was not yet set at Awake.
  if (!game) game = GameManager::Instance.get();
  if (!game) return;
  const Mission::Kill kill = game->mission.Count(_Animal);
  if (kill.objective < 0) return;
  if (kill.completes)
    game->OnGameCompleted(3);
  else
    game->UpdateQuestPanel(kill.objective);
}

}  // namespace bf
