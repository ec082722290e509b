// The level catalogue: every mission with its objectives, rewards, kind, time of day and weather,
// and the species icons that the objective list shows. The first manager lives for the whole run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ArtRef.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bf {

class Transform;
class LevelButton;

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
    int NoOfKills = 0;  // the mission being played counts its kills (gameplay/Mission.h)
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

  // The first level of the second mode; the first mode's plain list ends just before it.
  static constexpr int kSecondModeFirstLevel = 15;
  static constexpr int kSecondModeLastLevel = 28;  // the end of the second mode's plain list

  static inline Published<LevelManager> Instance;

  std::vector<Levels> _Levels;
  std::shared_ptr<Sprite> Buffalo, Cheetah, Elephant, Gazelle, Geraffe, Hippo, Hyena, Loin, Rhino, Tiger, Zebra;

  // --- The level-selection screen ---
  std::shared_ptr<Sprite> SpriteForTimeRace;       // TimeAttack levels
  std::shared_ptr<Sprite> SpriteForNoramlRace;     // DrinkWater levels
  std::shared_ptr<Sprite> SpriteForNoTrafficRace;  // every other level type
  Ref<GameObject> ButtonPrefabs;                   // template: a Button carrying a LevelButton
  std::vector<Ref<GameObject>> SpawnedLevels;      // the buttons of the list on show, in the order made
  Ref<Text> TextRaceType;
  Ref<Text> TextRaceDetail;
  Ref<Button> ButtonRace;   // starts the selected first-mode level
  Ref<Button> ButtonRace2;  // starts the selected second-mode level

  // What the screen uses of the menu it sits in. The menu scene wires them to its menu manager
  // (the click sound and the loading overlay); left empty, selection is silent and no overlay shows.
  std::function<void(int)> PlaySoundOnClick;
  Ref<GameObject> LoadingScreen;

  void Awake() override;
  void Start() override;

  // Each makes the buttons of one list, after removing the list on show. Only levels that exist
  // in the catalogue get a button.
  void SpawnFirstModeLevels();   // 0..14, "Level 1".."Level 15"
  void SpawnSecondModeLevels();  // 15..28, "Level1 16".."Level1 29"
  void SpawnLevelsButton();      // every level with its type icon; preselects the stored current level
  void SpawnLevelsButton_1();    // 15..last with icons, "Level 1" upward
  void DestroyAllLevels();

  void OnClickLevelButton(int index);   // selects a first-mode level
  void OnClickLevelButton2(int index);  // selects a second-mode level
  void StartLevel(int levelNumber);     // stores the level's time of day and weather, shows loading

  // Whether level `index` has been opened (its "Level<i>" key is not 0).
  static bool IsUnlocked(int index);
  // The type icon of a level type (TimeAttack, DrinkWater, anything else).
  const std::shared_ptr<Sprite>& LevelTypeIcon(LevelType type) const;

  // The level at `index`, or null when the index is outside the catalogue.
  Levels* LevelAt(int index);
  // The species icon of `animal`, or null for a value outside the enumeration.
  const std::shared_ptr<Sprite>* SpeciesIcon(OpponentAnimal animal) const;

 private:
  struct ListSpec;
  void SpawnList(const ListSpec& spec);
  void Select(int index, bool firstMode);
};

// The species name as the player reads it ("Loin", "Giraffe"); "" outside the enumeration.
const char* OpponentAnimalName(LevelManager::OpponentAnimal animal);

}  // namespace bf
