// The one frame loop that both hosts share: a frame of the engine, then the host's own end of frame.
#pragma once

namespace bf {

class Engine;

// One frame of `dt` seconds. Returns false once the game has asked to quit.
bool StepFrame(Engine& engine, float dt);
// Tells the components that the application ends; hosts call it once after their last frame.
void FinishRun(Engine& engine);

}  // namespace bf
