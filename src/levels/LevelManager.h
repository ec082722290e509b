// The level catalogue: every mission with its objectives, rewards, kind, time of day and weather,
// and the species icons that the objective list shows. The first manager lives for the whole run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ArtRef.h"
#include "platform/engine/Component.h"
#include "platform/render/Texture.h"

namespace bf {

class Transform;

class LevelManager : public Component {
 public:
  enum class LevelType { TimeAttack = 0, DrinkWater = 1, EatMeal = 2, PickAndDropItem = 3, OpenAttack = 4 };
  enum class Enironment { Forest = 0, Snow = 1 };
  enum class Time { Day = 0, Night = 1 };
  enum class Wheather { Clear = 0, CloudSky = 1, LightRain = 2, HeavyRain = 3, LightSnow = 4, HeavySnow = 5 };
  enum class OpponentAnimal {
    Buffalo = 0, Cheetah = 1, Elephant = 2, Gazelle = 3, Giraffe = 4, Hippo = 5,
    Hyena = 6, Loin = 7, Rhino = 8, Tiger = 9, Zebra = 10
  };
  static constexpr int kSpeciesCount = 11;

  struct Opponent {
    OpponentAnimal Animal = OpponentAnimal::Buffalo;
    int NoOfKills = 0;
    int CurrentKill = 0;  // run-time count of the running mission; never stored
  };

  struct Levels {
    std::string Detail;
    int Prize = 0;
    int Diamonds = 0;
    int XP = 0;
    float Difficulty = 0;
    float LevelTime = 0;
    std::vector<Opponent> Opponents;
    LevelManager::LevelType LevelType = LevelManager::LevelType::TimeAttack;
    LevelManager::Enironment Enironment = LevelManager::Enironment::Forest;
    LevelManager::Time Time = LevelManager::Time::Day;
    LevelManager::Wheather Wheather = LevelManager::Wheather::Clear;
    SceneArtRef<Transform> SpawnedPosition;
  };

  static inline Ref<LevelManager> Instance;

  std::vector<Levels> _Levels;
  std::shared_ptr<Sprite> Buffalo, Cheetah, Elephant, Gazelle, Geraffe, Hippo, Hyena, Loin, Rhino, Tiger, Zebra;

  void Awake() override;

  // The level at `index`, or null when the index is outside the catalogue.
  Levels* LevelAt(int index);
  // The species icon of `animal`, or null for a value outside the enumeration.
  const std::shared_ptr<Sprite>* SpeciesIcon(OpponentAnimal animal) const;
};

// The species name as the player reads it ("Loin", "Giraffe"); "" outside the enumeration.
const char* OpponentAnimalName(LevelManager::OpponentAnimal animal);

}  // namespace bf
