// The follow camera: runs its orbit controller and its tap re-targeting in the engine step each is
// configured for, and fades out scenery tagged "obstacle" while it blocks the line of sight.
#pragma once

#include <string>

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
};

}  // namespace bf
