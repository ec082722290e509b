// A wild animal's behaviour. Grazers wander in herds and flee the player; defenders wander in
// herds and, once hurt, charge the one who hurt them (their herd joins in); predators hunt the
// player they see. Each has current and starting health, reports its death once however many
// hits follow, falls and stays as a carcass, and keeps inside the map bounds and off obstacles.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/packages/Damageable.h"

namespace bf {

enum class CreatureTemperament { Grazer, Defender, Predator };
enum class CreatureState { Idle, Wander, Flee, Chase, Attack, Dead };

// Designed values of one kind of creature.
struct CreatureProfile {
  CreatureTemperament temperament = CreatureTemperament::Grazer;
  float health = 100;
  float damage = 10;
  float walkSpeed = 1.5f;
  float runSpeed = 7.0f;
  float sightRange = 18.0f;
  float attackRange = 1.2f;
  float radius = 0.6f;
};

// The profile of a species by name: gazelle, zebra, giraffe graze; buffalo, elephant, rhino,
// hippo defend; lion, tiger, hyena, cheetah hunt. Case is ignored and the catalogue's spellings
// ("Geraffe", "Loin") are understood; an unknown name gets a grazer.
CreatureProfile CreatureProfileFor(std::string_view species);

class CreatureAI : public Component, public Damageable {
 public:
  CreatureTemperament temperament = CreatureTemperament::Grazer;
  int herdGroup = 0;  // creatures of one group herd and defend together (one group per species)

  float startingHealth = 100;  // what currentHealth is set to when the creature awakes
  float currentHealth = 100;
  float damage = 10;         // per attack on the player
  float attackRange = 1.2f;  // beyond the two bodies' radii
  float attackInterval = 1.5f;  // from one strike to the next
  // Each strike is shown first: the creature crouches this long ("Crouch"), then lunges
  // ("Attack") and the hit lands only if the target is still in reach.
  float attackWindup = 0.5f;
  // At most this many creatures strike at one target at a time; the others close in and wait
  // their turn at reach, so a pack wears its prey down instead of overwhelming it at once.
  // 0 or less: no limit.
  int maxAttackersPerTarget = 2;
  float walkSpeed = 1.5f;
  float runSpeed = 7.0f;
  // A fleeing creature keeps its full run up this many seconds; then, tired, it flees at
  // `tiredSpeedFactor` of it until it has got half its wind back (it comes back as fast as it
  // went whenever it does not flee). A hunter that keeps after its prey closes in at last.
  float fleeEndurance = 8.0f;
  float tiredSpeedFactor = 0.4f;  // under a trot: a hunter that keeps after it closes in
  float turnSpeed = 270.0f;    // degrees per second
  float sightRange = 18.0f;    // grazers flee and predators hunt within it
  float calmDownTime = 8.0f;   // a provoked creature gives up this long after the last provocation
  float wanderRadius = 15.0f;  // around the place it woke up at
  float herdRadius = 12.0f;
  float radius = 0.6f;
  float animatorSpeed = 1.0f;  // scales animation and movement, as for the player's animal
  float fallDuration = 1.0f;
  // Walkable area on the ground plane (rect x, y = world x, z); no size: unbounded.
  Rect walkArea{};
  // Farther than this from every player's animal (ground distance), a calm creature (idle or
  // wandering, not provoked) moves only every kRestStride-th frame, by the time of the frames
  // between: at that distance nobody can tell, and a crowded map costs a fraction. 0: never.
  // Without a player's animal in the world it never rests.
  float restDistance = 60.0f;
  static constexpr int kRestStride = 4;

  void ApplyProfile(const CreatureProfile& p);

  void ReceiveDamage(float amount, GameObject* source) override;
  bool IsAlive() const override { return !dead_; }
  bool isDead() const { return dead_; }
  float healthFraction() const;

  CreatureState state() const { return state_; }
  const std::string& currentAnimation() const { return animation_; }
  float currentSpeed() const { return speed_; }
  float fallProgress() const { return fall_; }  // 0..1 after death
  bool windingUp() const { return windup_ > 0; }  // crouched before a strike
  bool holdsAttackSlot() const { return slot_; }
  bool tired() const { return tired_; }
  bool resting() const { return resting_; }    // the last frame was one it let pass

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Think();
  bool Rests() const;
  bool TakeAttackSlot(GameObject* target);
  void Strike(GameObject* target, float threatDist, float threatRadius, float dt);
  void SyncListing();
  void Provoke(GameObject* source);
  void Die();
  void Play(const char* clip);
  Vector3 HerdCentre(int* count);
  void PickWanderTarget(Vector3 herdCentre, bool inHerd);

  // The state read every frame, by this creature and by its model, bar and carcass: kept together
  // after the settings above, so that a frame reads a few cache lines of it.
  bool dead_ = false;
  bool resting_ = false;
  bool tired_ = false;
  bool slot_ = false;  // one of the target's attackers (see maxAttackersPerTarget)
  CreatureState state_ = CreatureState::Idle;
  float speed_ = 0;
  float fall_ = 0;
  float thinkTimer_ = 0;
  float idleTimer_ = 0;
  float provokedTimer_ = 0;
  float attackTimer_ = 0;
  float windup_ = 0;  // left of the crouch before the strike; 0: none running
  float wind_ = -1;   // seconds of full-speed flight left; below 0: not yet set
  int listedGroup_ = 0;
  float listedRadius_ = 0;
  int restPhase_ = 0;     // which frame of each kRestStride it moves in, when resting
  float restedTime_ = 0;  // game time of the frames let pass since it last moved
  float threatRadius_ = 0.5f;
  Ref<GameObject> threat_;  // whom it flees from or charges
  std::string animation_ = "Idle";
  Vector3 wanderTarget_{0, 0, 0};
  Vector3 herdPull_{0, 0, 0};  // toward the herd's centre, refreshed by Think
  // Read seldom.
  Quaternion deathRotation_{1, 0, 0, 0};
  Vector3 home_{0, 0, 0};
  // Unused; without them the heap's layout moves, which the simulation's order still follows in places.
  [[maybe_unused]] Vector3 moveDir_{0, 0, 0};
  [[maybe_unused]] float moveSpeed_ = 0;

 public:
  Event<> OnDeath;         // exactly once, when health first reaches 0
  Event<float> OnDamaged;  // the damage taken, while alive
};

}  // namespace bf
