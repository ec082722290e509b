// The game's entry point: reads the command line, opens the data folder, loads the content and
// runs the chosen host.
#include <cstdio>
#include <memory>
#include <string>

#include "content/Game.h"
#include "platform/engine/Engine.h"
#include "platform/host/DemoScene.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostOptions.h"
#include "platform/host/HostSession.h"
#include "platform/host/Platform.h"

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

  if (options.demo) {
    bf::RegisterDemoScene(engine, 0);
  } else {
    auto content = std::make_shared<bf::GameContent>();
    if (!bf::LoadGameContent(bf::FindContentFolder(argv[0]), *content, &error)) {
      engine.log.Write(bf::LogLevel::Error, "brakenfell cannot start: " + error);
      return 1;
    }
    bf::RegisterScenes(engine, content);
  }
  engine.LoadSceneNow(0);

  int code = options.headless ? bf::RunHeadless(engine, options) : desktop.Run();
  session.Close();
  return code;
}
