// The demo scene (`--demo`): the platform at work, a few lit objects under a day sky and a panel
// with every widget kind. Game content: the host only runs whatever scene main registers.
#pragma once

namespace bf {
class Engine;
class Scene;
// Builds the demo into a scene.
void BuildDemoScene(Scene& scene);
// Registers it under a build index.
void RegisterDemoScene(Engine& engine, int buildIndex);
}  // namespace bf
