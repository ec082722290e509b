#include "gameplay/MissionClock.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "gameplay/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {
namespace {

// A short wooden tick: a 2 kHz tone over a soft knock, gone in 45 ms.
AudioClipPtr TickClip() {
  constexpr int kRate = 22050;
  std::vector<float> s(static_cast<size_t>(kRate * 0.045f));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env = std::exp(-t * 110.0f);
    s[i] = env * (0.55f * std::sin(2 * Mathf::PI * 2000 * t) + 0.35f * std::sin(2 * Mathf::PI * 520 * t));
  }
  return AudioClip::Create("tick", 1, kRate, std::move(s));
}

}  // namespace

std::string MissionClock::Format(float secondsLeft) {
  if (!(secondsLeft > 0) || !std::isfinite(secondsLeft)) secondsLeft = 0;
  return fmt::format("{:.2f} sec", secondsLeft);
}

bool MissionClock::Warning(float secondsLeft, float warn) {
  return std::isfinite(secondsLeft) && secondsLeft <= warn;
}

void MissionClock::Start() {
  if (AudioSource* source = tickSound.get(); source && !source->clip) source->clip = TickClip();
}

void MissionClock::LateUpdate() {
  GameManager* gm = manager.get();
  if (!gm || !gm->isTimeLevel) return;
  const float left = std::max(0.0f, std::isfinite(gm->timeLeft) ? gm->timeLeft : 0.0f);
  // The controller wrote the value it computed, which the last frame takes below zero.
  if (Text* t = text.get()) t->text = Format(left);
  warning_ = Warning(left, warnFrom);
  if (Text* t = text.get()) t->color = warning_ ? warningText : normalText;
  if (Image* p = panel.get()) p->color = warning_ ? warningPanel : normalPanel;

  // A tick as the clock passes each whole second of the warning (10, 9, ... 1 left), only while
  // the hunt is on: not under the objective panel, while paused, or once the mission is decided.
  const int whole = static_cast<int>(std::ceil(left));
  const bool running = gm->mission.outcome == Mission::Outcome::Playing && !gm->isFinished;
  if (running && lastWhole_ >= 0 && whole < lastWhole_ && whole >= 1 && whole <= static_cast<int>(warnFrom)) {
    ++ticks_;
    if (AudioSource* source = tickSound.get()) source->PlayOneShot(source->clip);
  }
  lastWhole_ = whole;
}

}  // namespace bf
