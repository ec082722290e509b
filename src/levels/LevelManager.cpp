/*
 * Keeps the level catalogue, builds the selection screen's buttons from it and acts on a selected
 * level. Each spawn method hands one rule set to SpawnList, which swaps the old buttons for new
 * ones and wires their clicks. A click goes through Select, which stores the current level, moves
 * the highlight and arms that mode's start button; pressing it calls StartLevel. SpawnedLevels
 * ties the steps together: Select finds a button by its position there, so list order must follow
 * level order.
 */
#include "levels/LevelManager.h"

#include <algorithm>
#include <string>

#include "core/GlobalValues.h"
#include "levels/LevelButton.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/PreferenceStore.h"

namespace bf {

void LevelManager::Awake() {
  // A manager made by a later menu scene keeps serving its own scene; the first one stays the catalogue.
  if (!Instance) {
    Instance = this;
    DontDestroyOnLoad(gameObject());
  }
}

LevelManager::Levels* LevelManager::LevelAt(int index) {
  // Checked before the cast, since a negative index would turn into a huge unsigned one. The
  // pointer goes into the vector, so don't hold it across a change to _Levels.
  if (index < 0 || index >= static_cast<int>(_Levels.size())) return nullptr;
  return &_Levels[static_cast<size_t>(index)];
}

const std::shared_ptr<Sprite>* LevelManager::SpeciesIcon(OpponentAnimal animal) const {
  // Indexed by the enum's value, so the order must match OpponentAnimal. The result points at the
  // member itself, which may still hold no sprite.
  const std::shared_ptr<Sprite>* icons[kSpeciesCount] = {&Buffalo, &Cheetah, &Elephant, &Gazelle, &Geraffe, &Hippo,
                                                         &Hyena,   &Loin,    &Rhino,    &Tiger,   &Zebra};
  int i = static_cast<int>(animal);
  return i >= 0 && i < kSpeciesCount ? icons[i] : nullptr;
}

const char* OpponentAnimalName(LevelManager::OpponentAnimal animal) {
  static const char* const names[LevelManager::kSpeciesCount] = {
      "Buffalo", "Cheetah", "Elephant", "Gazelle", "Giraffe", "Hippo", "Hyena", "Loin", "Rhino", "Tiger", "Zebra"};
  int i = static_cast<int>(animal);
  return i >= 0 && i < LevelManager::kSpeciesCount ? names[i] : "";
}

// --- The level-selection screen ---

namespace {

// How one list labels its buttons.
enum class Label { Plus1, Level1Plus1, Plus1UpTo14, MinusFourteen };

std::string LabelFor(Label rule, int i) {
  switch (rule) {
    case Label::Plus1:
      return "Level " + std::to_string(i + 1);
    case Label::Level1Plus1:
      return "Level1 " + std::to_string(i + 1);
    case Label::Plus1UpTo14:
      // Index 14 gives "Level 15"; from 15 on the empty result makes SpawnList leave the
      // template's own text.
      return i <= 14 ? "Level " + std::to_string(i + 1) : std::string();
    case Label::MinusFourteen:
      // Restarts the numbering for the second mode: index 15 gives "Level 1".
      return "Level " + std::to_string(i - 14);
  }
  return {};
}

void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}

}  // namespace

// The spawn methods fill this by position, so reordering fields, above all the adjacent bools,
// would still compile but change the lists.
struct LevelManager::ListSpec {
  int first, last;  // level indices, clipped to the catalogue before use
  bool firstMode;   // which click handler the buttons call
  Label label;
  bool setLevelNum, icons, preselect;
};

void LevelManager::Start() {
  if (Button* b = ButtonRace.get()) b->interactable = false;
  if (Button* b = ButtonRace2.get()) b->interactable = false;
  // Lifts a paused or slowed clock back to normal speed; a faster one, such as 2, is kept.
  if (bf::Time::timeScale() <= 1.0f) bf::Time::SetTimeScale(1.0f);
}

bool LevelManager::IsUnlocked(int index) {
  // Any value other than 0 counts as open, even a negative one.
  return PlayerPrefs::GetInt(IndexedKey(GlobalValues::_Level, index)) != 0;
}

const std::shared_ptr<Sprite>& LevelManager::LevelTypeIcon(LevelType type) const {
  switch (type) {
    case LevelType::TimeAttack:
      return SpriteForTimeRace;
    case LevelType::DrinkWater:
      return SpriteForNoramlRace;
    default:
      return SpriteForNoTrafficRace;
  }
}

void LevelManager::SpawnFirstModeLevels() {
  SpawnList({0, kSecondModeFirstLevel - 1, true, Label::Plus1, true, false, false});
}
void LevelManager::SpawnSecondModeLevels() {
  SpawnList({kSecondModeFirstLevel, kSecondModeLastLevel, false, Label::Level1Plus1, true, false, false});
}
void LevelManager::SpawnLevelsButton() {
  SpawnList({0, static_cast<int>(_Levels.size()) - 1, true, Label::Plus1UpTo14, false, true, true});
}
void LevelManager::SpawnLevelsButton_1() {
  SpawnList({kSecondModeFirstLevel, static_cast<int>(_Levels.size()) - 1, false, Label::MinusFourteen, false,
             true, false});
}

