// Ready-made templates of the animals the gameplay scene spawns: an opponent (creature AI with
// its species' profile, a body collider, a health bar and the model) and a player's animal
// (animal controller, a collider on the tap layer, tagged "Player", and the model). Scene builders
// add their own game components (death reports, attack wiring) on top.
#pragma once

#include "content/art/Species.h"

namespace bf {
class GameObject;
}

namespace bf::art {

// The layer the follow camera's tap re-targeting looks for.
inline constexpr int kAnimalLayer = 8;

// A template named after the species ("zebra"); its CreatureAI's herd group is the species number.
GameObject* BuildOpponentTemplate(Species s);
// The player's animal, children by position: 0 aim origin of the special attacks, 1 minimap marker,
// 2 the playing model, 3 the victory pose (hidden; its first child the skinned body), 4 the victory
// camera (hidden). Its stats are stamina (0) and health (1); its AnimalBody is the playing model's.
GameObject* BuildPlayerTemplate(Species s, int skin = 0);

}  // namespace bf::art
