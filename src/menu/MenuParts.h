// What the menu manager's parts share: its catalogue look-ups, which name the operation and the
// index in an error line when the record is missing, and small widget setters that take unset widgets.
#pragma once

#include <string>

#include <fmt/format.h>

#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bf::menuparts {

using Character = CharacterManager::Character;

// Floats as the player reads them: shortest form, no trailing zeros (120, 41.5).
inline std::string Number(float v) { return fmt::format("{}", v); }

inline void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* w = t.get()) w->text = s;
}

// The maximum goes first, so a listener told of the new value already sees the range it belongs
// to. With a minimum of 0, a value of 120 and a maximum of 200 fill 0.6 of the bar.
inline void SetBar(const Ref<Slider>& s, float max, float value) {
  if (Slider* w = s.get()) {
    w->SetMaxValue(max);
    w->SetValue(value);
  }
}

inline void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}

inline GameObject* ObjectOf(const Ref<Button>& b) { return b ? b->gameObject() : nullptr; }

inline int CatalogueSize(const Ref<CharacterManager>& m) { return m ? static_cast<int>(m->Characters.size()) : 0; }

// The result is the catalogue's own record, not a copy: BuyAnimal unlocks an animal by writing
// through it. Callers test for null and give up, as the error is already logged here.
inline Character* AnimalAt(const Ref<CharacterManager>& m, int index, const char* operation) {
  Character* c = m ? m->CharacterAt(index) : nullptr;
  if (!c) Debug::LogErrorf("{}: no animal at index {} (the catalogue has {})", operation, index, CatalogueSize(m));
  return c;
}

// With 3 attacks, 0 to 2 pass while -1 and 3 are logged and give null. The sign is tested first
// because -1 cast to size_t would become a huge index.
inline CharacterManager::CharacterSpecailAttack* AttackOf(Character& c, int animal, int attack, const char* operation) {
  if (attack < 0 || attack >= static_cast<int>(c.CharacterAttack.size())) {
    Debug::LogErrorf("{}: animal {} has no attack {} (it has {})", operation, animal, attack, c.CharacterAttack.size());
    return nullptr;
  }
  return &c.CharacterAttack[static_cast<size_t>(attack)];
}

// The skin's `isLock` reads the other way round from the animal's `IsLock`: non-zero means owned,
// and buying sets it to 1.
inline CharacterManager::CharacterTexture* SkinOf(Character& c, int animal, int skin, const char* operation) {
  if (skin < 0 || skin >= static_cast<int>(c.CharacterTextures.size())) {
    Debug::LogErrorf("{}: animal {} has no skin {} (it has {})", operation, animal, skin, c.CharacterTextures.size());
    return nullptr;
  }
  return &c.CharacterTextures[static_cast<size_t>(skin)];
}

// Neither index is checked here, unlike in AttackOf; any non-zero stored number counts as owned.
inline bool AttackOwned(int animal, int attack) {
  return PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterSpecialAttack, animal, attack)) != 0;
}

// Holds the skin last tried on, written before ownership is looked at, so it may name one not
// bought.
inline const std::string kTextureIndexNew = "TextureIndexNew";
// Base of the ownership keys for skins 1 to 4. The keys carry no animal index, so they are saved
// and reloaded when the player's animal changes.
inline const std::string kTexture = "Texture";

}  // namespace bf::menuparts
