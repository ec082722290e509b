// The game's command line: which host runs, for how many frames, with which data folder and seed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bf {

struct HostOptions {
  bool headless = false;
  int frames = -1;  // < 0: until the game quits (headless: until quit, or 600 without a game loop)
  std::filesystem::path dataDir;  // empty: the user's data folder
  std::optional<uint32_t> seed;
  float dt = 1.0f / 60.0f;           // headless frame step in seconds
  std::filesystem::path screenshot;  // written after frame N of --frames N (else the last frame)
  int windowWidth = 1280;
  int windowHeight = 720;
  bool autoplay = false;
  int missions = 1;                // autoplay: completed missions before the game quits
  std::string botBuys = "loss";    // autoplay: when the bot buys upgrades (loss, never, upgrades)
  std::filesystem::path autoplayShots;  // autoplay in the window: each first-launch screen saved here
  bool resetProgress = false;      // move the store aside so that the next start is a first run
  bool yes = false;                // answer yes to the reset's question (scripts)
  bool demo = false;               // the platform's own demo scene instead of the game
  bool help = false;
  bool version = false;
  std::vector<std::string> extra;  // --debug and --stats, read by the app and the hosts
};

// Parses argv; on a malformed command line (an unknown option, a stray argument, a value out of
// range) returns false with *error saying what is wrong. Every entry point (desktop, web) calls it.
bool ParseCommandLine(int argc, const char* const* argv, HostOptions& out, std::string* error);
std::string UsageText();

// $XDG_DATA_HOME/brakenfell, else ~/.local/share/brakenfell, unless the options name a folder.
std::filesystem::path ResolveDataFolder(const HostOptions& options);

}  // namespace bf
