// The gameplay scene (build index 2): the map with its scenery, weather and light, the spawn points,
// the opponent templates, the player's animal templates, the display, the touch controls, the
// completion and failure screens and the loading overlay, all wired to the mission controller.
#pragma once

namespace bf {

class Scene;
struct GameContent;

void BuildGameplayScene(Scene& scene, const GameContent& content);

}  // namespace bf
