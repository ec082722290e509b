// The mission being played: a copy of its level record, taken from the catalogue once when the
// mission starts, with the live kill counts, the outcome, and the one operation that books the
// reward. The gameplay scene's builder makes it from the stored current level and hands it to the
// mission controller; nothing else in the mission reads the current level from the store.
#pragma once

#include <string>
#include <vector>

#include "core/CharacterManager.h"
#include "levels/LevelManager.h"

namespace bf {

class Mission {
 public:
  enum class Outcome {
    Playing,  // no outcome yet
    Won,
    Failed,  // `failureReason` says why
    Left,    // the player left before an outcome (home, or the failure screen's skip)
  };

  // What one counted death did to the mission.
  struct Kill {
    int objective = -1;      // the objective it was counted against; -1: not counted
    bool completes = false;  // this kill completes the mission
  };

  // The mission of the level stored as the current one: the one read of "CurrentLevel" per start.
  static Mission FromStore(const LevelManager* levels);
  // The mission of level `index` of the catalogue (unknown when there is no such level).
  static Mission Of(const LevelManager* levels, int index);

  int index = 0;           // the level index
  bool known = false;      // the catalogue has the level; `level` is its copy
  LevelManager::Levels level;
  std::vector<int> CurrentKill;  // kills counted for each objective of `level.Opponents`
  int currentTotalKill = 0;      // objective kills counted in this mission
  int wantedTotalKill = 0;       // the sum of the objectives' `NoOfKills`
  Outcome outcome = Outcome::Playing;
  std::string failureReason;     // why the mission failed ("Killed by a hyena", "Time ran out")
  float timeTaken = 0;           // game seconds of hunting, up to the outcome
  // The level that the play sequence goes on to: this one until the reward or a skip moves it on.
  // The stored current level always names the same level.
  int nextLevel = 0;

  // Clears every kill count and sums the objectives into `wantedTotalKill`.
  void ResetKills();
  // Counts a death of `animal` against the first objective of its species.
  Kill Count(LevelManager::OpponentAnimal animal);
  // Records the outcome; false when one is already recorded (one outcome per mission).
  bool Decide(Outcome result, std::string reason = {});

  // Books the reward of a completed mission in one store transaction: "Complete", the level's
  // coins, diamonds and experience (with the level-up of animal `animalIndex`, whose record `played`
  // may be null), the unlock of level 15 and of the next level, which becomes the current one.
  void BookReward(CharacterManager::Character* played, int animalIndex);
  // The failure screen's skip: the next level becomes the current one and is unlocked, nothing paid.
  void Skip();

 private:
  // The level's experience added to the played animal, with at most one level-up.
  void LevelSystem(CharacterManager::Character& played, int animalIndex) const;
  void MoveOn();
};

}  // namespace bf
