/*
 * Drives each animal as a state machine whose state, timers and current threat are shared by all
 * the steps. Update ages the timers, lets Think pick a state at intervals or at once after a
 * provocation, turns that state into a direction, speed or strike, and hands the step to
 * BodyMotion::Move. Damage comes in through ReceiveDamage, which provokes the victim and its herd
 * before any death, so the herd's next Think can respond. Neighbours are found through
 * AnimalWorld, where a creature is listed from OnEnable until it is disabled or dies.
 */
#include "platform/packages/CreatureAI.h"

#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalWorld.h"
#include "platform/packages/BodyMotion.h"
#include "platform/physics/Physics.h"

namespace bf {

namespace {

// Seconds of the creature's own time, already scaled by animatorSpeed.
constexpr float kThinkInterval = 0.25f;
constexpr int kHerdSample = 12;  // neighbours enough to find a herd's centre; keeps the cost flat

// The cast to unsigned char is needed: std::tolower is undefined for negative char values.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

}  // namespace

// The whole name must match after lower-casing: "Lion" finds "lion", but "lions" falls through to
// the default profile.
CreatureProfile CreatureProfileFor(std::string_view species) {
  using T = CreatureTemperament;
  struct Entry {
    const char* name;
    CreatureProfile p;
  };
  // Values follow the field order of CreatureProfile: temperament, health, damage, walk speed, run
  // speed, sight range, attack range, radius. Reordering that struct would silently shift them.
  static const Entry table[] = {
      {"gazelle", {T::Grazer, 50, 0, 1.6f, 8.0f, 20, 1.0f, 0.45f}},
      {"zebra", {T::Grazer, 70, 0, 1.5f, 8.0f, 18, 1.0f, 0.6f}},
      {"giraffe", {T::Grazer, 100, 0, 1.3f, 6.5f, 24, 1.2f, 0.8f}},
      {"geraffe", {T::Grazer, 100, 0, 1.3f, 6.5f, 24, 1.2f, 0.8f}},
      {"buffalo", {T::Defender, 130, 8, 1.3f, 7.0f, 16, 1.3f, 0.8f}},
      {"elephant", {T::Defender, 240, 14, 1.1f, 5.5f, 18, 1.6f, 1.4f}},
      {"rhino", {T::Defender, 180, 12, 1.2f, 7.5f, 14, 1.4f, 1.0f}},
      {"hippo", {T::Defender, 160, 10, 1.0f, 6.0f, 12, 1.3f, 1.0f}},
      {"lion", {T::Predator, 120, 9, 1.5f, 8.0f, 22, 1.2f, 0.7f}},
      {"loin", {T::Predator, 120, 9, 1.5f, 8.0f, 22, 1.2f, 0.7f}},
      {"tiger", {T::Predator, 130, 10, 1.5f, 8.0f, 22, 1.2f, 0.7f}},
      {"hyena", {T::Predator, 80, 5, 1.6f, 7.5f, 20, 1.0f, 0.5f}},
      {"cheetah", {T::Predator, 80, 6, 1.7f, 11.0f, 26, 1.0f, 0.5f}},
  };
  std::string key = Lower(species);
  for (const auto& e : table)
    if (key == e.name) return e.p;
  return {};
}

// Also refills health, so applying a profile to a hurt creature heals it; it does not revive a
// dead one. A changed radius reaches AnimalWorld through SyncListing.
void CreatureAI::ApplyProfile(const CreatureProfile& p) {
  temperament = p.temperament;
  startingHealth = currentHealth = p.health;
  damage = p.damage;
  walkSpeed = p.walkSpeed;
  runSpeed = p.runSpeed;
  sightRange = p.sightRange;
  attackRange = p.attackRange;
  radius = p.radius;
}

// The negated test also turns a NaN starting health into 0 and avoids dividing by zero.
float CreatureAI::healthFraction() const {
  if (!(startingHealth > 0)) return 0;
  return Mathf::Clamp01(currentHealth / startingHealth);
}

void CreatureAI::Awake() {
  currentHealth = startingHealth;
  thinkTimer_ = Random::Range(0.0f, kThinkInterval);  // spreads the thinking over frames
}

// The position at this moment becomes the centre of all later wandering, so a creature has to be
// placed before Start runs.
void CreatureAI::Start() {
  home_ = transform()->position();
  wanderTarget_ = home_;
  idleTimer_ = Random::Range(0.0f, 2.0f);
}

void CreatureAI::OnEnable() {
  if (dead_) return;
  // Spread over the frames by the order creatures join, so that a run repeats exactly.
  restPhase_ = static_cast<int>(AnimalWorld::Current().count() % kRestStride);
  // The listed values record what the world was last told, so SyncListing sends only differences.
  AnimalWorld::Current().Add(this, this, BodyKind::Creature, herdGroup, radius);
  listedGroup_ = herdGroup;
  listedRadius_ = radius;
}

void CreatureAI::SyncListing() {
  // Group and size may be set after the creature joined (by code that spawns it).
  if (herdGroup != listedGroup_) AnimalWorld::Current().SetGroup(this, listedGroup_ = herdGroup);
  if (radius != listedRadius_) AnimalWorld::Current().SetRadius(this, listedRadius_ = radius);
}

void CreatureAI::OnDisable() {
  AnimalWorld::Current().Remove(this);
}

void CreatureAI::Play(const char* clip) {
  if (animation_ != clip) animation_ = clip;
}

// The amount is checked first, as NaN also fails the comparison. Health drops before the listeners
// run, and they receive the full amount even when less health was left. Death comes last: a hit of
// 150 on 130 health leaves 0, alerts the herd and then calls Die.
void CreatureAI::ReceiveDamage(float amount, GameObject* source) {
  if (dead_ || !(amount > 0) || !std::isfinite(amount)) return;
  SyncListing();
  currentHealth = std::max(0.0f, currentHealth - amount);
  OnDamaged.Invoke(amount);
  if (dead_) return;  // a listener finished it off
  Provoke(source);
  // The herd hears it: grazers scatter, defenders come to help.
  if (source) {
    Ref<GameObject> src(source);
    // Neighbours are only provoked, not damaged, so the alarm goes one step from the victim and
    // does not spread on from herd to herd.
    AnimalWorld::Current().ForEachNear(transform()->position(), herdRadius, this, [&](const BodyInfo& b) {
      if (b.kind != BodyKind::Creature || b.group != herdGroup) return;
      if (auto* other = dynamic_cast<CreatureAI*>(b.owner); other && !other->dead_ && src)
        other->Provoke(src.get());
    });
  }
  if (!dead_ && !(currentHealth > 0)) Die();
}

// Restarts the calm-down time rather than adding to it. The state is left alone; Think chooses it
// according to temperament.
void CreatureAI::Provoke(GameObject* source) {
  if (!source || source == gameObject()) return;
  threat_ = source;
  provokedTimer_ = calmDownTime;
  thinkTimer_ = 0;  // react this frame, not at the next think
}

// The flag is set first, so a listener that deals more damage or calls back in cannot cause a
// second death. The creature leaves AnimalWorld before OnDeath, so listeners already find the
// world without it.
void CreatureAI::Die() {
  if (dead_) return;
  dead_ = true;
  currentHealth = 0;
  state_ = CreatureState::Dead;
  slot_ = false;
  windup_ = 0;
  speed_ = 0;
  fall_ = 0;
  deathRotation_ = transform()->rotation();
  Play("Death");
  AnimalWorld::Current().Remove(this);
  OnDeath.Invoke();
}

// With a stride of 4 and a phase of 1, frames 3, 7 and 11 are the ones it moves in.
bool CreatureAI::Rests() const {
  if (!(restDistance > 0) || provokedTimer_ > 0) return false;
  if (state_ != CreatureState::Idle && state_ != CreatureState::Wander) return false;
  if ((Time::frameCount() + restPhase_) % kRestStride == 0) return false;  // its frame to move
  const BodyInfo* player = AnimalWorld::Current().NearestPlayer(transform()->position());
  if (!player) return false;
  return glm::length(Flat(player->owner->transform()->position() - transform()->position())) > restDistance;
}

// Averages the first matching neighbours found, not the nearest. With none it returns the
// creature's own position and a count of 0, which callers use to tell that there is no herd.
Vector3 CreatureAI::HerdCentre(int* count) {
  Vector3 sum{0, 0, 0};
  int n = 0;
  AnimalWorld::Current().ForEachNearUntil(transform()->position(), herdRadius, this, [&](const BodyInfo& b) {
    if (b.kind != BodyKind::Creature || b.group != herdGroup) return false;
    sum += b.position;
    return ++n >= kHerdSample;  // the sample is full: the rest would not count
  });
  *count = n;
  return n ? sum / static_cast<float>(n) : transform()->position();
}

void CreatureAI::PickWanderTarget(Vector3 herdCentre, bool inHerd) {
  // In a herd the base lies 70% of the way from home to the herd: home at x = 0 and centre at x =
  // 10 give x = 7. Herds therefore drift but stay tied to their homes.
  Vector3 base = inHerd ? Vec3::Lerp(home_, herdCentre, 0.7f) : home_;
  float angle = Random::Range(0.0f, 360.0f);
  // The square root spreads targets evenly over the disc: a draw of 0.25 gives half the radius,
  // which encloses a quarter of the area. Without it they would crowd round the middle.
  float dist =
      std::sqrt(Random::Range(0.0f, 1.0f)) * std::max(0.0f, inHerd ? herdRadius * 0.5f : wanderRadius);
  Rect area = walkArea;
  if (!BodyMotion::HasBounds(area)) Physics::TerrainBounds(area);
  // Move applies the same clamp, so a target left outside the area might never come within arrival
  // distance.
  wanderTarget_ = BodyMotion::ClampToBounds(base + BodyMotion::FromYaw(angle) * dist, area, radius);
}

// A turn once taken is kept until the creature leaves Attack or dies. Holders are counted afresh
// from their own flags, so there is no shared counter to keep in step.
bool CreatureAI::TakeAttackSlot(GameObject* target) {
  if (slot_ || maxAttackersPerTarget <= 0) return slot_ = true;
  // Counted in the order the creatures run, so the same creatures take the turns every run.
  int taken = 0;
  AnimalWorld& world = AnimalWorld::Current();
  // Wide enough for both bodies and the attack distance, with room to spare: a largest radius of
  // 1.4 and an attack range of 1.2 give 2.8 + 2.4 + 2 = 7.2.
  const float reach = 2 * world.maxRadius() + 2 * attackRange + 2;
  world.ForEachNear(target->transform()->position(), reach, this, [&](const BodyInfo& b) {
    if (b.kind != BodyKind::Creature) return;
    auto* other = dynamic_cast<CreatureAI*>(b.owner);
    if (other && other->slot_ && !other->dead_ && other->state_ == CreatureState::Attack &&
        other->threat_.get() == target)
      ++taken;
  });
  if (taken >= maxAttackersPerTarget) return false;
  return slot_ = true;
}

// Called each frame spent in Attack within reach. The first ready frame takes a turn and starts
// the crouch, later frames count it down, and the hit lands when it runs out. The interval starts
// at the lunge: with 1.5 and a windup of 0.5, hits land about 2 seconds apart.
void CreatureAI::Strike(GameObject* target, float threatDist, float threatRadius, float dt) {
  if (windup_ > 0) {
    windup_ -= dt;
    if (windup_ > 0) return;
    windup_ = 0;
    attackTimer_ = attackInterval;
    // Stepped out of reach while it crouched: the lunge misses.
    if (threatDist > radius + threatRadius + attackRange * 1.25f) return;
    if (auto* d = target->GetComponent<Damageable>(); d && damage > 0) d->ReceiveDamage(damage, gameObject());
    return;
  }
  // The cooldown is tested first, so a creature not ready to strike does not claim a turn.
  if (attackTimer_ > 0 || !TakeAttackSlot(target)) return;
  if (attackWindup > 0) {
    windup_ = attackWindup;
    return;
  }
  attackTimer_ = attackInterval;
  if (auto* d = target->GetComponent<Damageable>(); d && damage > 0) d->ReceiveDamage(damage, gameObject());
}

// Only chooses the state, the threat and the herd pull; Update does the moving. Absent or dead
// targets get an infinite distance, so the range tests below reject them without further checks.
void CreatureAI::Think() {
  AnimalWorld& world = AnimalWorld::Current();
  Vector3 p = transform()->position();
  const BodyInfo* nearest = world.NearestPlayer(p);
  Component* player = nearest ? nearest->owner : nullptr;
  Damageable* pd = nearest ? nearest->damageable : nullptr;
  bool playerAlive = player && pd && pd->IsAlive();
  if (player && threat_.get() == player->gameObject()) threatRadius_ = nearest->radius;
  float playerDist = playerAlive ? glm::length(Flat(player->transform()->position() - p)) : Mathf::Infinity;

  GameObject* threat = threat_.get();
  Damageable* td = threat ? threat->GetComponent<Damageable>() : nullptr;
  // A threat without a Damageable counts as alive while active, whereas a player needs one to be
  // noticed.
  bool threatAlive = threat && threat->activeInHierarchy() && (!td || td->IsAlive());
  float threatDist = threatAlive ? glm::length(Flat(threat->transform()->position() - p)) : Mathf::Infinity;
  bool provoked = provokedTimer_ > 0 && threatAlive;

  int herd = 0;
  Vector3 centre = HerdCentre(&herd);
  herdPull_ = herd ? Vec3::Normalized(Flat(centre - p)) : Vector3(0);

  // Only these states need ending when the threat is gone; Idle and Wander carry on undisturbed.
  // The zeroed idle timer lets the same Think pick a new wander target below.
  bool busy =
      state_ == CreatureState::Chase || state_ == CreatureState::Attack || state_ == CreatureState::Flee;
  switch (temperament) {
    // Seeing a player is enough to flee; a provocation stretches the distance by half, so a sight
    // range of 20 becomes 30.
    case CreatureTemperament::Grazer:
      if (playerAlive && playerDist < sightRange) {
        threat_ = player->gameObject();
        threatRadius_ = nearest->radius;
        state_ = CreatureState::Flee;
      } else if (provoked && threatDist < sightRange * 1.5f) {
        state_ = CreatureState::Flee;
      } else if (busy) {
        state_ = CreatureState::Idle;
        idleTimer_ = 0;
      }
      break;
    case CreatureTemperament::Defender:
      if (provoked && threatDist < sightRange * 2.0f) {
        // An attacker is not sent back to Chase here: Update switches between the two by distance,
        // and leaving Attack would give up its turn and cancel its crouch.
        if (state_ != CreatureState::Attack) state_ = CreatureState::Chase;
      } else if (busy) {
        state_ = CreatureState::Idle;
        idleTimer_ = 0;
      }
      break;
    case CreatureTemperament::Predator:
      if (playerAlive && playerDist < sightRange) {
        threat_ = player->gameObject();
        threatRadius_ = nearest->radius;
        if (state_ != CreatureState::Attack) state_ = CreatureState::Chase;
      } else if (provoked && threatDist < sightRange * 2.0f) {
        if (state_ != CreatureState::Attack) state_ = CreatureState::Chase;
      } else if (busy) {
        state_ = CreatureState::Idle;
        idleTimer_ = 0;
      }
      break;
  }
  if (state_ == CreatureState::Idle && idleTimer_ <= 0) {
    PickWanderTarget(centre, herd > 0);
    state_ = CreatureState::Wander;
  }
}

void CreatureAI::Update() {
  const float speedFactor = std::isfinite(animatorSpeed) ? std::max(0.0f, animatorSpeed) : 0.0f;
  float dt = Time::deltaTime() * speedFactor;
  if (dead_) {
    if (fall_ < 1) {
      // The roll is computed from the rotation at death rather than added each frame, so it ends
      // at exactly 90 degrees. The lower limit avoids dividing by a zero duration.
      fall_ = std::min(1.0f, fall_ + dt / std::max(fallDuration, 1e-3f));
      float roll = Mathf::SmoothStep(0, 90, fall_);
      transform()->SetRotation(deathRotation_ * Quat::AngleAxis(roll, Vec3::forward));
    }
    return;
  }
  // Catches health lowered directly rather than through ReceiveDamage, and comes before the dt
  // test so that a creature with stopped time still dies.
  if (!(currentHealth > 0)) {
    Die();
    return;
  }
  SyncListing();
  if (dt <= 0) return;
  resting_ = Rests();
  if (resting_) {
    restedTime_ += dt;
    return;
  }
  // Timers, turning and movement below all use the saved time. A creature provoked while resting
  // gets it back on its next moving frame.
  dt += restedTime_;
  restedTime_ = 0;

  provokedTimer_ -= dt;
  attackTimer_ -= dt;
  const float endurance = std::isfinite(fleeEndurance) ? std::max(0.0f, fleeEndurance) : 0.0f;
  // Filled on first use, so an endurance set after construction counts.
  if (wind_ < 0) wind_ = endurance;
  if (state_ == CreatureState::Flee) {
    wind_ = std::max(0.0f, wind_ - dt);
    if (!(wind_ > 0) && endurance > 0) tired_ = true;
  } else {
    wind_ = std::min(endurance, wind_ + dt);
  }
  // With an endurance of 8, a creature tires after 8 seconds of flight and recovers after 4
  // seconds of not fleeing. An endurance of 0 means it never tires.
  if (tired_ && wind_ >= endurance * 0.5f) tired_ = false;
  thinkTimer_ -= dt;
  if (thinkTimer_ <= 0) {
    // Set rather than added to, so a long frame causes one Think and no backlog.
    thinkTimer_ = kThinkInterval;
    Think();
  }

  Vector3 p = transform()->position();
  GameObject* threat = threat_.get();
  Vector3 toThreat = threat ? Flat(threat->transform()->position() - p) : Vector3(0);
  float threatDist = glm::length(toThreat);
  Vector3 dir{0, 0, 0};
  float speed = 0;

  // The threat can vanish between two Thinks. Its distance would then read as 0, which looks like
  // being in reach, and Strike would be given a null target.
  if ((state_ == CreatureState::Chase || state_ == CreatureState::Attack || state_ == CreatureState::Flee) &&
      !threat) {
    state_ = CreatureState::Idle;
    idleTimer_ = 0;
  }
  const float threatRadius = threatRadius_;
  if (threat)
    if (auto* ac = threat->GetComponent<Damageable>(); ac && !ac->IsAlive()) state_ = CreatureState::Idle;

  switch (state_) {
    case CreatureState::Flee:
      // The herd bends the flight without ruling it: with the herd straight to the side, the path
      // turns about 17 degrees toward it.
      dir = Vec3::Normalized(Vec3::Normalized(-toThreat) + herdPull_ * 0.3f);
      speed = tired_ ? runSpeed * Mathf::Clamp01(tiredSpeedFactor) : runSpeed;
      break;
    // Attack starts nearer than it ends, which stops flickering at the edge. With radii 0.7 and
    // 0.5 and a range of 1.2, it starts at 2.4 and ends beyond 2.7.
    case CreatureState::Chase:
      if (threatDist <= radius + threatRadius + attackRange) {
        state_ = CreatureState::Attack;
      } else {
        dir = Vec3::Normalized(toThreat);
        speed = runSpeed;
      }
      break;
    case CreatureState::Attack:
      if (threatDist > radius + threatRadius + attackRange * 1.25f) {
        state_ = CreatureState::Chase;
        dir = Vec3::Normalized(toThreat);
        speed = runSpeed;
      } else {
        Strike(threat, threatDist, threatRadius, dt);
      }
      break;
    case CreatureState::Wander: {
      Vector3 to = Flat(wanderTarget_ - p);
      if (glm::length(to) < 1.0f) {
        state_ = CreatureState::Idle;
        idleTimer_ = Random::Range(1.0f, 4.0f);
      } else {
        dir = Vec3::Normalized(to);
        speed = walkSpeed;
      }
      break;
    }
    case CreatureState::Idle:
      idleTimer_ -= dt;
      break;
    case CreatureState::Dead:
      break;
  }
  if (dead_) return;  // the attack's listeners may have ended this creature
  // Frees the turn for another attacker and cancels a crouch in progress, so a later attack starts
  // from the beginning.
  if (state_ != CreatureState::Attack) slot_ = false, windup_ = 0;

  speed = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
  // The factor is applied only to the reported speed; the step below already has it through dt,
  // and using it there too would count it twice.
  speed_ = speed * speedFactor;
  Vector3 move{0, 0, 0};
  if (glm::length(dir) > 0 && speed > 0) {
    float yaw = BodyMotion::Yaw(transform()->forward());
    float turned = Mathf::MoveTowardsAngle(yaw, BodyMotion::Yaw(dir), std::max(0.0f, turnSpeed) * dt);
    transform()->SetRotation(Quat::Euler(0, turned, 0));
    // The step follows the wanted direction at once while the body turns at its limited rate, so a
    // sharp turn briefly moves it sideways.
    move = dir * speed * dt;
  } else if (state_ == CreatureState::Attack && threatDist > 1e-3f) {
    float yaw = BodyMotion::Yaw(transform()->forward());
    transform()->SetRotation(
        Quat::Euler(0, Mathf::MoveTowardsAngle(yaw, BodyMotion::Yaw(toThreat), turnSpeed * dt), 0));
  }
  // Called even with no movement, because it also separates overlapping bodies and puts the
  // creature on the terrain.
  BodyMotion::Move(transform(), move, radius, this, walkArea);

  switch (state_) {
    case CreatureState::Flee:
    case CreatureState::Chase:
      Play("Run");
      break;
    case CreatureState::Attack:
      // Waiting for a turn it stands and watches; its strike is a crouch and then the lunge.
      Play(windup_ > 0 ? "Crouch" : slot_ ? "Attack" : "Idle");
      break;
    case CreatureState::Wander:
      Play("Walk");
      break;
    default:
      Play("Idle");
      break;
  }
}

}  // namespace bf
