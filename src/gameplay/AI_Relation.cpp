/*
 * Each death is matched to an objective by species, and the kill counts it changes decide between
 * finishing the mission and redrawing one quest row.
 */
#include "gameplay/AI_Relation.h"

#include "core/GlobalValues.h"
#include "gameplay/GameManager.h"

namespace bf {

void AI_Relation::Awake() {
  manager = LevelManager::Instance;
  GameManager = GameManager::Instance;
}

void AI_Relation::OnDeathEvent() {
  // Looked up again here because Awake may have run before the manager set its Instance.
  bf::GameManager* game = GameManager.get();
  if (!game) game = GameManager::Instance.get();
  LevelManager* levels = manager.get();
  if (!levels) levels = LevelManager::Instance.get();
  if (!game || !levels) return;
  LevelManager::Levels* level = levels->LevelAt(GlobalValues::CurrentLevel);
  if (!level) return;
  for (size_t i = 0; i < level->Opponents.size(); ++i) {
    LevelManager::Opponent& o = level->Opponents[i];
    if (o.Animal != _Animal) continue;
    o.CurrentKill += 1;
    game->currentTotalKill += 1;
    // With goals of 2 and 1, a third kill of the first species makes the total 3 but exceeds its
    // own goal, so only the row is refreshed.
    if (o.CurrentKill <= o.NoOfKills && game->currentTotalKill >= game->wantedTotalKill)
      game->OnGameCompleted(3);
    else
      game->UpdateQuestPanel(static_cast<int>(i));
    return;
  }
}

}  // namespace bf
