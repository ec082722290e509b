// The game's entry point: reads the command line, opens the data folder, loads the content and
// runs the chosen host.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>

#include "content/Autoplay.h"
#include "content/DemoScene.h"
#include "content/Game.h"
#include "platform/engine/Engine.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostOptions.h"
#include "platform/host/HostSession.h"
#include "platform/host/Platform.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/sdk/ReleaseSettings.h"
#include "platform/sdk/SdkHost.h"

namespace {

constexpr const char* kStoreFile = "prefs.sqlite";

// Moves the store and its companions aside (never deleting them: a reset by mistake can be undone
// by renaming them back). Refuses while a running game holds the store. Returns the exit code.
int ResetProgress(const std::filesystem::path& dataDir, bool yes) {
  const std::filesystem::path store = dataDir / kStoreFile;
  std::error_code ec;
  if (!std::filesystem::exists(store, ec)) {
    std::printf("brakenfell: no saved progress in %s; the next start is a first start\n", dataDir.string().c_str());
    return 0;
  }
  if (!yes) {
    std::printf("This deletes the saved progress in %s: coins, diamonds, levels, animals and the player's name.\n"
                "Type yes to go on: ",
                dataDir.string().c_str());
    std::fflush(stdout);
    std::string answer;
    if (!std::getline(std::cin, answer) || (answer != "yes" && answer != "y" && answer != "YES")) {
      std::printf("\nNothing was changed.\n");
      return 1;
    }
  }
  // The store's lock file is held by a game that runs on this folder.
  const std::string lockPath = (dataDir / (std::string(kStoreFile) + ".lock")).string();
  int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock);
    std::fprintf(stderr, "brakenfell: the game is running with %s; close it first. Nothing was changed.\n",
                 dataDir.string().c_str());
    return 1;
  }
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string aside = std::string(kStoreFile) + ".reset-" + stamp;
  for (int n = 2; std::filesystem::exists(dataDir / aside, ec); ++n)
    aside = std::string(kStoreFile) + ".reset-" + stamp + "-" + std::to_string(n);
  int code = 0;
  // The log goes first, so that the store never stands without it.
  for (const char* suffix : {"-wal", "-journal", "-shm", ""}) {
    const std::filesystem::path from = dataDir / (std::string(kStoreFile) + suffix);
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::rename(from, dataDir / (aside + suffix), ec);
    if (ec) {
      std::fprintf(stderr, "brakenfell: cannot move %s aside: %s\n", from.string().c_str(), ec.message().c_str());
      code = 1;
      break;
    }
  }
  if (lock >= 0) ::close(lock);
  if (code == 0)
    std::printf("Progress reset; the old store is kept as %s. The next start is a first start.\n",
                (dataDir / aside).string().c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  bf::HostOptions options;
  std::string error;
  if (!bf::ParseCommandLine(argc, argv, options, &error)) {
    std::fprintf(stderr, "brakenfell: %s\n\n%s", error.c_str(), bf::UsageText().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(bf::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("brakenfell %s\n", BRAKENFELL_VERSION);
    return 0;
  }

  if (options.headless && !options.autoplayShots.empty()) {
    std::fprintf(stderr, "brakenfell: --autoplay-shots draws in the window (SDL_VIDEODRIVER=offscreen without a display)\n");
    return 2;
  }
  if (options.resetProgress) return ResetProgress(bf::ResolveDataFolder(options), options.yes);

  // A headless screenshot draws offscreen: the GL driver loads while the store opens and the first
  // scene is built (nothing before the host touches SDL).
  if (options.headless && !options.screenshot.empty()) bf::GraphicsDevice::PrepareOffscreen();

  bf::Engine engine;
  if (options.seed) bf::Random::InitState(*options.seed);
  for (const std::string& extra : options.extra)
    if (extra == "--debug") engine.log.echoInfo = true;  // the game's own log lines on standard error too
  bf::HostSession session;
  session.Open(engine, bf::ResolveDataFolder(options));
  engine.log.Write(bf::LogLevel::Info, fmt::format("Brakenfell {} starting, data folder {}",
                                                   BRAKENFELL_VERSION, session.dataDir().string()));

  // The window comes first: scenes may ask for the screen size while they are built.
  bf::DesktopHost desktop;
  if (!options.headless) {
    if (!desktop.Open(engine, options, &error)) {
      std::fprintf(stderr, "brakenfell: %s\n(use --headless to run without a window)\n", error.c_str());
      return 1;
    }
  } else {
    bf::InstallPlatform(engine, options.windowWidth, options.windowHeight);
  }

  // The content (release.json with it) is read and checked once, before anything uses it: a bad
  // file stops the start with one message.
  std::shared_ptr<bf::GameContent> content;
  if (!options.demo) {
    content = std::make_shared<bf::GameContent>();
    if (!bf::LoadGameContent(bf::FindContentFolder(argv[0]), *content, &error)) {
      engine.log.Write(bf::LogLevel::Error, "brakenfell cannot start: " + error);
      return 1;
    }
  }

  // Adverts and analytics answer through the SDK stand-ins, installed after the renderer and input.
  // The bot cannot close an advert by its button, so under autoplay adverts close by themselves.
  bf::InstallSdk(engine, {session.dataDir(), content ? content->release.house : bf::ReleaseSettings{}.house,
                          options.headless || options.autoplay});

  bf::Autoplay* bot = nullptr;
  if (options.autoplay && !options.demo) {
    bf::AutoplayOptions play;
    play.missions = options.missions;
    play.buys = bf::AutoplayBuysNamed(options.botBuys);
    play.shots = options.autoplayShots;
    bot = bf::InstallAutoplay(engine, play);
    // Headless runs end by themselves: a bound on the frames keeps a stuck bot from running forever
    // (fifteen minutes of game time a mission).
    if (options.headless && options.frames < 0)
      options.frames = static_cast<int>(std::min(2.0e9, std::ceil(options.missions * 900.0 / options.dt)));
  }

  if (options.demo) {
    bf::RegisterDemoScene(engine, 0);
  } else {
    bf::RegisterScenes(engine, content);
  }
  engine.LoadSceneNow(0);

  // A headless screenshot run ends the process once the store is closed: the scenes, the GL context
  // and the driver are not taken down piece by piece (nothing of theirs is kept, and the log is
  // written line by line). Sanitizer builds tear everything down, for their leak checks.
  bool quickExit = options.headless && !options.screenshot.empty();
#if defined(__SANITIZE_ADDRESS__)
  quickExit = false;
#endif
  std::unique_ptr<bf::GraphicsDevice> keptDevice;
  int code = options.headless ? bf::RunHeadless(engine, options, quickExit ? &keptDevice : nullptr) : desktop.Run();
  if (bot && code == 0 && !bot->succeeded() && options.headless) {
    std::fprintf(stderr, "brakenfell: autoplay completed %d of %d missions\n", bot->completed(), options.missions);
    code = 1;
  }
  session.Close();
  if (quickExit) {
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}
