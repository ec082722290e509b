/*
 * Typed preference accessors hold no value of their own: every read and assignment goes straight
 * to the store under the accessor's key.
 */
#include "core/GlobalValues.h"

#include <fmt/format.h>

#include "platform/store/PreferenceStore.h"

namespace bf {

// Only a pointer to the key text is kept, so that string must outlive the accessor.
IntPref::operator int() const { return PlayerPrefs::GetInt(*key_); }
IntPref& IntPref::operator=(int value) {
  PlayerPrefs::SetInt(*key_, value);
  return *this;
}

FloatPref::operator float() const { return PlayerPrefs::GetFloat(*key_); }
FloatPref& FloatPref::operator=(float value) {
  PlayerPrefs::SetFloat(*key_, value);
  return *this;
}

std::string StringPref::get() const { return PlayerPrefs::GetString(*key_); }
StringPref& StringPref::operator=(std::string_view value) {
  PlayerPrefs::SetString(*key_, value);
  return *this;
}

std::string IndexedKey(std::string_view prefix, int index) { return fmt::format("{}{}", prefix, index); }
std::string IndexedKey(std::string_view prefix, int first, int second) {
  return fmt::format("{}{}{}", prefix, first, second);
}

}  // namespace bf