void LevelManager::SpawnList(const ListSpec& spec) {
  // A list always replaces the one on show, so that level i's button sits where the click
  // handlers look for it.
  DestroyAllLevels();
  GameObject* prefab = ButtonPrefabs.get();
  if (!prefab) {
    Debug::LogError("LevelManager: no level button template to make the list from");
    return;
  }
  // With 20 levels, a list meant to end at 28 ends at 19; an empty catalogue gives -1 and the loop
  // never runs.
  const int last = std::min(spec.last, static_cast<int>(_Levels.size()) - 1);
  const int current = GlobalValues::CurrentLevel;
  for (int i = spec.first; i <= last; ++i) {
    Levels& level = _Levels[static_cast<size_t>(i)];
    GameObject* copy = Instantiate(prefab, level.SpawnedPosition.get());
    if (!copy) continue;
    // Recorded before the LevelButton check, so a copy without that component still holds its
    // place in the order.
    SpawnedLevels.emplace_back(copy);
    auto* lb = copy->GetComponent<LevelButton>();
    if (lb) {
      if (std::string label = LabelFor(spec.label, i); !label.empty() && lb->LevelNumber)
        lb->LevelNumber->text = label;
      if (spec.setLevelNum) lb->levelNum = i;
      if (spec.icons && lb->LevelImage) lb->LevelImage->sprite = LevelTypeIcon(level.LevelType);
      Show(lb->lockedImage, !IsUnlocked(i));
    }
    // Must follow the emplace_back above: Select looks the button up in SpawnedLevels to highlight
    // it.
    if (spec.preselect && current == i) {
      if (lb) Show(lb->SelectedIcon, true);
      OnClickLevelButton(i);
    }
    if (auto* button = copy->GetComponent<Button>()) {
      const bool firstMode = spec.firstMode;
      // The index and mode are captured by value because the click comes long after this loop has
      // ended.
      button->onClick.AddListener(this, [this, i, firstMode] {
        if (firstMode)
          OnClickLevelButton(i);
        else
          OnClickLevelButton2(i);
      });
    }
  }
}

void LevelManager::DestroyAllLevels() {
  for (Ref<GameObject>& g : SpawnedLevels)
    if (GameObject* o = g.get()) {
      o->SetActive(false);  // gone from the screen now; the object itself goes at the end of the frame
      Destroy(o);
    }
  SpawnedLevels = {};
}

void LevelManager::OnClickLevelButton(int index) {
  Select(index, true);
}

void LevelManager::OnClickLevelButton2(int index) {
  Select(index, false);
}

void LevelManager::Select(int index, bool firstMode) {
  const Levels* level = LevelAt(index);
  // Leaves early, before anything is stored, so a bad index keeps the previous selection whole.
  if (!level) {
    Debug::LogWarning(
        fmt::format("LevelManager: no level {} to select (the catalogue has {})", index, _Levels.size()));
    return;
  }
  Debug::Log(std::to_string(index));
  GlobalValues::CurrentLevel = index;
  if (PlaySoundOnClick) PlaySoundOnClick(0);

  for (Ref<GameObject>& g : SpawnedLevels)
    if (GameObject* o = g.get())
      if (auto* lb = o->GetComponent<LevelButton>()) Show(lb->SelectedIcon, false);
  // Turns a level index into a list position: second-mode level 17 is button 2, as that list
  // starts at 15.
  const int position = firstMode ? index : index - kSecondModeFirstLevel;
  if (position >= 0 && position < static_cast<int>(SpawnedLevels.size()))
    if (GameObject* o = SpawnedLevels[static_cast<size_t>(position)].get())
      if (auto* lb = o->GetComponent<LevelButton>()) Show(lb->SelectedIcon, true);

  if (Text* t = TextRaceDetail.get()) t->text = level->Detail;

  if (Button* start = (firstMode ? ButtonRace : ButtonRace2).get()) {
    // A locked level still becomes the current one and shows its description; only starting it is
    // barred.
    if (IsUnlocked(index)) {
      start->interactable = true;
      // Without this, each selection would add another listener, and one press would also start
      // the levels picked earlier.
      start->onClick.RemoveAllListeners();  // the scene's own wiring stays
      start->onClick.AddListener(this, [this, index] { StartLevel(index); });
    } else {
      start->interactable = false;
    }
  }
  if (firstMode)
    if (Text* t = TextRaceType.get()) t->text = "Level # " + std::to_string(index + 1);
}

void LevelManager::StartLevel(int levelNumber) {
  const Levels* level = LevelAt(levelNumber);
  if (!level) {
    Debug::LogWarning(fmt::format("LevelManager: no level {} to start (the catalogue has {})", levelNumber,
                                  _Levels.size()));
    return;
  }
  PreferenceStore::Batch save;  // the level's time of day and weather together
  // Stored as plain numbers, so renumbering the Time or Wheather enumerators would change what
  // saved values mean.
  GlobalValues::Time = static_cast<int>(level->Time);
  GlobalValues::Weather = static_cast<int>(level->Wheather);
  Show(LoadingScreen, true);
}

}  // namespace bf
