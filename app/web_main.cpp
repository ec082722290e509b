// The game's entry point in the browser: the page passes the same command line the desktop takes
// (built from its address: ?autoplay=2 is --autoplay --missions 2), has mounted the data folder on
// the browser's storage before main runs, and shows what the run reports. The frames then belong to
// the browser: main returns at once and the game lives on in the page.
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "content/Autoplay.h"
#include "content/Game.h"
#include "platform/engine/Engine.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/HostOptions.h"
#include "platform/host/HostSession.h"
#include "platform/host/Platform.h"
#include "platform/sdk/ReleaseSettings.h"
#include "platform/sdk/SdkHost.h"

namespace {

// Everything the running game holds: it outlives main, until the page goes away.
struct WebGame {
  bf::HostOptions options;
  bf::Engine engine;
  bf::HostSession session;
  bf::BrowserHost host;
  bf::Autoplay* bot = nullptr;
};

void Ended(WebGame& game, int code) {
  if (game.bot && code == 0 && !game.bot->succeeded()) {
    std::fprintf(stderr, "brakenfell: autoplay completed %d of %d missions\n", game.bot->completed(),
                 game.options.missions);
    code = 1;
  }
  game.session.Close();
  EM_ASM({ if (Module.bfGameEnded) Module.bfGameEnded($0); }, code);
}

}  // namespace

int main(int argc, char** argv) {
  auto* game = new WebGame();  // never freed: the page ends the game, not main
  std::string error;
  if (!bf::ParseCommandLine(argc, argv, game->options, &error)) {
    std::fprintf(stderr, "brakenfell: %s\n", error.c_str());
    EM_ASM({ if (Module.bfGameEnded) Module.bfGameEnded(2); });
    return 2;
  }
  bf::HostOptions& options = game->options;
  bf::Engine& engine = game->engine;
  if (options.seed) bf::Random::InitState(*options.seed);
  for (const std::string& extra : options.extra)
    if (extra == "--debug") engine.log.echoInfo = true;

  // The store's file layer tells the page of every change, which copies it to IndexedDB.
  bf::StoreOptions store;
  if (bf::RegisterBrowserStoreVfs()) store.vfs = bf::kBrowserStoreVfs;
  game->session.Open(engine, bf::ResolveDataFolder(options), store);
  engine.log.Write(bf::LogLevel::Info, fmt::format("Brakenfell {} starting in the browser, data folder {}",
                                                   BRAKENFELL_VERSION, game->session.dataDir().string()));

  if (!game->host.Open(engine, options, &error)) {
    std::fprintf(stderr, "brakenfell: %s\n", error.c_str());
    EM_ASM({ if (Module.bfGameEnded) Module.bfGameEnded(1); });
    return 1;
  }
  // The content (release.json with it) is read and checked once, before anything uses it.
  auto content = std::make_shared<bf::GameContent>();
  if (!bf::LoadGameContent(bf::FindContentFolder(argv[0]), *content, &error)) {
    engine.log.Write(bf::LogLevel::Error, "brakenfell cannot start: " + error);
    EM_ASM({ if (Module.bfGameEnded) Module.bfGameEnded(1); });
    return 1;
  }
  bf::InstallSdk(engine, {game->session.dataDir(), content->release.house, options.autoplay});
  if (options.autoplay) {
    bf::AutoplayOptions play;
    play.missions = options.missions;
    play.buys = bf::AutoplayBuysNamed(options.botBuys);
    game->bot = bf::InstallAutoplay(engine, play);
  }
  bf::RegisterScenes(engine, content);
  engine.LoadSceneNow(0);
  game->host.Start([game](int code) { Ended(*game, code); });
  return 0;
}
