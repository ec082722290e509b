/*
 * Reads the animal's stats after each frame's updates and pushes them to the display. Health
 * drives the fill, the trail, the text and hit detection, which compares it with the previous
 * frame's value; no damage event is needed. Every widget is optional, and without an animal health
 * shows as empty.
 */
#include "gameplay/PlayerVitals.h"

#include <fmt/format.h>

#include "gameplay/GameManager.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {

// The mission's model is looked up on each call, so a player spawned later or replaced is picked
// up.
AnimalController* PlayerVitals::Shown() {
  if (AnimalController* a = player.get()) return a;
  GameManager* game = GameManager::Instance.get();
  GameObject* model = game ? game->SpawnedCharacterModel.get() : nullptr;
  return model ? model->GetComponent<AnimalController>() : nullptr;
}

void PlayerVitals::LateUpdate() {
  AnimalController* a = Shown();
  Stat* h = a ? a->health() : nullptr;
  const float value = h ? h->value() : 0;
  const float max = h ? h->maximum() : 0;
  const float fraction = max > 0 ? Mathf::Clamp01(value / max) : 0;
  if (Image* fill = HealthFill.get()) fill->fillAmount = fraction;
  // Healing lifts the trail to the fill at once, while damage lets it sink: at speed 0.6, falling
  // from 1 to 0.7 takes half a second.
  if (Image* trail = HealthTrail.get())
    trail->fillAmount = trail->fillAmount > fraction
                            ? std::max(fraction, trail->fillAmount - trailSpeed * Time::deltaTime())
                            : fraction;
  // The text is made again only when a shown figure changes: no formatting every frame.
  const int shownValue = h ? static_cast<int>(std::ceil(value)) : -1;
  // Rounding up keeps a living animal from reading 0: 0.3 health shows as 1. The -1 for no health
  // differs from the fields' initial -2, so the first update writes the text either way.
  const int shownMax = h ? static_cast<int>(std::ceil(max)) : -1;
  if (Text* t = HealthText.get(); t && (shownValue != shownValue_ || shownMax != shownMax_)) {
    t->text = h ? fmt::format("{}/{}", shownValue, shownMax) : "";
    shownValue_ = shownValue;
    shownMax_ = shownMax;
  }

  Stat* st = a ? a->stamina() : nullptr;
  const bool running = a && a->gait() == Gait::Run;
  // A constant stamina never shows the bar; otherwise it stays up until the value is back at its
  // maximum.
  const bool showStamina = st && !st->constantValue && (running || st->value() < st->maximum());
  if (GameObject* bar = StaminaBar.get(); bar && bar->activeSelf() != showStamina) bar->SetActive(showStamina);
  if (Image* fill = StaminaFill.get(); fill && st)
    fill->fillAmount = st->maximum() > 0 ? Mathf::Clamp01(st->value() / st->maximum()) : 0;

  // A drop in health since the last frame is a hit.
  if (h && lastHealth_ >= 0 && value < lastHealth_ - 1e-4f) {
    // A new hit restarts a fading flash at full strength.
    flash_ = 1;
    if (AudioSource* sound = HurtSound.get()) sound->PlayOneShot(AudioLibrary::Get("bite"));
  } else if (flash_ > 0) {
    // With a 0.4 second duration, a 0.1 second frame takes off 0.25.
    flash_ = std::max(0.0f, flash_ - Time::unscaledDeltaTime() / std::max(1e-3f, flashDuration));
  }
  // -1 means no earlier reading, so the first frame with health is never taken for a hit.
  lastHealth_ = h ? value : -1;
  if (Image* f = HurtFlash.get()) {
    Color c = f->color;
    c.a = flashAlpha * flash_;
    f->color = c;
    if (f->gameObject()->activeSelf() != (flash_ > 0)) f->gameObject()->SetActive(flash_ > 0);
  }
}

}  // namespace bf
