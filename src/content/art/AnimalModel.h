// The runtime animal model: the component that poses a built animal's parts each frame.
#pragma once

#include <string>

#include "content/art/Species.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace bf {
class AnimalController;
class CreatureAI;
class Transform;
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
  static constexpr float kHalfRateDistance = 25.0f;     // metres from the camera: posed every 2nd frame
  static constexpr float kQuarterRateDistance = 50.0f;  // every 4th
  bool Due(float distance) const;
  void Capture();
  void Apply(float speed, float animationTime, float dt);
  // What a clip asks of the pose, worked out when the clip changes.
  struct ClipKind {
    bool dead = false, attacking = false, crouch = false, howl = false, claw = false, leap = false;
  };
  void SetClip(const std::string& animation);
  bool captured_ = false;
  CachedInParent<AnimalController> controller_;  // what drives the model: a player's animal,
  CachedInParent<CreatureAI> creature_;          // else a creature
  Rest rest_[7];
  float phase_ = 0;
  float clock_ = 0;
  float waited_ = 0;  // game time since the pose was last applied
  std::string clip_;      // the animation last seen, and how long it has played
  bool rollOnDeath_ = true;  // a creature's own transform falls over; the player's animal falls here
  bool creatureDriven_ = false;  // by a creature (not the player's animal, not a showroom stand)
  float clipTime_ = 0;
  float angles_[4] = {0, 0, 0, 0};
  ClipKind kind_;  // of clip_
};

}  // namespace bf::art
