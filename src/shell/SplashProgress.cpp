/*
 * Adds up frame time and shows it as a fill fraction: 4.5 s of 9 gives 0.5.
 */
#include "shell/SplashProgress.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"

namespace bf {

void SplashProgress::Update() {
  elapsed += Time::deltaTime();
  Show();
}

void SplashProgress::Show() {
  if (!bar) return;
  // A duration of zero or less shows a full bar instead of dividing by it.
  bar->fillAmount = duration > 0 ? Mathf::Clamp01(elapsed / duration) : 1.0f;
}

}  // namespace bf
