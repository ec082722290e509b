// The splash scene (build index 0): the title picture over a dusk landscape, a progress bar that
// fills over the splash's wait, the animal catalogue owner (kept across every later load), the ad
// manager and analytics (made once, kept as well) and the start-up component.
#pragma once

namespace bf {

class Scene;
struct GameContent;

void BuildSplashScene(Scene& scene, const GameContent& content);

}  // namespace bf
