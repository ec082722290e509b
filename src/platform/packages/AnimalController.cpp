/*
 * Drives one animal a frame at a time: Update catches death, starts and advances the attack, picks
 * a gait from input and stamina, then turns and moves the body and chooses the clip. An attack
 * begins in StartAttack, which picks and faces an opponent, and RunAttack later calls LandHit once
 * its hit time is reached. Targets are found through AnimalWorld, which the animal joins while
 * enabled. Events run listeners in the middle of these steps, so state is set before they fire and
 * looked up again afterwards.
 */
#include "platform/packages/AnimalController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalWorld.h"
#include "platform/packages/BodyMotion.h"
#include "platform/render/Camera.h"

namespace bf {

namespace {
float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
// Bodies are kept apart at contact: within this of it they touch.
constexpr float kTouch = 0.1f;
}  // namespace

AnimalController::AnimalController() {
  // StatList addresses stats by position, so stamina must be added first and health second.
  // Walking or resting refills stamina at 8 per second, 12.5 seconds from empty to 100.
  stats.stats.emplace_back("Stamina", 100.0f, 100.0f, 8.0f);
  stats.stats.emplace_back("Health", 100.0f, 100.0f, 0.0f);
  // Held constant, health ignores any regeneration given to it until this is cleared; damage still
  // lowers it.
  stats.stats[StatList::Health].constantValue = true;
  bite.name = "Bite";
  bite.animation = "Bite";
}

void AnimalController::SetJoystick(Vector2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) v = {0, 0};
  float len = glm::length(v);
  joystick = len > 1 ? v / len : v;
}

void AnimalController::OnEnable() {
  // The world keeps its own copy of the radius: changing the field while enabled reaches other
  // bodies' queries only through AnimalWorld::SetRadius.
  AnimalWorld::Current().Add(this, this, BodyKind::Player, -1, radius);
}

void AnimalController::OnDisable() {
  AnimalWorld::Current().Remove(this);
}

