/*
 * Finds the data folder, loads its three files into one GameContent and registers the scene
 * builders. Each builder shares ownership of that content, which therefore lives as long as the
 * registrations do.
 */
#include "content/Game.h"

#include <cstdlib>

#include "content/SplashScene.h"
#include "content/GameplayScene.h"
#include "content/MenuScene.h"
#include "core/CharacterManager.h"
#include "levels/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace bf {
namespace {

// The error_code form makes an unreadable folder count as "no" instead of throwing.
bool HasContent(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "animals.json", ec);
}

}  // namespace

// A non-empty variable wins without a look inside the folder. Otherwise up to four levels are
// tried: for /a/b/c/game these start with /a/b/c/data, then /a/b/data.
std::filesystem::path FindContentFolder(const std::filesystem::path& programPath) {
  if (const char* env = std::getenv("BRAKENFELL_DATA"); env && *env) return env;
  std::error_code ec;
  if (!programPath.empty()) {
    auto dir = std::filesystem::weakly_canonical(programPath, ec).parent_path();
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path())
      if (HasContent(dir / "data")) return dir / "data";
  }
  return std::filesystem::path(BRAKENFELL_SOURCE_DIR) / "data";
}

// Fills a local copy, so `out` changes only when all three files are good.
bool LoadGameContent(const std::filesystem::path& folder, GameContent& out, std::string* error) {
  GameContent loaded;
  loaded.folder = folder;
  if (!LoadAnimalCatalogue(folder / "animals.json", loaded.animals, error)) return false;
  if (!LoadLevelCatalogue(folder / "levels.json", loaded.levels, error)) return false;
  if (std::string problem = LoadReleaseSettings(folder / "release.json", loaded.release); !problem.empty()) {
    if (error) *error = std::move(problem);
    return false;
  }
  loaded.releaseLoaded = true;
  out = std::move(loaded);
  return true;
}

void RegisterScenes(Engine& engine, std::shared_ptr<const GameContent> content) {
  engine.RegisterScene(0, "Splash", [content](Scene& s) { BuildSplashScene(s, *content); });
  engine.RegisterScene(1, "MainMenu", [content](Scene& s) { BuildMenuScene(s, *content); });
  engine.RegisterScene(2, "GamePlay", [content](Scene& s) { BuildGameplayScene(s, *content); });
}

}  // namespace bf
