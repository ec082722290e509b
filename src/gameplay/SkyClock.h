// The sky's clock: the hour of day (0..24) and the progress of a weather transition (0..1). When
// it has a sun it turns the sun with the hour (6 sunrise, 12 noon, 18 sunset).
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class Transform;

class SkyClock : public Component {
 public:
  float hour = 12;
  float weatherTransition = 0;
  Ref<Transform> sun;

  void LateUpdate() override;
};

}  // namespace bf
