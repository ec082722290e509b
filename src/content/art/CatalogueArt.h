// Turns the art names of the loaded catalogues into the art library's objects: each playable
// animal's model template (the mission's player animal, also shown in the menu), its skin textures
// and portraits, its attack icons, and the level catalogue's species icons. Called where the
// catalogue owners are made; entries already resolved are left alone, so a second call is harmless.
#pragma once

namespace bf {

class CharacterManager;
class LevelManager;

// Model templates, skins, portraits and attack icons of every animal. A model's controller is
// disabled (the mission enables the animal it spawns). A name the art does not know is logged and
// replaced by the art of the entry's position (the animal's skin k, the attack's own icon); an
// unknown or empty model name gets the wolf.
void ResolveCatalogueArt(CharacterManager& animals);
// The species icons of the objective rows.
void ResolveLevelArt(LevelManager& levels);

}  // namespace bf
