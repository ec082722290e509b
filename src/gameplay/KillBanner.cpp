/*
 * Finds kills by comparing the mission's counts with those of the previous frame, so nothing has
 * to report a kill here. A count that rose refreshes its objective row, then restarts the banner's
 * age with a new line and sound. The same LateUpdate ages the banner and derives its visibility
 * and alpha from that age.
 */
#include "gameplay/KillBanner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gameplay/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace bf {
namespace {

// A kill's call: two short bright notes, a fifth apart (rising a sixth for the winning kill), 0.3 s.
AudioClipPtr KillCall(bool completes) {
  constexpr int kRate = 22050;
  const float first = 660, second = completes ? 1100 : 990;
  std::vector<float> s(static_cast<size_t>(kRate * 0.3f));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const bool late = t >= 0.12f;
    const float local = late ? t - 0.12f : t;
    // Each note has its own local time, so both rise from silence to full level in 5 ms (0.005 *
    // 200 = 1) and then decay, the second more slowly.
    const float env = std::min(1.0f, local * 200.0f) * std::exp(-local * (late ? 12.0f : 22.0f));
    const float f = late ? second : first;
    // The peak stays within 0.4 * 1.3 = 0.52, so the samples do not clip.
    s[i] = 0.4f * env * (std::sin(2 * Mathf::PI * f * t) + 0.3f * std::sin(4 * Mathf::PI * f * t));
  }
  return AudioClip::Create(completes ? "kill-complete" : "kill", 1, kRate, std::move(s));
}

}  // namespace

// With 2 wanted, the third kill reads just "killed", not "3/2".
std::string KillBanner::Line(const std::string& species, int killed, int wanted, bool completesMission) {
  if (completesMission) return fmt::format("{} killed {}/{} - hunt complete!", species, wanted, wanted);
  if (killed > wanted) return fmt::format("{} killed", species);  // past its objective's count
  return fmt::format("{} killed {}/{}", species, killed, wanted);
}

void KillBanner::Show(std::string line, bool completes) {
  line_ = std::move(line);
  age_ = 0;
  if (Text* t = text.get()) t->text = line_;
  ++sounded_;
  if (AudioSource* source = sound.get()) {
    AudioClipPtr& clip = completes ? winCall_ : killCall_;
    if (!clip) clip = KillCall(completes);
    source->PlayOneShot(clip);
  }
}

void KillBanner::LateUpdate() {
  if (GameManager* gm = manager.get()) {
    const Mission& m = gm->mission;
    // A different number of objectives means another mission's counts, so the comparison starts
    // again from zero.
    if (seen_.size() != m.CurrentKill.size()) seen_.assign(m.CurrentKill.size(), 0);
    for (size_t i = 0; i < m.CurrentKill.size(); ++i) {
      const int now = m.CurrentKill[i];
      // Two deaths counted for one objective within a frame give a single banner with the later
      // count.
      if (now > seen_[i] && i < m.level.Opponents.size()) {
        const LevelManager::Opponent& o = m.level.Opponents[i];
        gm->UpdateQuestPanel(static_cast<int>(i));
        const bool won = m.outcome == Mission::Outcome::Won && m.currentTotalKill >= m.wantedTotalKill;
        Show(Line(OpponentAnimalName(o.Animal), now, o.NoOfKills, won), won);
      }
      seen_[i] = now;  // a replay's reset counts down without a banner
    }
  }
  // Real seconds: the banner fades at its pace behind a paused or slowed world too.
  if (age_ < showTime) age_ += Time::unscaledDeltaTime();
  if (CanvasGroup* group = banner.get()) {
    const bool up = age_ < showTime;
    if (group->gameObject()->activeSelf() != up) group->gameObject()->SetActive(up);
    const float left = showTime - age_;
    // With the defaults, alpha stays 1 until age 1.0 and is 0.5 at 1.25; a fadeTime of zero skips
    // the division and the fade.
    group->alpha = fadeTime > 0 ? std::clamp(left / fadeTime, 0.0f, 1.0f) : 1.0f;
  }
}

}  // namespace bf
