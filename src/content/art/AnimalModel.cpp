#include "content/art/AnimalModel.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/render/Camera.h"

namespace bf::art {

// ---------------------------------------------------------------------------------------------
// The walk.

float AnimalModel::legAngle(int leg) const {
  return leg >= 0 && leg < 4 ? angles_[leg] : 0.0f;
}

void AnimalModel::Capture() {
  Transform* all[7] = {body.get(),    head.get(),    legs[0].get(), legs[1].get(),
                       legs[2].get(), legs[3].get(), tail.get()};
  for (int i = 0; i < 7; ++i)
    if (all[i]) rest_[i] = {all[i]->localPosition(), all[i]->localRotation()};
  captured_ = true;
}

void AnimalModel::Pose(float seconds) {
  if (!captured_) Capture();
  SetClip(demoAnimation);
  clipTime_ = seconds;
  Apply(demoSpeed, seconds, seconds);
}

void AnimalModel::LateUpdate() {
  if (!captured_) Capture();
  // The speeds read here already carry the animator speed factor: the stride follows the ground
  // covered, and only the idle motions (breathing, tail) run on the factor-scaled clock.
  float speed = demoSpeed, factor = 1;
  bool resting = false;
  const std::string* animation = &demoAnimation;
  rollOnDeath_ = true;
  creatureDriven_ = false;
  if (auto* ac = controller_.Get(this)) {
    speed = ac->currentSpeed();
    animation = &ac->currentAnimation();
    factor = ac->animatorSpeed;
  } else if (auto* ai = creature_.Get(this)) {
    speed = ai->currentSpeed();
    animation = &ai->currentAnimation();
    factor = ai->animatorSpeed;
    resting = ai->resting();
    rollOnDeath_ = false;
    creatureDriven_ = true;
  }
  const float dt = Time::deltaTime();
  const float scaled = dt * (std::isfinite(factor) ? std::max(0.0f, factor) : 0.0f);
  clock_ += scaled;
  if (clip_ != *animation) SetClip(*animation), clipTime_ = 0;
  else clipTime_ += scaled;
  waited_ += dt;
  // A creature resting far away is posed when it moves; out of the main camera's sight the pose
  // can wait altogether: nobody sees the legs move.
  if (resting) return;
  if (Camera* cam = Camera::main()) {
    const Vector3 at = transform()->position();
    if (!cam->MaySee(at, kSightRadius)) return;
    if (!Due(glm::length(at - cam->transform()->position()))) return;
  }
  Apply(speed, clock_, waited_);
  waited_ = 0;
}

// Far from the camera a creature's pose is kept for a frame or three: its legs are a few pixels
// long there, and the stride, worked out from the time waited, keeps its pace. The player's
// animal, and a creature that strikes or dies, are posed every frame.
bool AnimalModel::Due(float distance) const {
  if (!creatureDriven_ || kind_.dead || kind_.attacking || kind_.crouch) return true;
  const int stride = distance > kQuarterRateDistance ? 4 : distance > kHalfRateDistance ? 2 : 1;
  return stride == 1 || (Time::frameCount() + static_cast<long long>(GetInstanceID())) % stride == 0;
}

void AnimalModel::SetClip(const std::string& animation) {
  clip_ = animation;
  ClipKind& k = kind_;
  k.dead = animation == "Death";
  k.attacking = animation == "Attack" || animation == "Bite" ||
                (!animation.empty() && animation != "Idle" && animation != "Walk" && animation != "Trot" &&
                 animation != "Run" && !k.dead);
  k.crouch = animation == "Crouch";
  k.howl = k.attacking && animation.find("Howl") != std::string::npos;
  k.claw = k.attacking && animation.find("Claw") != std::string::npos;
  k.leap = k.attacking && (animation == "Attack" || animation.find("Pounce") != std::string::npos ||
                           animation.find("Lunge") != std::string::npos);
}

void AnimalModel::Apply(float speed, float clipTime, float dt) {
  if (!std::isfinite(speed)) speed = 0;
  const bool dead = kind_.dead, attacking = kind_.attacking;
  // One leg cycle per stride: the feet keep pace with the ground.
  if (dt > 0 && speed > 0.01f) phase_ += dt * speed / std::max(0.2f, strideLength) * 2 * Mathf::PI;
  phase_ = std::fmod(phase_, 2 * Mathf::PI * 1000);
  const float gaitAmp = Mathf::Clamp(speed / std::max(0.2f, strideLength) * 14.0f, 0.0f, 38.0f);
  const float offsets[4] = {0, Mathf::PI, Mathf::PI, 0};  // diagonal pairs move together
  Transform* l[4] = {legs[0].get(), legs[1].get(), legs[2].get(), legs[3].get()};
  for (int i = 0; i < 4; ++i) {
    float a = dead ? (i < 2 ? 25.0f : -25.0f) : gaitAmp * std::sin(phase_ + offsets[i]);
    angles_[i] = a;
    if (l[i]) l[i]->SetLocalRotation(rest_[2 + i].rotation * Quat::AngleAxis(-a, Vec3::right));
  }
  // Each attack has its own move: a howl lifts the head, a claw swipe raises a fore leg, a pounce
  // or lunge throws the body forward, anything else is a bite (the head snaps down).
  // A creature's strike is told in two moves: it crouches (body low and tipped back, head down),
  // then lunges ("Attack") as a pounce does.
  const bool crouch = kind_.crouch;
  const float crouchIn = crouch ? Mathf::SmoothStep(0, 1, Mathf::Clamp01(clipTime_ / 0.2f)) : 0;
  const float swing =
      attacking && !crouch ? std::sin(Mathf::Clamp01(std::fmod(std::max(0.0f, clipTime_), 0.8f) / 0.8f) * Mathf::PI)
                           : 0;
  const bool howl = kind_.howl, claw = kind_.claw, leap = kind_.leap;
  if (crouch)
    for (int i = 0; i < 4; ++i) {
      angles_[i] = (i < 2 ? -20.0f : 35.0f) * crouchIn;  // fore legs braced, hind legs gathered
      if (l[i]) l[i]->SetLocalRotation(rest_[2 + i].rotation * Quat::AngleAxis(-angles_[i], Vec3::right));
    }
  if (claw && l[0]) {
    angles_[0] = 70.0f * swing;
    l[0]->SetLocalRotation(rest_[2].rotation * Quat::AngleAxis(-angles_[0], Vec3::right));
  }
  if (Transform* b = body.get()) {
    const float bob = dead ? 0 : std::abs(std::sin(phase_)) * gaitAmp * 0.0012f;
    const float lift = leap ? swing * strideLength * 0.25f : 0;
    // Dying, it falls onto its side over most of a second and lies there.
    const float fall = dead && rollOnDeath_ ? Mathf::SmoothStep(0, 1, Mathf::Clamp01(clipTime_ / 0.8f)) : 0;
    const float low = crouchIn * rest_[0].position.y * 0.3f;
    const float down = low + fall * rest_[0].position.y * 0.5f;
    b->SetLocalPosition(rest_[0].position + Vector3(0, bob + lift - down, lift - low * 0.5f));
    b->SetLocalRotation(rest_[0].rotation * Quat::AngleAxis(90.0f * fall, Vec3::forward) *
                        Quat::AngleAxis(leap ? -12.0f * swing : 10.0f * crouchIn, Vec3::right));
  }
  if (Transform* h = head.get()) {
    float nod = dead ? 20 : std::sin(phase_ * 2) * gaitAmp * 0.08f + std::sin(clipTime * 1.3f) * 1.5f;
    if (attacking) nod = crouch ? 22.0f * crouchIn : howl ? -40.0f * swing : (claw ? 8.0f * swing : 25.0f * swing);
    h->SetLocalRotation(rest_[1].rotation * Quat::AngleAxis(nod, Vec3::right));
  }
  if (Transform* t = tail.get()) {
    const float sway = dead ? 0 : std::sin(clipTime * 2.5f + phase_ * 0.5f) * (8.0f + gaitAmp * 0.3f);
    t->SetLocalRotation(rest_[6].rotation * Quat::AngleAxis(sway, Vec3::up));
  }
}

}  // namespace bf::art
