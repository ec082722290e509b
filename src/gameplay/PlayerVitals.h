// The player's animal as the display shows it: health as a bar that drains (a pale trail follows
// the fill down) with its number, stamina as a bar while it runs or refills, and a red flash over
// the screen with a hit sound each time the animal is hurt.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class AnimalController;
class AudioSource;
class GameObject;
class Image;
class Text;

class PlayerVitals : public Component {
 public:
  // The animal shown; empty: the mission's played animal.
  Ref<AnimalController> player;
  Ref<Image> HealthFill;   // filled horizontally by the health left
  Ref<Image> HealthTrail;  // behind the fill: falls to it at `trailSpeed`
  Ref<Text> HealthText;    // "72/100"
  Ref<GameObject> StaminaBar;
  Ref<Image> StaminaFill;
  Ref<Image> HurtFlash;  // full-screen red, its alpha the flash
  Ref<AudioSource> HurtSound;

  float flashDuration = 0.4f;  // real seconds, so the flash also fades behind a slowed world
  float flashAlpha = 0.45f;
  float trailSpeed = 0.6f;  // of the bar per second

  float flash() const { return flash_; }  // 0..1 of the running flash

  void LateUpdate() override;

 private:
  AnimalController* Shown();
  float lastHealth_ = -1;
  int shownValue_ = -2, shownMax_ = -2;  // the figures the text holds
  float flash_ = 0;
};

}  // namespace bf
