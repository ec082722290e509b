// The headless host: the shared frame loop at a fixed step, as fast as the CPU allows, with no
// window. Tests, benchmarks and the autoplay mode run the game through it. Only when a screenshot
// is asked for does it make a GL context (offscreen), and it draws that one frame only.
#pragma once

#include <memory>

#include "platform/host/HostOptions.h"

namespace bf {

class Engine;
class GraphicsDevice;

// Runs frames until `options.frames` have run or the game asks to quit; returns the exit code.
// With `options.screenshot`, the last frame (frame N of --frames N) is drawn offscreen at the
// window size and written as PNG; a screenshot that cannot be made gives exit code 1. With `keep`,
// the screenshot's device is handed over instead of closed (for a caller that ends the process next).
int RunHeadless(Engine& engine, const HostOptions& options, std::unique_ptr<GraphicsDevice>* keep = nullptr);

}  // namespace bf
