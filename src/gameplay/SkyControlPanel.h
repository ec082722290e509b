// A small control panel for the sky: a slider chooses the hour of day, and an optional bar shows
// the weather transition's progress as its width.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class Image;
class SkyController;
class Slider;

class SkyControlPanel : public Component {
 public:
  Ref<SkyController> skyController;
  Ref<Slider> slider;
  Ref<Image> transitionBar;
  Vector3 m_scale{1, 1, 1};

  void Update() override;
};

}  // namespace bf
