// The first mission's intro shot: the camera circles slowly round a point, looking at it, while
// the intro objects are shown. Once the player's animal (`player`) sets off, the shot gives the
// view back to the follow camera: the player sees where it runs while the intro objects stay.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class IntroFlyover : public Component {
 public:
  Vector3 centre{0, 1, 0};
  float radius = 12;
  float height = 4;
  float degreesPerSecond = 12;
  Ref<Transform> player;
  float releaseDistance = 0.5f;  // how far the animal moves before the shot ends

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Place();
  float angle_ = 0;
  bool startKnown_ = false;
  Vector3 start_{0};
};

}  // namespace bf
