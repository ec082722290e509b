// The follow camera: runs its orbit controller and its tap re-targeting in the engine step each is
// configured for, and fades out scenery tagged "obstacle" while it blocks the line of sight.
#pragma once

#include <string>
#include <vector>

#include "camera/CamRotation.h"
#include "platform/engine/Component.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsMessages.h"

namespace bf {

// Tap re-targeting: a tap (or a "Fire1" press) on an object with the right tag and layer makes it
// the orbit controller's target.
struct Rays {
  Ray ray;
  RaycastHit hit;
  int layer = 8;          // 0: no layer condition
  std::string Tag = "Player";  // empty: no tag condition
  float refreshrate = 1.0f;
  everyFrameOptions Frame = everyFrameOptions::PhysicsStep;

  // A ray of unlimited length against the default ray-cast layers; the hit object's transform or null.
  Transform* castray(Vector3 position, Vector3 direction);
  // The tap step for the camera object `trans`.
  void TapStep(Transform* trans);

 private:
  bool Matches(const GameObject& object) const;
};

class MyCamera : public Component, public PhysicsMessages {
 public:
  CamRotation Rotation;
  Rays RaysCaster;
  Ref<Transform> hit;
  Ref<Transform> obstacle;  // the last obstacle met; never cleared

  // The mission's camera sets this: the player steers the orbit (a mouse drag or one finger on
  // the free part of the screen, that is on no widget; the right stick; a two-finger pinch zooms),
  // the camera is pulled in along its line to the target so that it never ends inside an animal,
  // scenery or the ground, and the view check looks along that line instead of straight ahead.
  // The player's animal then moves relative to `moveFrame`, the camera's heading on the ground,
  // which holds still while a move is held and the camera only drifts round by itself, so that
  // running towards the screen turns the camera round instead of the animal in circles.
  bool playerSteers = false;
  float orbitPerPixel = 0.1f;       // pointer-axis units per pixel of drag, as the mouse axes
  float pinchPerPixel = 0.004f;     // wheel-axis units per pixel the fingers spread
  float clearance = 0.35f;          // the camera's radius against what it may sink into
  Ref<Transform> moveFrame;

  void SetCanDrag(bool state) { Rotation.drag = state; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnMouseDrag() override { Rotation.drag = true; }
  void OnMouseUp() override { Rotation.drag = false; }

 private:
  void check();
  void RunStep(everyFrameOptions step);
  void FadeObstacle();
  void ReadSteering();
  void KeepClear();
  void UpdateMoveFrame();
  Vector3 Pivot() const;

  std::vector<int> freeFingers_;  // touches that began on no widget
  bool mouseOrbit_ = false;       // the left button went down on no widget and is still held
  float pinchSpan_ = -1;          // the two free fingers' distance at the last frame
  Transform* framedTarget_ = nullptr;
  Vector2 framedMove_{0, 0};  // the move input the heading was last taken for
};

}  // namespace bf
