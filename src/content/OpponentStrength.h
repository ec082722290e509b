// How strong the opponents of a mission are: each opponent, when it wakes, takes the toughness of
// the level being played (the level's `Difficulty`): its health is multiplied by it and the damage
// of each of its strikes divided by it. A tougher level therefore takes more bites per kill and
// longer fights while a fight costs an animal of the designed attributes about as much health as
// at toughness 1; what an upgraded animal gains over it is kept, but an opponent no longer falls to
// a single bite. Outside a mission, or for a rating that is not a positive number, nothing changes.
#pragma once

#include "levels/LevelManager.h"
#include "platform/engine/Component.h"

namespace bf {

class OpponentStrength : public Component {
 public:
  // The toughness applied; 1 until the opponent wakes.
  float applied = 1;

  // The toughness of a level rating: the rating itself, held to [0.25, 20]; 1 for a rating that
  // is not a positive finite number.
  static float Toughness(float difficulty);

  // The share of its designed damage that each opponent of a level strikes with, before the
  // toughness: 1 over the square root of the number of opponents the level puts on the map, so
  // that a crowded hunt costs about what a lone fight does (1 opponent: all of it, 4: half).
  static float StrikeShare(const LevelManager::Levels& level);

  void Awake() override;
};

}  // namespace bf
