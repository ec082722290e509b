#include "core/CharacterManager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>
#include <vector>

#include "core/GlobalValues.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/store/PreferenceStore.h"

namespace bf {

void CharacterManager::Awake() {
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void CharacterManager::WriteCharacter(int i) {
  const Character& c = Characters[static_cast<size_t>(i)];
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterID, i), c.CharacterId);
  PlayerPrefs::SetString(IndexedKey(GlobalValues::_CharacterName, i), c.CharacterName);
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterLockStatus, i), c.IsLock ? 0 : 1);
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterSelectedStatus, i), c.IsSelected ? 0 : 1);
  PlayerPrefs::SetFloat(IndexedKey(GlobalValues::_Health, i), c.CharacterSkills.Health);
  PlayerPrefs::SetFloat(IndexedKey(GlobalValues::_Damage, i), c.CharacterSkills.Damage);
  PlayerPrefs::SetFloat(IndexedKey(GlobalValues::_Defence, i), c.CharacterSkills.Defence);
  PlayerPrefs::SetFloat(IndexedKey(GlobalValues::_MovementSpeed, i), c.CharacterSkills.MovementSpeed);
}

void CharacterManager::ResetCharacterData() {
  for (int i = 0; i < static_cast<int>(Characters.size()); ++i) WriteCharacter(i);
}

void CharacterManager::SaveCharacterData(int index) {
  if (index < 0 || index >= static_cast<int>(Characters.size())) {
    Debug::LogErrorf("SaveCharacterData: no animal at index {} (the catalogue has {})", index, Characters.size());
    return;
  }
  WriteCharacter(index);
}

void CharacterManager::LoadCharacterData() {
  for (int i = 0; i < static_cast<int>(Characters.size()); ++i) {
    Character& c = Characters[static_cast<size_t>(i)];
    const Character designed = c;
    c.CharacterId = PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterID, i));
    c.CharacterName = PlayerPrefs::GetString(IndexedKey(GlobalValues::_CharacterName, i));
    c.CharacterLevel = PlayerPrefs::GetInt(IndexedKey(GlobalValues::_PlayerLevel, i));
    c.CurrentCharacterXP = PlayerPrefs::GetFloat(IndexedKey(GlobalValues::_CurrentCharacterXp, i));
    LockStatus = PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterLockStatus, i));
    c.IsLock = LockStatus == 0;
    SelectedStatus = PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterSelectedStatus, i));
    c.IsSelected = SelectedStatus == 0;
    c.CharacterSkills.Health = PlayerPrefs::GetFloat(IndexedKey(GlobalValues::_Health, i));
    c.CharacterSkills.Damage = PlayerPrefs::GetFloat(IndexedKey(GlobalValues::_Damage, i));
    c.CharacterSkills.Defence = PlayerPrefs::GetFloat(IndexedKey(GlobalValues::_Defence, i));
    c.CharacterSkills.MovementSpeed = PlayerPrefs::GetFloat(IndexedKey(GlobalValues::_MovementSpeed, i));
    CheckLoadedStats(i, designed);
  }
}

namespace {
// Far above anything an upgrade reaches, low enough that no sum or product of them overflows.
constexpr float kMaxStat = 100000.0f;
}  // namespace

// Stored values come from outside the game's control (an edited or damaged file): a NaN speed
// freezes the animal, a zero health loses every mission at once. An absent key still reads as 0.
void CharacterManager::CheckLoadedStats(int i, const Character& designed) {
  Character& c = Characters[static_cast<size_t>(i)];
  struct Stat {
    const std::string& key;
    float& value;
    float designed;
    bool positive;  // 0 is unplayable too
  } stats[] = {{GlobalValues::_Health, c.CharacterSkills.Health, designed.CharacterSkills.Health, true},
               {GlobalValues::_Damage, c.CharacterSkills.Damage, designed.CharacterSkills.Damage, false},
               {GlobalValues::_Defence, c.CharacterSkills.Defence, designed.CharacterSkills.Defence, false},
               {GlobalValues::_MovementSpeed, c.CharacterSkills.MovementSpeed, designed.CharacterSkills.MovementSpeed,
                true}};
  for (Stat& s : stats) {
    const std::string key = IndexedKey(s.key, i);
    if (!PlayerPrefs::HasKey(key)) continue;
    const float stored = s.value;
    float fixed = stored;
    if (!std::isfinite(stored) || stored < 0 || (s.positive && stored == 0)) {
      fixed = std::clamp(std::isfinite(s.designed) ? s.designed : 0.0f, 0.0f, kMaxStat);
    } else if (stored > kMaxStat) {
      fixed = kMaxStat;
    }
    if (fixed == stored) continue;
    s.value = fixed;
    Debug::LogWarning(fmt::format("LoadCharacterData: the stored \"{}\" ({}) is out of range; using {}", key, stored,
                                  fixed));
  }
  if (!std::isfinite(c.CurrentCharacterXP) || c.CurrentCharacterXP < 0 || c.CurrentCharacterXP > 1.0e9f) {
    Debug::LogWarning(fmt::format("LoadCharacterData: the stored \"{}\" ({}) is out of range; using 0",
                                  IndexedKey(GlobalValues::_CurrentCharacterXp, i), c.CurrentCharacterXP));
    c.CurrentCharacterXP = 0;
  }
}

