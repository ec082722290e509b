// The animals the art knows how to build: the eleven opponent species (in the order of the level
// catalogue's species numbers) and the playable animals, with their display and model names.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace bf::art {

enum class Species {
  Buffalo = 0,
  Cheetah,
  Elephant,
  Gazelle,
  Giraffe,
  Hippo,
  Hyena,
  Lion,
  Rhino,
  Tiger,
  Zebra,
  Wolf,
  Fox,
  Bear,
  WolfCub,
};

inline constexpr int kSpeciesCount = 15;
inline constexpr int kOpponentSpeciesCount = 11;  // Buffalo .. Zebra

inline constexpr std::array<Species, kSpeciesCount> kAllSpecies = {
    Species::Buffalo, Species::Cheetah, Species::Elephant, Species::Gazelle, Species::Giraffe,
    Species::Hippo,   Species::Hyena,   Species::Lion,     Species::Rhino,   Species::Tiger,
    Species::Zebra,   Species::Wolf,    Species::Fox,      Species::Bear,    Species::WolfCub};

// The animals a player can be, each with several skins.
inline constexpr std::array<Species, 5> kPlayableSpecies = {Species::Wolf, Species::Fox, Species::Bear,
                                                            Species::Lion, Species::Tiger};

// Lower-case model name ("wolf", "wolf-cub", "giraffe") as content files refer to it.
std::string_view ModelName(Species s);
// The species of a model name, or nothing for a name the art does not know.
std::optional<Species> SpeciesFromModelName(std::string_view name);
// The species of an opponent number from the level catalogue (0..10), or nothing outside it.
std::optional<Species> OpponentSpecies(int index);

}  // namespace bf::art
