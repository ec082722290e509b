// The menu's level-selection panel, built into a canvas of the menu scene.
//
// BuildLevelSelectionPanel makes, under `canvas`, the object "LevelSelection" (full screen, shown
// by the caller when the player asks to play) and wires `manager`'s screen fields to it:
//  - ButtonPrefabs: a template level button (Button + LevelButton, with the children "NextGlow",
//    "LevelImage", "LevelNumber", "Stars", "Next", "Selected" and "Locked");
//  - SpriteForTimeRace, SpriteForNoramlRace, SpriteForNoTrafficRace: the three level-type icons;
//  - the eleven species icons (Buffalo .. Zebra), which the mission's objective list shows;
//  - each level's SpawnedPosition: one slot per level of the catalogue, named as the level names it
//    (else "LevelSlot<i>"), in the scrollable grid of its mode ("FirstMode/Grid" for levels 0..14,
//    "SecondMode/Grid" for the rest);
//  - TextRaceType ("FirstMode/TextRaceType"), TextRaceDetail ("Info/TextRaceDetail"), ButtonRace
//    ("FirstMode/ButtonRace") and ButtonRace2 ("SecondMode/ButtonRace2").
// Its other controls: "Mode1Tab" and "Mode2Tab", captioned with the map the mode's levels are set on
// (a LevelModeTabs on the root shows a page and makes its list: first mode SpawnLevelsButton, second
// SpawnLevelsButton_1, then lights the stars and selects the next level), the grids' "ScrollUp" and
// "ScrollDown" arrows, and "BackButton", which hides the panel.
//
// Left to the menu scene: wiring `manager->PlaySoundOnClick` and `manager->LoadingScreen` to its menu
// manager, adding the play sequence to ButtonRace and ButtonRace2 (their scene-wired actions), and
// anything else the back button should show. The manager must be created before the panel, so that its
// own start runs first.
#pragma once

#include "content/Game.h"
#include "levels/LevelManager.h"

namespace bf {

class Transform;

GameObject* BuildLevelSelectionPanel(Transform* canvas, LevelManager* manager, const GameContent& content);

}  // namespace bf
