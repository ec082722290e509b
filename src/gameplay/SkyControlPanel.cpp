/*
 * Pushes the slider's value into the sky each frame, then copies the weather transition into the
 * bar's X scale; without a sky, neither control is touched.
 */
#include "gameplay/SkyControlPanel.h"

#include "platform/engine/GameObject.h"
#include "platform/packages/SkyController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace bf {

void SkyControlPanel::Update() {
  SkyController* sky = skyController.get();
  if (!sky) return;
  if (Slider* s = slider.get()) sky->SetTimeOfDay(s->value());
  if (Image* bar = transitionBar.get()) {
    m_scale = {sky->weatherTransition(), 1, 1};
    bar->transform()->SetLocalScale(m_scale);
  }
}

}  // namespace bf
