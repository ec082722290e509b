#include "core/CharacterManager.h"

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
  }
}

void CharacterManager::StartProgress() {
  if (GlobalValues::FirstRun != 0) {
    LoadCharacterData();
    return;
  }
  GlobalValues::FirstRun = 1;
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, 0), 1);
  GlobalValues::Sound = 1;
  GlobalValues::Music = 1;
  GlobalValues::RequiredXP = 100;
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_PlayerLevel, 0), 1);
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterSpecialAttack, 0, 4), 1);
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterSpecialAttack, 0, 3), 1);
  ResetCharacterData();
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
