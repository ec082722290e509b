// The names of every saved value, and typed accessors for the single-valued ones. Keys that carry
// an index are built by appending the index to one of these texts (see IndexedKey).
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace bf {

// a + b, held at the ends of the int range: a balance or counter read from the store may be
// anything, and a wrap would turn the largest balance into a debt.
inline int SaturatingAdd(int a, int b) {
  int sum = 0;
  // The built-in reports overflow through its result, since a plain signed `a + b` that overflows
  // is undefined behaviour.
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both operands have the same sign, so the sign of `b` picks the end:
  // the largest int plus 1 stays the largest int.
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// A saved integer, float or text seen as a variable: reading it reads the store, assigning writes it.
class IntPref {
 public:
  // Keeps the address of the key, not a copy, so the string must outlive the accessor; a temporary
  // passed here would leave `key_` dangling.
  constexpr explicit IntPref(const std::string& key) : key_(&key) {}
  operator int() const;
  IntPref& operator=(int value);
  IntPref& operator+=(int delta) { return *this = SaturatingAdd(static_cast<int>(*this), delta); }
  // Checks the subtraction itself instead of adding `-delta`, because negating the smallest int
  // would overflow.
  IntPref& operator-=(int delta) {
    int diff = 0;
    if (!__builtin_sub_overflow(static_cast<int>(*this), delta, &diff)) return *this = diff;
    // A positive delta can only overflow downwards, a negative one upwards. Zero is no floor: 5
    // minus 8 stores -3, so a caller that needs a balance to stay non-negative must compare before
    // it subtracts.
    return *this = delta > 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  }
  const std::string& key() const { return *key_; }

 private:
  const std::string* key_;
};

// Has no `+=` or `-=`, so a change is written as a read, a sum and an assignment.
class FloatPref {
 public:
  constexpr explicit FloatPref(const std::string& key) : key_(&key) {}
  operator float() const;
  FloatPref& operator=(float value);
  const std::string& key() const { return *key_; }

 private:
  const std::string* key_;
};

class StringPref {
 public:
  constexpr explicit StringPref(const std::string& key) : key_(&key) {}
  // Applies only where a std::string is expected; code that calls a string member on the value
  // needs `get()` first.
  operator std::string() const { return get(); }
  std::string get() const;
  StringPref& operator=(std::string_view value);
  const std::string& key() const { return *key_; }

 private:
  const std::string* key_;
};

// "Level" + 15 -> "Level15"; "CharacterSpecialAttack" + 0 + 3 -> "CharacterSpecialAttack03".
std::string IndexedKey(std::string_view prefix, int index);
// The indices are joined without a separator, so 1 and 12 would give the same key as 11 and 2.
// Keys stay distinct as long as the second index is a single digit.
std::string IndexedKey(std::string_view prefix, int first, int second);

// Members with a leading underscore are key texts, the others read and write the store under them.
// Saved progress is found by these texts, so changing one makes values already stored under it
// read as absent.
struct GlobalValues {
  static inline const std::string _Coins = "CC";
  static inline const std::string _Diamonds = "DD";
  static inline const std::string _FirstRun = "FirstRun";
  static inline const std::string _Level = "Level";
  static inline const std::string _CurrentLevel = "CurrentLevel";
  // The same text that IndexedKey builds from `_CurrentLevel` and 1, so `_CurrentLevel` cannot
  // also serve as an indexed prefix without sharing this value.
  static inline const std::string _CurrentLevel1 = "CurrentLevel1";
  static inline const std::string _Music = "Music";
  static inline const std::string _Sound = "Sound";
  static inline const std::string _Quality = "Quality";
  static inline const std::string _Sensitivity = "Sensitivity";
  static inline const std::string _Time = "Time";
  static inline const std::string _Weather = "Weather";
  static inline const std::string _PrivacyPolicyAcceptance = "PrivacyPolicyAcceptance";
  static inline const std::string _PlayerName = "PlayerName";
  static inline const std::string _PlayerPanel = "PlayerPanel";
  static inline const std::string _WolfTexturePanelFirstTime = "WolfTexturePanelFirstTime";
  static inline const std::string _CharacterTextureIndex = "CharacterTextureIndex";
  static inline const std::string _CharacterHealth = "CharacterHealth";
  static inline const std::string _CharacterDamage = "CharacterDamage";
  static inline const std::string _CharacterDefence = "CharacterDefence";
  static inline const std::string _CharacterMovement = "CharacterMovement";
  static inline const std::string _RequiredXp = "RequiredXp";
  static inline const std::string _CurrentCharacterXp = "CurrentCharacterXp";
  static inline const std::string _PlayerLevel = "PlayerLevel";
  static inline const std::string _CharacterID = "CharacterID";
  static inline const std::string _CharacterName = "CharacterName";
  static inline const std::string _CharacterLevel = "CharacterLevel";
  static inline const std::string _CharacterXP = "CharacterLevel";  // the same text as _CharacterLevel
  // CharacterManager stores 0 for locked and 1 for unlocked, the reverse of `IsLock`;
  // `_CharacterSelectedStatus` likewise holds 0 for selected.
  static inline const std::string _CharacterLockStatus = "CharacterLockStatus";
  static inline const std::string _CharacterSelectedStatus = "CharacterSelectedStatus";
  static inline const std::string _Health = "Health";
  static inline const std::string _Damage = "Damage";
  static inline const std::string _Defence = "Defence";
  static inline const std::string _MovementSpeed = "MovementSpeed";
  static inline const std::string _CharacterSpecialAttack = "CharacterSpecialAttack";

  // Each key must be declared above its accessor, as the initialiser of a static member sees only
  // the members before it.
  static inline IntPref Coins{_Coins};
  static inline IntPref Diamonds{_Diamonds};
  static inline IntPref FirstRun{_FirstRun};
  static inline IntPref CurrentLevel{_CurrentLevel};
  static inline IntPref CurrentLevel1{_CurrentLevel1};
  static inline IntPref Music{_Music};
  static inline IntPref Sound{_Sound};
  static inline IntPref Quality{_Quality};
  static inline FloatPref Sensitivity{_Sensitivity};
  static inline IntPref Time{_Time};
  static inline IntPref Weather{_Weather};
  static inline IntPref PrivacyPolicyAcceptance{_PrivacyPolicyAcceptance};
  static inline StringPref PlayerName{_PlayerName};
  static inline IntPref PlayerPanel{_PlayerPanel};
  static inline IntPref WolfTexturePanelFirstTime{_WolfTexturePanelFirstTime};
  static inline IntPref RequiredXP{_RequiredXp};
  static inline IntPref CharacterHealth{_CharacterHealth};
  static inline IntPref CharacterDamage{_CharacterDamage};
  static inline IntPref CharacterDefence{_CharacterDefence};
  static inline IntPref CharacterMovementSpeed{_CharacterMovement};
  // Reads the bare key as an int. The XP of each animal is a separate value: CharacterManager adds
  // the animal's index to this text and reads a float.
  static inline IntPref CurrentCharacterXP{_CurrentCharacterXp};
  static inline IntPref PlayerLevel{_PlayerLevel};
};

}  // namespace bf
