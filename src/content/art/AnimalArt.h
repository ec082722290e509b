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

// Animates the part hierarchy of a built animal: legs swing in a diagonal walk whose stride
// follows the ground speed, the body bobs, the head nods, the tail sways; an attack lunges the
// head; a dead animal's legs stiffen. Everything advances with the animal's own clock.
class AnimalModel : public Component {
 public:
  Species species = Species::Wolf;
  int skin = 0;
  Ref<Transform> body, head, tail;
  Ref<Transform> legs[4];     // FL, FR, BL, BR
  float strideLength = 1.2f;  // metres per full leg cycle at a walk
  // Ground speed used when no controller or creature drives the model (showroom, screenshots).
  float demoSpeed = 0;
  std::string demoAnimation = "Idle";

  float phase() const { return phase_; }
  // Leg swing in degrees as last posed (positive forwards), by leg index.
  float legAngle(int leg) const;

  void LateUpdate() override;
  // Poses the model as it would be after `seconds` at the current speed; for still pictures.
  void Pose(float seconds);

 private:
  struct Rest {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
  };
  static constexpr float kSightRadius = 5.0f;  // reaches past the largest animal's parts
  void Capture();
  void Apply(float speed, const std::string& animation, float animationTime, float dt);
  bool captured_ = false;
  CachedInParent<AnimalController> controller_;  // what drives the model: a player's animal,
  CachedInParent<CreatureAI> creature_;          // else a creature
  Rest rest_[7];
  float phase_ = 0;
  float clock_ = 0;
  float waited_ = 0;  // game time since the pose was last applied
  std::string clip_;      // the animation last seen, and how long it has played
  bool rollOnDeath_ = true;  // a creature's own transform falls over; the player's animal falls here
  float clipTime_ = 0;
  float angles_[4] = {0, 0, 0, 0};
};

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
