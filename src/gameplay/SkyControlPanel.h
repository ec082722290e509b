// A small control panel for the sky: a slider chooses the hour of day, and an optional bar shows
// the weather transition's progress as its width.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class HudSlider;
class Image;
class SkyClock;

class SkyControlPanel : public Component {
 public:
  Ref<SkyClock> skyController;
  Ref<HudSlider> slider;
  Ref<Image> transitionBar;
  Vector3 m_scale{1, 1, 1};

  void Update() override;
};

}  // namespace bf
