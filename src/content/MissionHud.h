// The mission's display, built with the kit: the HUD (vitals, player panel, compass, clock, minimap,
// objective list, attack buttons, pause button and pause screen), the touch controls and the
// objective panel shown before the hunt; the end screens come from MissionScreens. Each canvas and
// widget is wired to the mission's GameManager.
#pragma once

namespace bf {

class GameManager;

// `attackButtons`: how many special-attack buttons the arc holds (the most any animal has).
void BuildMissionHud(GameManager* gm, int attackButtons);

}  // namespace bf
