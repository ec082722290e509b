/*
 * Registers a "Demo" scene under the caller's build index; its builder adds nothing.
 */
#include "platform/host/DemoScene.h"
#include "platform/engine/Engine.h"
namespace bf {
void BuildDemoScene(Scene&) {}
void RegisterDemoScene(Engine& engine, int buildIndex) { engine.RegisterScene(buildIndex, "Demo", BuildDemoScene); }
}  // namespace bf
