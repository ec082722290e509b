/*
 * Plays back the reward a mission has booked as a timed sequence. Show copies the figures, resets
 * the timers and fills in the texts; Update then works out each picture from the seconds passed
 * since that call. With the default timings the stars light first, the bar fills after them, and
 * on a level-up the banner comes up halfway through the fill. Update does nothing until Show has
 * run, and it goes idle again when the sequence is over.
 */
#include "gameplay/CompletionScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bf {
namespace {

constexpr Color kLit{0.98f, 0.72f, 0.16f, 1};    // gold
constexpr Color kUnlit{0.3f, 0.33f, 0.38f, 1};   // a slot still to earn
constexpr Color kCaptionLit{0.96f, 0.96f, 0.95f, 1};
constexpr Color kCaptionUnlit{0.55f, 0.58f, 0.64f, 1};
constexpr float kPopScale = 0.6f;  // how much larger a star or the banner starts

void Set(const Ref<Text>& t, std::string s) {
  if (Text* text = t.get()) text->text = std::move(s);
}
void Tint(const Ref<Text>& t, Color c) {
  if (Text* text = t.get()) text->color = c;
}
// The slot order must match the captions in Show: 0 completed, 1 healthy, anything else quick.
bool Marked(const Mission::StarMarks& m, int i) { return i == 0 ? m.completed : i == 1 ? m.healthy : m.quick; }

}  // namespace

void CompletionScreen::Awake() { instance = this; }

