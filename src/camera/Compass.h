// Slides the compass strip of the gameplay screen so that its offset follows the heading of the
// player's animal.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class GameManager;
class RectTransform;

class Compass : public Component {
 public:
  Ref<RectTransform> CompassImage;
  Ref<GameManager> manager;

  void Start() override;
  void Update() override;
};

}  // namespace bf
