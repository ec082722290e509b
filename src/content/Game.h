// The game as content: its designed catalogues and the builders of its three scenes (0 splash,
// 1 menu, 2 gameplay), registered with an engine by the app.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "content/Catalogue.h"
#include "platform/sdk/ReleaseSettings.h"

namespace bf {

class Engine;

struct GameContent {
  std::filesystem::path folder;  // where animals.json, levels.json and release.json were found
  AnimalCatalogue animals;
  LevelCatalogue levels;
  // release.json, read and checked once with the catalogues; scenes use this copy when it is set.
  ReleaseSettings release;
  bool releaseLoaded = false;
};

// The folder holding the game's data files: $BRAKENFELL_DATA, else data/ next to the program or in
// the source tree it was built from.
std::filesystem::path FindContentFolder(const std::filesystem::path& programPath = {});

// Loads and checks every data file; false with one message naming the file, the entry and the fault.
bool LoadGameContent(const std::filesystem::path& folder, GameContent& out, std::string* error);

void RegisterScenes(Engine& engine, std::shared_ptr<const GameContent> content);

}  // namespace bf