namespace {

using Stored = std::variant<int, float, std::string>;
constexpr size_t kDefaultWrites = 8;  // FirstRun and the seven defaults
constexpr size_t kWritesPerAnimal = 8;

// What a first start writes, in the order in which earlier builds committed it key by key.
std::vector<std::pair<std::string, Stored>> FirstStartWrites(const std::vector<CharacterManager::Character>& animals) {
  std::vector<std::pair<std::string, Stored>> w = {
      {GlobalValues::_FirstRun, 1},
      {IndexedKey(GlobalValues::_Level, 0), 1},
      {GlobalValues::_Sound, 1},
      {GlobalValues::_Music, 1},
      {GlobalValues::_RequiredXp, 100},
      {IndexedKey(GlobalValues::_PlayerLevel, 0), 1},
      {IndexedKey(GlobalValues::_CharacterSpecialAttack, 0, 4), 1},
      {IndexedKey(GlobalValues::_CharacterSpecialAttack, 0, 3), 1}};
  for (int i = 0; i < static_cast<int>(animals.size()); ++i) {
    const auto& c = animals[static_cast<size_t>(i)];
    w.emplace_back(IndexedKey(GlobalValues::_CharacterID, i), c.CharacterId);
    w.emplace_back(IndexedKey(GlobalValues::_CharacterName, i), c.CharacterName);
    w.emplace_back(IndexedKey(GlobalValues::_CharacterLockStatus, i), c.IsLock ? 0 : 1);
    w.emplace_back(IndexedKey(GlobalValues::_CharacterSelectedStatus, i), c.IsSelected ? 0 : 1);
    w.emplace_back(IndexedKey(GlobalValues::_Health, i), c.CharacterSkills.Health);
    w.emplace_back(IndexedKey(GlobalValues::_Damage, i), c.CharacterSkills.Damage);
    w.emplace_back(IndexedKey(GlobalValues::_Defence, i), c.CharacterSkills.Defence);
    w.emplace_back(IndexedKey(GlobalValues::_MovementSpeed, i), c.CharacterSkills.MovementSpeed);
  }
  return w;
}

}  // namespace

// Earlier builds committed the first start key by key, "FirstRun" first, so a kill or a full disk
// could leave only the first keys of it: no level unlocked, animals with no health. Such a store
// holds exactly a leading part of the sequence; its missing rest is written now. A store that holds
// the whole of it up to some animal's record and none of the later ones is a store written before
// those animals joined the catalogue, and they load as absent keys read. Anything else (keys present
// after a gap) was not left by a first start and is not touched.
void CharacterManager::FinishFirstStart() {
  const auto writes = FirstStartWrites(Characters);
  size_t done = 0;
  while (done < writes.size() && PlayerPrefs::HasKey(writes[done].first)) ++done;
  if (done == writes.size()) return;
  for (size_t j = done; j < writes.size(); ++j)
    if (PlayerPrefs::HasKey(writes[j].first)) return;
  if (done >= kDefaultWrites + kWritesPerAnimal && (done - kDefaultWrites) % kWritesPerAnimal == 0) return;
  PreferenceStore::Batch batch;
  for (size_t j = done; j < writes.size(); ++j) {
    const auto& [key, value] = writes[j];
    if (const int* v = std::get_if<int>(&value)) {
      PlayerPrefs::SetInt(key, *v);
    } else if (const float* f = std::get_if<float>(&value)) {
      PlayerPrefs::SetFloat(key, *f);
    } else {
      PlayerPrefs::SetString(key, std::get<std::string>(value));
    }
  }
  if (batch.Commit())
    Debug::LogWarning(fmt::format("Progress start-up: the first start had been interrupted after {} of its {} "
                                  "values; wrote the other {}",
                                  done, writes.size(), writes.size() - done));
}

void CharacterManager::StartProgress() {
  if (GlobalValues::FirstRun != 0) {
    FinishFirstStart();
    if (const int required = GlobalValues::RequiredXP; required < 1) {
      Debug::LogWarning(fmt::format("Progress start-up: the stored \"{}\" ({}) is out of range; using 100",
                                    GlobalValues::_RequiredXp, required));
      GlobalValues::RequiredXP = 100;
    }
    LoadCharacterData();
    return;
  }
  // All or nothing: a start cut short leaves a fresh installation, never a store marked as started
  // without its defaults. The mark is written last as well.
  PreferenceStore::Batch batch;
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, 0), 1);
  GlobalValues::Sound = 1;
  GlobalValues::Music = 1;
  GlobalValues::RequiredXP = 100;
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_PlayerLevel, 0), 1);
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterSpecialAttack, 0, 4), 1);
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterSpecialAttack, 0, 3), 1);
  ResetCharacterData();
  GlobalValues::FirstRun = 1;
  batch.Commit();
}

CharacterManager::Character* CharacterManager::CharacterAt(int index) {
  if (index < 0 || index >= static_cast<int>(Characters.size())) return nullptr;
  return &Characters[static_cast<size_t>(index)];
}

int CharacterManager::FirstSelectedIndex() const {
  for (size_t i = 0; i < Characters.size(); ++i)
    if (Characters[i].IsSelected) return static_cast<int>(i);
  return -1;
}

}  // namespace bf
