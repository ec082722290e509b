// The headless host: the shared frame loop at a fixed step, as fast as the CPU allows, with no
// window. Tests, benchmarks and the autoplay mode run the game through it.
#pragma once

#include "platform/host/HostOptions.h"

namespace bf {

class Engine;

// Runs frames until `options.frames` have run or the game asks to quit; returns the exit code.
int RunHeadless(Engine& engine, const HostOptions& options);

}  // namespace bf
