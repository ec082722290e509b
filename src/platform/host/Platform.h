// The platform subsystems one run of the game uses, installed in the order the frame needs them:
// input, UI events, collision world, audio mixer, renderer. Both hosts start from this.
#pragma once

namespace bf {

class Engine;
class InputState;
class EventSystem;
class PhysicsWorld;
class AudioMixer;
class RenderSystem;

struct PlatformSystems {
  InputState* input = nullptr;
  EventSystem* ui = nullptr;
  PhysicsWorld* physics = nullptr;
  AudioMixer* audio = nullptr;
  RenderSystem* render = nullptr;
};

// Adds what is missing (an existing subsystem is kept) and tells input and cameras the screen size.
// The renderer has no device yet: the host attaches one, or nothing is drawn.
PlatformSystems InstallPlatform(Engine& engine, int screenWidth, int screenHeight);

}  // namespace bf
