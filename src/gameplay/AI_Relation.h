// The death report of an opponent: counts its death into the mission being played (against the
// first objective of its species), and either refreshes that objective's row or completes the mission.
#pragma once

#include "levels/LevelManager.h"
#include "platform/engine/Component.h"

namespace bf {

class GameManager;

class AI_Relation : public Component {
 public:
  // Declared with the species of the level catalogue's; only `_Animal` decides anything.
  using OpponentAnimal = LevelManager::OpponentAnimal;

  OpponentAnimal _Animal = OpponentAnimal::Buffalo;
  Ref<LevelManager> manager;
  Ref<bf::GameManager> GameManager;

  void Awake() override;
  void OnDeathEvent();
};

}  // namespace bf
