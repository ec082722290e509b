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

  // Which of a completion's three stars were earned: one each for completing, for finishing with
  // at least half of the player's health, and for finishing within the level's par time.
  struct StarMarks {
    bool completed = false, healthy = false, quick = false;
    int count() const { return int{completed} + int{healthy} + int{quick}; }
  };

  // What the completion booked, as the completion screen shows it.
  struct Reward {
    bool booked = false;
    int coins = 0, diamonds = 0, experience = 0;
    // The played animal's experience toward its next level and what that level needs, before and
    // after (with a level-up the bar runs full, then starts again from what was left over).
    float xpBefore = 0, xpAfter = 0;
    int requiredBefore = 0, requiredAfter = 0;
    int levelBefore = 0, levelAfter = 0;  // the stored level of the played animal
    bool levelUp = false;
    bool hasAnimal = false;  // the played animal's record was there: the experience was paid
    StarMarks marks;         // the stars earned by this completion (none when the level is unknown)
    int stars = 0;           // their number
    int bestStars = 0;       // the level's best after this completion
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
  // How many opponents a level puts on the map: each objective spawns the running total of the
  // kills asked up to and including it (2 zebras then 1 gazelle: 2 zebras and 3 gazelles).
  static int OpponentsSpawned(const LevelManager::Levels& level);

  int index = 0;           // the level index
  bool known = false;      // the catalogue has the level; `level` is its copy
  LevelManager::Levels level;
  std::vector<int> CurrentKill;  // kills counted for each objective of `level.Opponents`
  int currentTotalKill = 0;      // objective kills counted in this mission
  int wantedTotalKill = 0;       // the sum of the objectives' `NoOfKills`
  Outcome outcome = Outcome::Playing;
  std::string failureReason;     // why the mission failed ("Killed by a hyena", "Time ran out")
  float timeTaken = 0;           // game seconds of hunting, up to the outcome
  float healthLeft = 1;          // the player's health at the win, as a fraction of its maximum
  Reward reward;                 // filled by BookReward
  // The level that the play sequence goes on to: this one until the reward or a skip moves it on.
  // The stored current level always names the same level.
  int nextLevel = 0;

  // Clears every kill count and sums the objectives into `wantedTotalKill`.
  void ResetKills();
  // Counts a death of `animal` against the first objective of its species.
  Kill Count(LevelManager::OpponentAnimal animal);
  // Records the outcome; false when one is already recorded (one outcome per mission).
  bool Decide(Outcome result, std::string reason = {});

  // The stars of a completion: 1 for completing, +1 for `healthLeft` of at least half, +1 for a
  // `timeTaken` within `par`. None for a mission that was not won.
  static StarMarks StarsFor(bool won, float timeTaken, float par, float healthLeft);
  // The time for the third star: half the limit of a timed level; otherwise (or when the limit is
  // not a positive time) 30 s plus 25 s per kill the objectives ask for.
  float Par() const;
  // This mission's stars by the rule above, from its outcome, `timeTaken` and `healthLeft`.
  StarMarks Stars() const;

  // Books the reward of a completed mission in one store transaction: "Complete", the level's
  // coins, diamonds and experience (with the level-up of animal `animalIndex`, whose record `played`
  // may be null), the level's stars (its best kept), the unlock of level 15 and of the next level,
  // which becomes the current one. What was booked is kept in `reward`. Books once per mission.
  void BookReward(CharacterManager::Character* played, int animalIndex);
  // The failure screen's skip: the next level becomes the current one and is unlocked, nothing paid.
  void Skip();

 private:
  // The level's experience added to the played animal, with at most one level-up, noted in `reward`.
  void LevelSystem(CharacterManager::Character& played, int animalIndex);
  void MoveOn();
};

}  // namespace bf