std::string CompletionScreen::Clock(float seconds) {
  // The negated comparison also catches NaN, which fails every ordering test. The cap on the next
  // line keeps the cast to an integer in range. Fractions are cut, so 65.9 reads 1:05.
  if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
  const long long whole = static_cast<long long>(std::min(seconds, 3.6e7f));
  return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

bool CompletionScreen::levelUpShown() const {
  const GameObject* banner = LevelUpBanner.get();
  return banner && banner->activeSelf();
}

void CompletionScreen::Show(const Mission& mission, const CharacterManager::Character* played) {
  reward_ = mission.reward;
  time_ = 0;
  running_ = true;
  starsLit_ = 0;
  // -1 means not lit yet. Real times are never negative, so the sign alone lets each star, and the
  // banner through bannerAt_, fire once per Show.
  litAt_ = {-1, -1, -1};
  bannerAt_ = -1;
  lastSound_.clear();

  const char* captions[] = {"Completed", "Health 50%+", nullptr};
  const std::string quick = "Within " + Clock(mission.Par());
  for (int i = 0; i < 3; ++i) {
    Tint(Stars[static_cast<size_t>(i)], kUnlit);
    // A star caught in mid-pop by a second Show would otherwise stay enlarged, because Update
    // never scales a slot that was not earned.
    if (Text* s = Stars[static_cast<size_t>(i)].get()) s->transform()->SetLocalScale({1, 1, 1});
    Set(StarCaptions[static_cast<size_t>(i)], captions[i] ? captions[i] : quick);
    Tint(StarCaptions[static_cast<size_t>(i)], Marked(reward_.marks, i) ? kCaptionLit : kCaptionUnlit);
  }
  Set(TimeText, Clock(mission.timeTaken));
  // A health that is not finite counts as 0, so the rounding below gets a value from 0 to 100;
  // 0.496 reads 50%.
  const float health = std::isfinite(mission.healthLeft) ? Mathf::Clamp01(mission.healthLeft) : 0.0f;
  Set(HealthText, fmt::format("{}%", static_cast<int>(std::lround(health * 100))));
  Set(ExperienceText, fmt::format("+{} XP", reward_.experience));
  ShowExperience(reward_.xpBefore, reward_.requiredBefore);

  if (GameObject* banner = LevelUpBanner.get()) banner->SetActive(false);
  Set(LevelUpLevel, fmt::format("Level {}", reward_.levelAfter));
  if (played) {
    const CharacterManager::CharacterAttribute& a = played->CharacterSkills;
    Set(LevelUpStats, fmt::format("Health {:.0f} \u00b7 Damage {:.0f} \u00b7 Defence {:.0f} \u00b7 Speed {:.0f}", a.Health, a.Damage,
                                  a.Defence, a.MovementSpeed));
  } else {
    Set(LevelUpStats, "");
  }
}

void CompletionScreen::Update() {
  if (!running_) return;
  time_ += Time::deltaTime();

  // The stars, one slot after the other; a slot that was not earned stays dim and silent.
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<size_t>(i);
    // Slot i is due at (i + 1) * starInterval: 0.35, 0.70 and 1.05 s by default. An unearned
    // middle star leaves its gap, and the third one does not move forward.
    if (litAt_[k] < 0 && Marked(reward_.marks, i) && time_ >= starInterval * static_cast<float>(i + 1)) {
      litAt_[k] = time_;
      ++starsLit_;
      Tint(Stars[k], kLit);
      Play("pickup");
    }
    if (Text* s = Stars[k].get(); s && litAt_[k] >= 0) Pop(s->transform(), time_ - litAt_[k]);
  }

  // The experience bar, from the old value to the new; a level-up runs it full, puts up the banner
  // and starts it again from what was left over, against the new requirement.
  const float p = fillDuration > 0 ? Mathf::Clamp01((time_ - fillDelay) / fillDuration) : (time_ >= fillDelay ? 1.0f : 0.0f);
  if (reward_.hasAnimal && time_ >= fillDelay) {
    if (!reward_.levelUp) {
      ShowExperience(Mathf::Lerp(reward_.xpBefore, reward_.xpAfter, p), reward_.requiredBefore);
    } else if (p < 0.5f) {
      // The first half of the fill covers the rest of the old level. From 80 of 100, p = 0.25 puts
      // the bar at 90.
      ShowExperience(Mathf::Lerp(reward_.xpBefore, static_cast<float>(reward_.requiredBefore), p * 2),
                     reward_.requiredBefore);
    } else {
      if (bannerAt_ < 0) {
        bannerAt_ = time_;
        if (GameObject* banner = LevelUpBanner.get()) banner->SetActive(true);
        Play("fanfare");
      }
      ShowExperience(Mathf::Lerp(0, reward_.xpAfter, (p - 0.5f) * 2), reward_.requiredAfter);
    }
  }
  if (GameObject* banner = LevelUpBanner.get(); banner && bannerAt_ >= 0) Pop(banner->transform(), time_ - bannerAt_);

  // The extra popDuration gives the last star or the banner time to shrink back. By default the
  // bar's 1.1 + 1.4 + 0.3 = 2.8 s outlasts the stars' 1.35 s.
  const float starsDone = starInterval * 3 + popDuration;
  const float barDone = fillDelay + std::max(fillDuration, 0.0f) + popDuration;
  if (time_ > std::max(starsDone, barDone)) running_ = false;
}

void CompletionScreen::ShowExperience(float value, int required) {
  if (!reward_.hasAnimal) {
    if (Slider* bar = ExperienceBar.get()) bar->SetValueWithoutNotify(0);
    Set(ExperienceCaption, "");
    return;
  }
  if (Slider* bar = ExperienceBar.get()) {
    bar->SetMaxValue(static_cast<float>(std::max(required, 1)));
    bar->SetValueWithoutNotify(value);
  }
  // Rounded down, so a point shows only once it is reached: 44.9 reads 44, where the format alone
  // would give 45.
  Set(ExperienceCaption, fmt::format("{:.0f}/{} XP", std::floor(value), required));
}

void CompletionScreen::Pop(Transform* t, float since) const {
  // left falls from 1 to 0, and squaring it makes the shrink quick at first and gentle at the end:
  // scale 1.6 at the start, 1.15 halfway, then 1.
  const float left = popDuration > 0 ? 1 - Mathf::Clamp01(since / popDuration) : 0.0f;
  const float s = 1 + kPopScale * left * left;
  t->SetLocalScale({s, s, 1});
}

void CompletionScreen::Play(const char* clip) {
  // Noted before the audio source is looked up, so lastSound() names the cue even on a screen
  // without one.
  lastSound_ = clip;
  if (AudioSource* sound = Sound.get()) sound->PlayOneShot(AudioLibrary::Get(clip));
}

}  // namespace bf
