#include "gameplay/PlayerDeath.h"

#include "gameplay/GameManager.h"

namespace bf {

void PlayerDeath::OnPlayerDeath() {
  if (GameManager* game = GameManager::Instance.get()) game->OnGameOver(1);
}

}  // namespace bf
