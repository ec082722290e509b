// The first mission's intro shot: the camera circles slowly round a point, looking at it, while
// the intro objects are shown.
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

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Place();
  float angle_ = 0;
};

}  // namespace bf
