#include "gameplay/SkyControlPanel.h"

#include "gameplay/HudSlider.h"
#include "gameplay/SkyClock.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace bf {

void SkyControlPanel::Update() {
  SkyClock* sky = skyController.get();
  if (!sky) return;
  if (HudSlider* s = slider.get()) sky->hour = s->value;
  if (Image* bar = transitionBar.get()) {
    m_scale = {sky->weatherTransition, 1, 1};
    bar->transform()->SetLocalScale(m_scale);
  }
}

}  // namespace bf
