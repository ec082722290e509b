/*
 * Finds or adds each subsystem a run needs, then wires them together: the collision world gets a
 * way to turn screen points into rays, and the renderer gets the UI and the stats overlay. The
 * screen size is passed on last, once to the input state and once to the cameras.
 */
#include "platform/host/Platform.h"

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/host/StatsOverlay.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"

namespace bf {
namespace {

template <typename T>
T* Ensure(Engine& engine) {
  if (T* s = engine.GetSubsystem<T>()) return s;
  return engine.AddSubsystem(std::make_unique<T>());
}

}  // namespace

PlatformSystems InstallPlatform(Engine& engine, int screenWidth, int screenHeight) {
  PlatformSystems s;
  s.input = Ensure<InputState>(engine);
  s.ui = InstallUI(engine);
  s.physics = Ensure<PhysicsWorld>(engine);
  // Presses that no widget takes go into the world along the main camera's ray.
  if (!s.physics->screenRay)
    s.physics->screenRay = [](Vector2 p, Ray& ray) {
      // Looked up for each ray and not captured, so a change of main camera is followed. Without
      // one, false says there is no ray.
      Camera* cam = Camera::main();
      if (!cam) return false;
      ray = cam->ScreenPointToRay({p.x, p.y, 0});
      return true;
    };
  s.audio = Ensure<AudioMixer>(engine);
  s.render = Ensure<RenderSystem>(engine);
  s.ui->ConnectRenderer(*s.render);
  // Has to come after the renderer exists, because the overlay registers its drawing with it.
  Ensure<StatsOverlay>(engine)->Attach(*s.render);
  s.input->SetScreenSize(screenWidth, screenHeight);
  Camera::SetScreenSize(screenWidth, screenHeight);
  return s;
}

}  // namespace bf
