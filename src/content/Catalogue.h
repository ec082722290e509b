// Loads the designed catalogues (data/animals.json, data/levels.json) into the records of the two
// catalogue owners, and checks them against what the game relies on. A bad file gives one message
// naming the file, the entry (e.g. "levels[7].Opponents[1].Animal") and what is wrong.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/CharacterManager.h"
#include "levels/LevelManager.h"

namespace bf {

using AnimalCatalogue = std::vector<CharacterManager::Character>;
using LevelCatalogue = std::vector<LevelManager::Levels>;

// `fileName` only names the source in messages. Each returns false with *error set on a bad file.
bool ParseAnimalCatalogue(std::string_view json, std::string_view fileName, AnimalCatalogue& out, std::string* error);
bool ParseLevelCatalogue(std::string_view json, std::string_view fileName, LevelCatalogue& out, std::string* error);

bool LoadAnimalCatalogue(const std::filesystem::path& file, AnimalCatalogue& out, std::string* error);
bool LoadLevelCatalogue(const std::filesystem::path& file, LevelCatalogue& out, std::string* error);

// Reads a whole file; false with *error when it cannot be read.
bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string* error);

}  // namespace bf
