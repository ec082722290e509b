// How a host puts the SDK stand-ins into a running game: the house network with the release's fill
// rate and latency, analytics into the data folder, the advert overlay over the rendered frame, and
// (in a window) clicks on the advert's close button. The headless host lets adverts close by
// themselves after their minimum time instead, so tests and autoplay go on.
#pragma once

#include <filesystem>

#include "platform/sdk/SdkRuntime.h"

namespace bf {

struct SdkHostOptions {
  std::filesystem::path dataDir;  // analytics.jsonl goes here; empty: events are dropped
  HouseNetworkSettings house;
  bool headless = true;
};

// Installs (or re-configures) the runtime on `engine`. Call after the renderer and the input state
// are installed, so that the overlay is drawn and clicks are seen; either may be missing.
SdkRuntime& InstallSdk(Engine& engine, const SdkHostOptions& options);

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

}  // namespace bf
