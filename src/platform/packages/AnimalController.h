// The player's animal: walks, trots and runs from the keyboard axes, a game controller or the
// on-screen joystick, relative to the camera's view; follows the terrain and keeps out of
// obstacles and other animals; bites and fires special attacks; carries its stat list (0
// stamina, 1 health) and reports its death once. `animatorSpeed` scales the animation and the
// movement alike, and everything advances with the scaled frame time.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/input/Input.h"
#include "platform/packages/AnimalStats.h"
#include "platform/packages/Damageable.h"

namespace bf {

struct AnimalAttack {
  std::string name;
  std::string animation;  // the clip played while the attack runs
  float range = 1.5f;     // reach beyond the two bodies' radii, in front of the animal
  float damage = 10.0f;
  float duration = 0.8f;  // clip length at animator speed 1
  float hitTime = 0.35f;  // clip time at which the hit lands
  // When the hit lands, whether or not anything was in reach: the place where a special attack's
  // effect is created (wired to the effect spawner).
  Event<> OnAttackEffect;
};

enum class Gait { Idle, Walk, Trot, Run };

class AnimalController : public Component, public Damageable {
 public:
  AnimalController();

  // --- movement (units and degrees per second at animator speed 1) ---
  float walkSpeed = 1.8f;
  float trotSpeed = 4.0f;
  float runSpeed = 8.0f;
  float turnSpeed = 360.0f;
  // Plays the animation and moves the animal this many times as fast; 0 freezes it.
  float animatorSpeed = 1.0f;
  float radius = 0.5f;
  // Stamina spent per second of running unless the stamina stat is held constant; at 0 the
  // animal trots.
  float runStaminaPerSecond = 10.0f;
  // After running the stamina empty the animal may run again only once this share of the
  // maximum has come back, so it does not stutter between run and trot at the edge.
  float runResumeFraction = 0.25f;
  // Soft lock-on: an attack that starts turns the animal to the nearest opponent in front (within
  // `lockOnCone` degrees either side of its heading and `lockOnReach` beyond the attack's own
  // reach) and its hit lands on that opponent while it is within reach.
  float lockOnCone = 60.0f;
  float lockOnReach = 3.0f;
  // Walkable area on the ground plane (rect x, y = world x, z); no size: unbounded.
  Rect walkArea{};
  // The view that movement is relative to; empty: the main camera, else the world axes.
  Ref<Transform> cameraTransform;

  // --- controls ---
  bool useKeyboard = true;  // axes "Horizontal"/"Vertical" (keys, d-pad, left stick), keys below
  KeyCode runKey = KeyCode::LeftShift;
  PadButton runPadButton = PadButton::RightShoulder;
  KeyCode biteKey = KeyCode::F;
  PadButton bitePadButton = PadButton::West;
  // Set by touch controls: the on-screen joystick (-1..1 each, held until changed) and run button.
  Vector2 joystick{0, 0};
  bool sprint = false;
  void SetJoystick(Vector2 v);

  // --- stats, attacks, events ---
  StatList stats;
  // Each hit taken is cut to 200 / (200 + defence) of its damage: 0 takes it in full, 200 halves it.
  float defence = 0;
  AnimalAttack bite;
  // By attack position. Resizing the list copies the attacks, and a copied event keeps only its
  // persistent listeners: fill the list before adding run-time listeners.
  std::vector<AnimalAttack> specialAttacks;
  Event<> OnDeath;             // once, when health first reaches 0
  Event<float> OnDamaged;      // the damage taken
  Event<int> OnSpecialAttack;  // the position of a special attack that starts

  // Start the bite or the special attack at `position` (the on-screen buttons call these); false
  // while dead, while another attack runs, or for a position that has no attack.
  bool Bite();
  bool SpecialAttack(int position);

  void ReceiveDamage(float amount, GameObject* source) override;
  bool IsAlive() const override { return !dead_; }
  bool isDead() const { return dead_; }
  // Who dealt the last damage taken (null when it came from nowhere or that object is gone): after
  // a death, the killer.
  GameObject* lastDamageSource() const { return lastSource_.get(); }

  // --- what an animator shows ---
  Gait gait() const { return gait_; }
  float currentSpeed() const { return speed_; }  // units per second this frame
  const std::string& currentAnimation() const { return animation_; }
  float animationTime() const { return animationTime_; }  // clip seconds, scaled by animatorSpeed
  const AnimalAttack* currentAttack() const;
  // The opponent the running attack is locked on, or null.
  Component* lockTarget() const { return attack_ != kNoAttack ? lockTarget_.get() : nullptr; }

  Stat* stamina() { return stats.Get(StatList::Stamina); }
  Stat* health() { return stats.Get(StatList::Health); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Vector2 ReadInput() const;
  Vector3 ViewRelative(Vector2 input) const;
  bool StartAttack(int which);
  void RunAttack(float dt);
  void LandHit(const AnimalAttack& a);
  Component* FindLockTarget(const AnimalAttack& a);
  void Face(Vector3 point);
  void Die();
  void Play(const std::string& clip);

  bool dead_ = false;
  bool exhausted_ = false;
  Ref<GameObject> lastSource_;
  Ref<Component> lockTarget_;
  Gait gait_ = Gait::Idle;
  float speed_ = 0;
  std::string animation_ = "Idle";
  float animationTime_ = 0;
  int attack_ = kNoAttack;  // kBite, or a special attack position
  float attackTime_ = 0;
  bool hitLanded_ = false;
  static constexpr int kNoAttack = -2;
  static constexpr int kBite = -1;
};

}  // namespace bf
