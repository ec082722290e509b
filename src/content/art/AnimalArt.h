// The game's procedural art, all generated in code. What scene builders call:
//
//   Animals
//     GameObject* BuildAnimalModel(Species, int skin, Transform* parent)  a low-poly animal: a root
//         with AnimalModel and AnimalBody, and the part hierarchy Body (skinned, carries the skin)
//         with its children Head, Leg_FL, Leg_FR, Leg_BL, Leg_BR, Tail; AnimalModel walks it from
//         the speed of the AnimalController or CreatureAI above or on it (or `demoSpeed` in a showroom).
//     int SkinCount(Species)                     5 for playable animals and the cub, 1 otherwise
//     std::shared_ptr<Texture> SkinTexture(Species, int skin)    the body texture (cached)
//     std::string_view SkinName(Species, int skin)               "Timber", "Arctic", ...
//   Pictures (sprites, kept in the picture library, PictureLibrary.h)
//     SpeciesIcon(Species)            round badge with the animal's head, for objective rows
//     SkinPortrait(Species, int skin) the animal in that skin, for the player panel and skin shop
//     AttackIcon(std::string_view)    badge of a named attack ("Bite", "Claw Swipe", ...)
//     TitleLogo()                     the game's title
//   By the names content files use: ResolveTexture("wolf-skin-3"), ResolveSprite("wolf-skin-3",
//   "attack-bite", "icon-zebra", "logo"); an unknown name gives null.
//
// Skin and species numbers from content or the store are checked: a skin outside the animal's
// range reads as skin 0, never out of range. The builders behind this header: AnimalPlans.cpp,
// AnimalSkins.cpp, AnimalParts.cpp (sharing AnimalBuild.h) and AnimalArt.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "content/art/AnimalModel.h"
#include "content/art/Species.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace bf {
class AnimalController;
class CreatureAI;
class GameObject;
class Transform;
class Mesh;
}  // namespace bf

namespace bf::art {

int SkinCount(Species s);
std::string_view SkinName(Species s, int skin);
std::shared_ptr<Texture> SkinTexture(Species s, int skin);

GameObject* BuildAnimalModel(Species s, int skin = 0, Transform* parent = nullptr);
// The same as a template (an asset that is instantiated from; it never runs).
GameObject* BuildAnimalTemplate(Species s, int skin = 0);
// Height of the animal's back, metres: where a health bar or a camera target goes.
float ShoulderHeight(Species s);
// The collision radius that suits the animal's body.
float BodyRadius(Species s);

std::shared_ptr<Sprite> SpeciesIcon(Species s);
std::shared_ptr<Sprite> SkinPortrait(Species s, int skin);
std::shared_ptr<Sprite> AttackIcon(std::string_view attackName);
std::shared_ptr<Sprite> TitleLogo();

std::shared_ptr<Texture> ResolveTexture(std::string_view name);
std::shared_ptr<Sprite> ResolveSprite(std::string_view name);

}  // namespace bf::art
