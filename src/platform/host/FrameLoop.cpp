/*
 * Runs one engine frame before reading the quit flag, so the frame that asks to quit still
 * completes.
 */
#include "platform/host/FrameLoop.h"

#include "platform/engine/Engine.h"

namespace bf {

bool StepFrame(Engine& engine, float dt) {
  engine.Frame(dt);
  return !engine.application.quitRequested;
}

void FinishRun(Engine& engine) {
  if (!engine.application.quitting) engine.NotifyQuit();
}

}  // namespace bf
