// The orbit controller that the follow camera owns: the player drags to orbit and scrolls to zoom
// between distance limits; after a short idle time the camera circles its target by itself, and a
// re-arrange request eases the camera into place instead of jumping. Constants that look like a
// time step (0.02) are per call of Move, so the feel follows the step that `Frame` names.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace bf {

class Transform;

// The engine step in which a camera record's work runs.
enum class everyFrameOptions { EveryFrame = 0, AfterFrame = 1, PhysicsStep = 2 };

struct CamRotation {
  bool drag = false;
  bool Enable = true;
  bool GetInput = true;
  float Optimizer = 0.5f;
  bool Arrange = true;
  bool idleRotation = true;
  bool useCurrentLoc = true;
  everyFrameOptions Frame = everyFrameOptions::PhysicsStep;
  Ref<Transform> targetObject;
  Vector3 targetOffset{0, -0.75f, 0};
  float averageDistance = 8;
  Vector2 DistanceMinMax{7, 12};
  Vector2 YLimit{-3, 25};
  Vector2 sensivety{200, 200};
  int zoomSpeed = 40;
  float zoomDampening = 5;
  float idleWait = 1;
  float idleSpeed = 200;
  Vector2 RoationMinMax{47, 10.4f};  // x yaw, y pitch, degrees
  float currentDistance = 0;
  float desiredDistance = 0;
  Quaternion currentRotation = Quat::identity;
  Quaternion desiredRotation = Quat::identity;
  Quaternion rotation = Quat::identity;
  Vector3 position{0, 0, 0};
  float idleTimer = 0;
  float idleSmooth = 0;

  // Steering by the player (the mission's camera; the showroom leaves it off). While `steered` is
  // set, the orbit reads `lookInput` in place of the pointer axes and adds `zoomInput` to the
  // wheel; the camera that owns this record gathers both from drags on the free part of the
  // screen, the right stick and pinches, and both are used up by each Move.
  bool steered = false;
  Vector2 lookInput{0, 0};  // pointer-axis units
  float zoomInput = 0;      // wheel-axis units
  // Drifting back behind the target: once the player has not orbited for `followWait` seconds and
  // the target moves at `followMinSpeed` or faster, the yaw closes `followRate` of its gap to the
  // target's heading per second, so a camera turned to the animal's face comes round behind it.
  bool followBehind = false;
  float followWait = 1.0f;
  float followRate = 1.5f;
  float followMinSpeed = 0.5f;
  float sinceLook = 0;  // seconds since the player last orbited

  // Called once by the camera when it is first enabled.
  void Start(Transform* trans);
  void Move(Transform* trans);
  void rotatearound(Transform* trans);

  void ToggleInput() { GetInput = !GetInput; }
  void ToggleEnable() { Enable = !Enable; }
  void SetInput(bool value) { GetInput = value; }
  void SetEnable(bool value) { Enable = value; }

 private:
  static float ClampAngle(float angle, float min, float max);
  void PlaceBehindTarget();
  void FollowBehind();
  Vector3 lastTargetPosition_{0, 0, 0};
  bool haveLastTarget_ = false;
  float targetSpeed_ = 0;
};

}  // namespace bf