// Joystick and axes add up, then the sum is cut to length 1: (1, 1) becomes about (0.71, 0.71), so
// diagonals are no stronger. The joystick field is public and can bypass SetJoystick, hence the
// second finite check.
Vector2 AnimalController::ReadInput() const {
  Vector2 in = joystick;
  if (useKeyboard) in += Vector2(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
  if (!std::isfinite(in.x) || !std::isfinite(in.y)) return {0, 0};
  float len = glm::length(in);
  return len > 1 ? in / len : in;
}

Vector3 AnimalController::ViewRelative(Vector2 input) const {
  Vector3 forward = Vec3::forward;
  const Transform* view = cameraTransform.get();
  if (!view)
    if (Camera* cam = Camera::main()) view = cam->transform();
  if (view) {
    Vector3 f = view->forward();
    f.y = 0;
    // Looking straight down: the camera's up gives the ground-plane heading instead.
    if (glm::length(f) < 1e-3f) f = Vector3(view->up().x, 0, view->up().z);
    if (glm::length(f) > 1e-3f) forward = glm::normalize(f);
  }
  // Forward turned a quarter on the ground plane: (0, 0, 1) gives right (1, 0, 0).
  Vector3 right{forward.z, 0, -forward.x};
  return right * input.x + forward * input.y;
}

const AnimalAttack* AnimalController::currentAttack() const {
  if (attack_ == kBite) return &bite;
  if (attack_ >= 0 && attack_ < static_cast<int>(specialAttacks.size()))
    return &specialAttacks[static_cast<size_t>(attack_)];
  return nullptr;
}

bool AnimalController::Bite() {
  return StartAttack(kBite);
}

bool AnimalController::SpecialAttack(int position) {
  if (position < 0 || position >= static_cast<int>(specialAttacks.size())) return false;
  if (!StartAttack(position)) return false;
  OnSpecialAttack.Invoke(position);
  return true;
}

bool AnimalController::StartAttack(int which) {
  // Asks currentAttack() rather than attack_, so an attack whose place has vanished from the list
  // does not block a new one.
  if (dead_ || currentAttack()) return false;
  attack_ = which;
  attackTime_ = 0;
  hitLanded_ = false;
  // Finding nobody stores null, which also drops the previous attack's target.
  lockTarget_ = FindLockTarget(*currentAttack());
  if (Component* t = lockTarget_.get()) Face(t->transform()->position());
  Play(currentAttack()->animation.empty() ? currentAttack()->name : currentAttack()->animation);
  return true;
}

void AnimalController::RunAttack(float dt) {
  const AnimalAttack* a = currentAttack();
  if (!a) {
    attack_ = kNoAttack;
    return;
  }
  // One long frame can do both steps: with hitTime 0.35 and duration 0.8, a dt of 1 lands the hit
  // and ends the attack.
  attackTime_ += dt;
  if (!hitLanded_ && attackTime_ >= a->hitTime) {
    hitLanded_ = true;
    LandHit(*a);
    a = currentAttack();  // the hit's listeners may have changed the attack list
  }
  if (!a || attackTime_ >= a->duration) attack_ = kNoAttack;
}

void AnimalController::Face(Vector3 point) {
  Vector3 d = point - transform()->position();
  d.y = 0;
  if (glm::length(d) > 1e-3f) transform()->SetRotation(Quat::Euler(0, BodyMotion::Yaw(d), 0));
}

Component* AnimalController::FindLockTarget(const AnimalAttack& a) {
  Vector3 p = transform()->position();
  Vector3 fwd = transform()->forward();
  fwd.y = 0;
  fwd = Vec3::Normalized(fwd);
  // The cosine is the least dot product accepted: 60 degrees gives 0.5, and 180 gives -1, which
  // takes in opponents all round. A cone that is not finite becomes 0, straight ahead only.
  const float cone = std::cos(Mathf::Clamp(Finite(lockOnCone, 0), 0.0f, 180.0f) * Mathf::Deg2Rad);
  const float reach = radius + std::max(0.0f, a.range) + std::max(0.0f, Finite(lockOnReach, 0));
  AnimalWorld& world = AnimalWorld::Current();
  Component* best = nullptr;
  float bestDist = Mathf::Infinity;
  // The query goes by body centres, so it is widened by the largest radius; the test inside then
  // uses each body's own. With the defaults, reach is 0.5 + 1.5 + 3 = 5, and a body of radius 1
  // counts up to 6 away.
  world.ForEachNear(p, reach + world.maxRadius(), this, [&](const BodyInfo& b) {
    if (b.kind == BodyKind::Player || !b.damageable || !b.damageable->IsAlive()) return;
    Vector3 d = b.position - p;
    d.y = 0;
    const float dist = glm::length(d);
    if (dist > reach + b.radius || dist < 1e-4f || glm::dot(d / dist, fwd) < cone) return;
    if (dist < bestDist) bestDist = dist, best = b.owner;
  });
  return best;
}

void AnimalController::LandHit(const AnimalAttack& a) {
  Vector3 p = transform()->position();
  Vector3 fwd = transform()->forward();
  fwd.y = 0;
  fwd = Vec3::Normalized(fwd);
  AnimalWorld& world = AnimalWorld::Current();
  // The locked opponent while within reach; else the nearest in front (60 degrees of the heading);
  // one merely touching from behind only when nothing is in front.
  Damageable* locked = nullptr;
  Damageable* best = nullptr;
  Damageable* behind = nullptr;
  float bestDist = Mathf::Infinity, behindDist = Mathf::Infinity;
  Component* lock = lockTarget_.get();
  world.ForEachNear(p, radius + a.range + world.maxRadius(), this, [&](const BodyInfo& b) {
    if (b.kind == BodyKind::Player || !b.damageable || !b.damageable->IsAlive()) return;
    Vector3 d = b.position - p;
    d.y = 0;
    float dist = glm::length(d);
    if (dist > radius + a.range + b.radius) return;
    if (lock && b.owner == lock) locked = b.damageable;
    // Bodies at the same spot count as in front, which also avoids dividing by a zero distance.
    const bool inFront = dist < 1e-4f || glm::dot(d / dist, fwd) >= 0.5f;
    if (inFront) {
      if (dist < bestDist) bestDist = dist, best = b.damageable;
    } else if (dist <= radius + b.radius + kTouch && dist < behindDist) {
      behindDist = dist, behind = b.damageable;
    }
  });
  // The locked opponent wins even when another is nearer or it has slipped out of the front arc.
  if (locked) best = locked;
  if (!best) best = behind;
  // The damage's listeners may change the attack list, so the attack is looked up again after it.
  const float damage = a.damage;
  const int which = attack_;
  if (best) best->ReceiveDamage(damage, gameObject());
  // A listener may have ended this attack, for instance by killing this animal in return; its
  // effect is then not fired.
  if (attack_ != which) return;
  if (which == kBite)
    bite.OnAttackEffect.Invoke();
  else if (which >= 0 && which < static_cast<int>(specialAttacks.size()))
    specialAttacks[static_cast<size_t>(which)].OnAttackEffect.Invoke();
}

void AnimalController::ReceiveDamage(float amount, GameObject* source) {
  // Written as !(amount > 0) so that NaN is refused along with zero and negative amounts.
  if (dead_ || !(amount > 0) || !std::isfinite(amount)) return;
  Stat* h = health();
  if (!h) return;
  // Stored before the events, so OnDamaged and OnDeath listeners can already read who struck.
  lastSource_ = source;
  if (defence > 0 && std::isfinite(defence)) amount *= 200.0f / (200.0f + defence);
  h->Modify(-amount);
  OnDamaged.Invoke(amount);
  // An OnDamaged listener may have dealt the fatal blow itself, so death is checked again here.
  if (!dead_ && h->empty()) Die();
}

void AnimalController::Die() {
  if (dead_) return;
  // Set before OnDeath fires, so damage or another Die() from a listener returns at once and the
  // event stays single.
  dead_ = true;
  attack_ = kNoAttack;
  gait_ = Gait::Idle;
  speed_ = 0;
  Play("Death");
  OnDeath.Invoke();
}

void AnimalController::Play(const std::string& clip) {
  // Update asks for the gait clip every frame; restarting only on a change lets it play on.
  if (animation_ == clip) return;
  animation_ = clip;
  animationTime_ = 0;
}

void AnimalController::Update() {
  const float speedFactor = std::max(0.0f, Finite(animatorSpeed, 0.0f));
  const float dt = Time::deltaTime() * speedFactor;
  // Advances before the death check, so the death clip keeps playing.
  animationTime_ += dt;
  if (dead_) return;
  // Catches health emptied without ReceiveDamage, such as by SetValue or a drain.
  if (Stat* h = health(); h && h->empty()) {
    Die();
    return;
  }

  if (useKeyboard) {
    if (Input::GetKeyDown(biteKey)) Bite();
    if (InputState* in = Input::state(); in && in->padButtonDown(bitePadButton)) Bite();
  }
  if (attack_ != kNoAttack) RunAttack(dt);

  Vector2 input = ReadInput();
  float amount = glm::length(input);
  Stat* st = stamina();
  bool runHeld = sprint;
  if (useKeyboard) {
    runHeld = runHeld || Input::GetKey(runKey);
    if (InputState* in = Input::state(); in && in->padButton(runPadButton)) runHeld = true;
  }
  // Tested before canRun, so a recovered animal runs in this same frame. With a maximum of 100 and
  // a fraction of 0.25, an emptied animal must regain 25, about 3 seconds at 8 per second.
  if (st && (st->constantValue || st->value() >= st->maximum() * Mathf::Clamp01(runResumeFraction)))
    exhausted_ = false;
  bool canRun = !st || st->constantValue || (!st->empty() && !exhausted_);

  if (amount < 0.1f)
    gait_ = Gait::Idle;
  else if (runHeld && canRun)
    gait_ = Gait::Run;
  else
    gait_ = amount <= 0.5f ? Gait::Walk : Gait::Trot;

  // Stamina drains while running and comes back otherwise; the other stats follow their own rates.
  for (int i = 0; i < stats.count(); ++i) {
    Stat* s = stats.Get(i);
    // Running replaces the regeneration instead of adding to it, so the net cost is the full 10
    // per second. The frame that empties stamina still moves at a run; the next one trots.
    if (i == StatList::Stamina && gait_ == Gait::Run) {
      if (!s->constantValue) s->Modify(-runStaminaPerSecond * dt);
      if (s->empty()) exhausted_ = true;
    } else {
      s->Tick(dt);
    }
  }

  float gaitSpeed = gait_ == Gait::Run    ? runSpeed
                    : gait_ == Gait::Trot ? trotSpeed
                    : gait_ == Gait::Walk ? walkSpeed
                                          : 0;
  gaitSpeed = std::max(0.0f, Finite(gaitSpeed, 0.0f));
  // For display only: dt already contains speedFactor, so moving by speed_ * dt would apply it
  // twice.
  speed_ = gaitSpeed * speedFactor;
  Vector3 move{0, 0, 0};
  if (gait_ != Gait::Idle) {
    Vector3 dir = Vec3::Normalized(ViewRelative(input));
    if (glm::length(dir) > 0) {
      // A locked attack keeps the animal facing its opponent until the attack is over.
      if (Component* t = lockTarget()) {
        Face(t->transform()->position());
      } else {
        float yaw = BodyMotion::Yaw(transform()->forward());
        float want = BodyMotion::Yaw(dir);
        // At 360 degrees per second and a dt of 1/60, the body turns at most 6 degrees a frame.
        float turned = Mathf::MoveTowardsAngle(yaw, want, std::max(0.0f, turnSpeed) * dt);
        transform()->SetRotation(Quat::Euler(0, turned, 0));
      }
      // Travel follows the input at once, even while the body is still turning or faces a locked
      // opponent. The direction has length 1, so a stick at 0.3 walks at full walkSpeed.
      move = dir * gaitSpeed * dt;
    }
  }
  BodyMotion::Move(transform(), move, radius, this, walkArea);

  // The clip names follow the order of Gait. As RunAttack ran earlier, a finished attack gives way
  // to the gait clip in the same frame.
  if (!currentAttack()) {
    static const std::string clips[] = {"Idle", "Walk", "Trot", "Run"};
    Play(clips[static_cast<int>(gait_)]);
  }
}

}  // namespace bf
