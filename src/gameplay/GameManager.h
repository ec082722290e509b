// The gameplay scene's mission controller: sets up the mission it is handed (the player's animal,
// the display, the opponents, the clock), shows its objectives, outcome and end screens, and holds
// the lighting of each time of day. Start-up, weather and look-ups are in GameManager.cpp, the
// display's updates in GameManagerHud.cpp, the clock, outcome and navigation in GameManagerOutcome.cpp.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ArtRef.h"
#include "core/CharacterManager.h"
#include "gameplay/Mission.h"
#include "levels/LevelManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace bf {

class AudioSource;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
class Assigner;

class GameManager : public Component {
 public:
  enum class Times { Day = 0, Night = 1 };
  enum class Weather { Clear = 0, CloudSky = 1, LightRain = 2, HeavyRain = 3, LightSnow = 4, HeavySnow = 5 };

  struct TimeSetting {
    Times _Times = Times::Day;
    ArtRef<Material> _SkyBox;
    float DLAngleX = 0, DLAngleY = 0, DLAngleZ = 0;
    Color DLColor{0, 0, 0, 0};
  };

  static inline Published<GameManager> Instance;

  Ref<CharacterManager> _CharacterManager;
  int SpawnedCharacterIndex = 0;
  Ref<GameObject> SpawnedCharacterModel;
  std::vector<Ref<GameObject>> AttackButton;
  Ref<Transform> AnimalSpawnPoint;
  float timeLeft = 0;
  bool isTimeLevel = false;
  bool isFinished = false;
  Ref<GameObject> MainCanvas, MobileCanvas;
  Ref<Image> PlayerImage;
  Ref<Text> PlayerName;
  Ref<Text> SliderTextPlayerHealth;
  Ref<Slider> SliderPlayerXP;
  Ref<Text> SliderTextPlayerXP;
  Ref<Text> PlayerLevel;
  Ref<AudioSource> collectsound;
  Ref<GameObject> gameplaymusic;
  Ref<GameObject> MissionObjectivePanel;
  Ref<GameObject> cameraanim, foxeses;
  Ref<Text> MissionObjectiveText;
  Ref<Assigner> assigner;
  int textureIndex = 0;
  Ref<GameObject> LaodingGame;
  Ref<GameObject> PauseCanvas;
  int i = 0;
  Weather weather = Weather::Clear;  // declared by the design, read by nothing
  int currentTime = 0;
  std::vector<TimeSetting> Setting;  // by time of day: 0 Day, 1 Night
  Ref<GameObject> DirectionLight, Rain, Snow;
  Ref<Text> CoinsText;
  Ref<Text> DiamondText;
  Ref<GameObject> fox;
  Ref<GameObject> CanvasGameCompleted, CanvasGameFailed;
  Ref<GameObject> TimePanel;
  Ref<Text> TimeText;
  Ref<Text> FailureReasonText;  // shows the mission's `failureReason` on the failure screen
  int QuestCounter = 0;
  Ref<GameObject> QuestPanel, OpenImage, CloseImage;
  Ref<GameObject> QuestInfoPrefab;
  Ref<Transform> QuestContent;
  std::vector<Ref<GameObject>> QuestList;
  std::vector<Ref<Transform>> MannualAISpawn;
  Ref<GameObject> Buffalo, Cheetah, Elephant, Gazelle, Geraffe, Hippo, Hyena, Loin, Rhino, Tiger, Zebra;
  Ref<GameObject> RefButton;
  bool abc = false;
  float timer = 0;
  // The mission being played, with its kill counts and outcome; handed over by the scene's builder
  // (Mission::FromStore) before the first frame.
  Mission mission;
  // Raised with the player's animal once it is spawned; the scene builder hands it on to the
  // components that follow the animal (the compass, the cub).
  Event<Transform*> onAnimalSpawned;

  // --- mission start-up ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void SpawnedPlayer();
  void ManipulatePlayerInfo();
  void EnableSpecialAttack();
  void LevelSetUp();
  void startdelay();

  // --- objectives ---
  void OnMissionObjectivePanel();
  void SpawnQuestList();
  void ClearQuestList();
  void UpdateQuestPanel(int index);
  void OpenQuestPanel();

  // --- outcome and rewards ---
  void OnGameOver(float wait);
  // The failure sequence with the reason it shows (kept only for the first outcome of the level).
  void OnGameOver(float wait, const std::string& reason);
  Routine GameOver(float wait);
  void OnGameCompleted(float wait);
  Routine GameComplete(float wait);
  void completedelay();
  void RewardLevel();

  // --- navigation buttons ---
  void OnContinue();
  void OnPause();
  void OnResume();
  void OnRestart();
  void rewaterwait();
  void OnNext();
  void nextwait();
  void OnHome();
  Routine waitHome();

  // --- weather, time of day, attack buttons ---
  void SetupWeatherSystem();
  void AttackCounter(GameObject* button);

  // The level being played, or null when the mission's level is outside the catalogue.
  const LevelManager::Levels* CurrentLevelRecord();
  // The played animal's record, or null when its index is outside the catalogue.
  CharacterManager::Character* PlayedCharacter();
  // The opponent template of a species value, or null outside 0..10.
  GameObject* SpeciesTemplate(int species) const;
  // Writes a content fault to the log the first time it is met in this scene.
  void ContentError(const std::string& text);
  // The mission screen shown in front of the display, or null while the hunt is on screen: the
  // loading overlay, the completion or failure screen, the pause screen, the objective panel, in
  // that order (the first shown wins). The back key and the player's keys act on it alone.
  GameObject* ScreenInFront() const;
  // Whether the pause screen is up (the mission clock holds while it is).
  bool Paused() const;

 private:
  static void Show(const Ref<GameObject>& g, bool on);
  static void SetText(const Ref<Text>& t, std::string s);
  int StoredSkinIndex() const;
  const CharacterManager::CharacterTexture* PlayedSkin();
  void GoHome();
  // Stores what the mission of `level` reads when its scene starts, with the level selection's own
  // start (time of day, weather, the menu flag); false when the catalogue has no such level.
  static bool PrepareLevelStart(int level);
  bool introDue_ = false;  // the first mission of the installation: the intro plays
  std::set<std::string> reported_;
};

}  // namespace bf
