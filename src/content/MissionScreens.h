// The screens of the mission's end, built with the kit: the completion screen (what was earned)
// beside the animal, the failure screen with its reason over a red shade, and the loading overlay
// of the next scene. Each is wired to the mission's GameManager, which shows them.
#pragma once

namespace bf {

class GameManager;

void BuildMissionEndScreens(GameManager* gm);

}  // namespace bf
