// Slides the compass strip of the gameplay screen so that its offset follows the heading of the
// view: the main camera's, or the player's animal's (its `target`) while there is no main camera.
// The mission hands it the animal once it is spawned; until then the strip stays where it is.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class RectTransform;
class Transform;

class Compass : public Component {
 public:
  Ref<RectTransform> CompassImage;
  // The player's animal.
  Ref<Transform> target;
  void SetTarget(Transform* t) { target = t; }

  void Update() override;
  // Degrees from north (+z) clockwise (east +x), 0 up to 360.
  static float Heading(Transform* animal);
};

}  // namespace bf
