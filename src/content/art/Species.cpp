/*
 * Converts between Species values, model names and opponent numbers, using the enum value as the
 * index into both the name table and kAllSpecies. Name lookup ignores case.
 */
#include "content/art/Species.h"

#include <cctype>
#include <string>

namespace bf::art {

namespace {
// Must stay in enum order: ModelName indexes it by enum value, and SpeciesFromModelName turns a
// matching position back into a species through kAllSpecies.
constexpr std::array<std::string_view, kSpeciesCount> kNames = {
    "buffalo", "cheetah", "elephant", "gazelle", "giraffe", "hippo", "hyena",   "lion",
    "rhino",   "tiger",   "zebra",    "wolf",    "fox",     "bear",  "wolf-cub"};
}  // namespace

std::string_view ModelName(Species s) {
  const auto i = static_cast<size_t>(s);
  return i < kNames.size() ? kNames[i] : std::string_view("wolf");
}

std::optional<Species> SpeciesFromModelName(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The level catalogue's own spellings.
  if (key == "geraffe") key = "giraffe";
  if (key == "loin") key = "lion";
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == key) return kAllSpecies[i];
  return std::nullopt;
}

std::optional<Species> OpponentSpecies(int index) {
  if (index < 0 || index >= kOpponentSpeciesCount) return std::nullopt;
  return kAllSpecies[static_cast<size_t>(index)];
}

}  // namespace bf::art
