// The splash screen's progress bar: fills over the splash's fixed wait, in game time, so that the
// player sees the start-up working while the menu is prepared.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class Image;

class SplashProgress : public Component {
 public:
  Ref<Image> bar;         // a filled image
  float duration = 9.0f;  // the app-open advert's 7 s and the banner's 2 s
  float elapsed = 0;

  void OnEnable() override { Show(); }
  void Update() override;

 private:
  void Show();
};

}  // namespace bf
