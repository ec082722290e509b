// Slides the compass strip of the gameplay screen so that its offset follows the heading of the
// view: the main camera's, or the player's animal's while there is no main camera.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class GameManager;
class RectTransform;
class GameObject;

class Compass : public Component {
 public:
  Ref<RectTransform> CompassImage;
  Ref<GameManager> manager;

  void Start() override;
  void Update() override;
  // Degrees from north (+z) clockwise (east +x), 0 up to 360.
  static float Heading(GameObject* animal);
};

}  // namespace bf
