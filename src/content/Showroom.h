// The menu's 3D set: the lit showroom with its stand, trees and rocks, the spot where the animal on
// show stands, the cub beside it, the orbiting menu camera, and the customisation panel's own
// stand (the workshop) with its camera, out of the showroom camera's sight.
#pragma once

namespace bf {

class AnimalCutomization;
class CharacterManager;
class GameObject;
class MainMenuManager;

// The sky, the fog and the sun, the stand and the scenery around it; the catalogue's art resolved
// for the showroom.
void BuildShowroomSet(CharacterManager& animals);
// The animal's spot on the stand, the cub and the menu camera, handed to the menu manager.
void BuildShowroomStage(MainMenuManager& m);
// The workshop stand and its spawn point, handed to the customisation; returns its camera
// (inactive until the panel opens).
GameObject* BuildWorkshop(AnimalCutomization& custom);

}  // namespace bf
