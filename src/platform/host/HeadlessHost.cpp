#include "platform/host/HeadlessHost.h"

#include "platform/engine/Engine.h"
#include "platform/host/FrameLoop.h"

namespace bf {

int RunHeadless(Engine& engine, const HostOptions& options) {
  const int frames = options.frames < 0 ? 600 : options.frames;
  for (int i = 0; i < frames; ++i) {
    if (!StepFrame(engine, options.dt)) break;
  }
  FinishRun(engine);
  return 0;
}

}  // namespace bf
