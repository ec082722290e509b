/*
 * Orbits a camera around a target, with yaw in RoationMinMax.x and pitch in RoationMinMax.y. Start
 * finds or makes the target; Move then runs once per frame and passes to rotatearound, which picks
 * one rotation mode, eases the distance and places the camera behind the target. While Arrange is
 * set, input does not turn the camera and it glides into place.
 */
#include "camera/CamRotation.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"

namespace bf {
namespace {

// Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. The result
// lies between 0 and 180 and does not tell left from right.
float UnsignedAngle(Vector3 a, Vector3 b) {
  float d = glm::dot(Vec3::Normalized(a), Vec3::Normalized(b));
  return std::acos(Mathf::Clamp(d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

}  // namespace

// Folds back a single turn before clamping: 370 becomes 10, and -370 becomes -10.
float CamRotation::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Mathf::Clamp(angle, min, max);
}

void CamRotation::PlaceBehindTarget() {
  // The offset is subtracted along with the distance, so a negative y raises the camera:
  // unrotated, with distance 5 and offset (0, -1, 0), it sits at (0, 1, -5) from the target.
  position = targetObject->position() - (rotation * Vec3::forward * currentDistance + targetOffset);
}

void CamRotation::Start(Transform* trans) {
  if (!targetObject) {
    if (GameObject* player = GameObject::FindWithTag("Player")) {
      targetObject = player->transform();
    } else {
      GameObject* target = GameObject::Create("Cam Target");
      target->transform()->SetPosition(trans->position() + trans->forward() * averageDistance);
      targetObject = target->transform();
    }
  }
  position = trans->position();
  rotation = trans->rotation();
  if (useCurrentLoc) {
    RoationMinMax.x = UnsignedAngle(Vec3::right, trans->right());
    RoationMinMax.y = UnsignedAngle(Vec3::up, trans->up());
  }
  PlaceBehindTarget();
}

void CamRotation::Move(Transform* trans) {
  if (Enable) {
    rotatearound(trans);
  } else {
    Arrange = true;  // ease back into place once enabled again
  }
}

void CamRotation::FollowBehind() {
  const float dt = Time::deltaTime();
  sinceLook += dt;
  if (!followBehind || !targetObject || sinceLook < followWait || targetSpeed_ < followMinSpeed) return;
  Vector3 heading = targetObject->forward();
  heading.y = 0;
  // A target pointing almost straight up or down has no usable yaw.
  if (glm::length(heading) < 1e-3f) return;
  // Yaw is measured from +z towards +x, so a heading of (1, 0, 0) gives 90. LerpAngle then turns
  // the shorter way round.
  const float behind = std::atan2(heading.x, heading.z) * Mathf::Rad2Deg;
  RoationMinMax.x = Mathf::LerpAngle(RoationMinMax.x, behind, followRate * dt);
}

void CamRotation::rotatearound(Transform* trans) {
  const float smooth = Time::smoothDeltaTime();
  if (targetObject) {
    // How fast the target moves on the ground, for the drift behind it.
    const Vector3 now = targetObject->position();
    const float dt = Time::deltaTime();
    // The first frame has no earlier position and a paused one has no time step; both keep the
    // last speed.
    if (haveLastTarget_ && dt > 0) {
      Vector3 d = now - lastTargetPosition_;
      d.y = 0;
      targetSpeed_ = glm::length(d) / dt;
    }
    lastTargetPosition_ = now;
    haveLastTarget_ = true;
  }
  const Vector2 look = steered ? lookInput : Vector2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"));
  const float wheel = Input::GetAxis("Mouse ScrollWheel") + (steered ? zoomInput : 0.0f);
  // Steering input is used up each frame, so a caller must set it again to keep turning or
  // zooming.
  lookInput = {0, 0};
  zoomInput = 0;
  if (Arrange) {
    desiredRotation = Quat::Euler(RoationMinMax.y, RoationMinMax.x, 0);
    currentRotation = trans->rotation();
    rotation = Quat::Lerp(currentRotation, desiredRotation, smooth);
    trans->SetRotation(rotation);
  } else if (GetInput && Input::GetMouseButton(2) && Input::GetKey(KeyCode::LeftAlt) &&
             Input::GetKey(KeyCode::LeftControl)) {
    desiredDistance += Input::GetAxis("Mouse Y") * -0.02f * zoomSpeed * 0.125f * std::fabs(desiredDistance);
  } else if (GetInput && drag) {
    RoationMinMax.x += look.x * sensivety.x * 0.02f;
    RoationMinMax.y -= look.y * sensivety.y * 0.02f;
    RoationMinMax.y = ClampAngle(RoationMinMax.y, YLimit.x, YLimit.y);
    desiredRotation = Quat::Euler(RoationMinMax.y, RoationMinMax.x, 0);
    currentRotation = trans->rotation();
    rotation = Quat::Lerp(currentRotation, desiredRotation, zoomDampening * 0.02f);
    trans->SetRotation(rotation);
    idleTimer = 0;
    idleSmooth = 0;
    sinceLook = 0;
  } else {
    FollowBehind();
    // Counts calls, not seconds: an idleWait of 1 takes about 50 of them.
    idleTimer += 0.02f;
    if (idleTimer > idleWait) {
      // Builds up slowly, from 0 to 0.0001 on the first step, and stops at 1.
      idleSmooth = Mathf::Clamp01(idleSmooth + (idleSmooth + 0.02f) * 0.005f);
      if (idleRotation) RoationMinMax.x += idleSmooth * idleSpeed * 0.001f;
    }
    RoationMinMax.y = ClampAngle(RoationMinMax.y, YLimit.x, YLimit.y);
    desiredRotation = Quat::Euler(RoationMinMax.y, RoationMinMax.x, 0);
    currentRotation = trans->rotation();
    rotation = Quat::Lerp(currentRotation, desiredRotation, smooth);
    trans->SetRotation(rotation);
  }

  // The step grows with distance: at distance 10 and zoomSpeed 40, a wheel value of 0.1 moves the
  // camera 0.8 closer.
  if (GetInput) desiredDistance += wheel * -0.02f * zoomSpeed * std::fabs(desiredDistance);
  desiredDistance = Mathf::Clamp(desiredDistance, DistanceMinMax.x, DistanceMinMax.y);
  currentDistance = Mathf::Lerp(currentDistance, desiredDistance, zoomDampening * 0.02f);

  if (targetObject) PlaceBehindTarget();

  if (Arrange) {
    trans->SetPosition(Vec3::Lerp(trans->position(), position, Mathf::Clamp01(smooth * 4)));
    Vector3 d = trans->position() - position;
    // The glide ends only when all three axes are within Optimizer; from then on the position is
    // set directly.
    if (std::fabs(d.x) < Optimizer && std::fabs(d.y) < Optimizer && std::fabs(d.z) < Optimizer) Arrange = false;
  } else {
    trans->SetPosition(position);
  }
}

}  // namespace bf
