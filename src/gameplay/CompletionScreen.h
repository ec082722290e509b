// What the completion screen shows beyond the coin counter: the stars (one per criterion, lit one
// after the other with a chime), the time taken, the health left, the experience gained with its
// bar filling from the old value to the new, and — when the reward levelled the animal up — the
// "Level up!" banner with the new level and the animal's stats, announced by the fanfare. It shows
// what `Mission::BookReward` booked, never figures of its own.
#pragma once

#include <array>
#include <string>

#include "core/CharacterManager.h"
#include "gameplay/Mission.h"
#include "platform/engine/Component.h"

namespace bf {

class AudioSource;
class GameObject;
class Slider;
class Text;
class Transform;

class CompletionScreen : public Component {
 public:
  static inline Published<CompletionScreen> instance;

  // Star i: 0 completing, 1 health left, 2 time; each with its caption below.
  std::array<Ref<Text>, 3> Stars;
  std::array<Ref<Text>, 3> StarCaptions;
  Ref<Text> TimeText;    // the time taken, m:ss
  Ref<Text> HealthText;  // the health left at the win, in per cent
  Ref<Text> ExperienceText;     // "+55 XP"
  Ref<Slider> ExperienceBar;    // toward the next level
  Ref<Text> ExperienceCaption;  // "45/100 XP", running with the bar
  Ref<GameObject> LevelUpBanner;
  Ref<Text> LevelUpLevel;  // "Level 3"
  Ref<Text> LevelUpStats;  // the animal's stats at its new level
  Ref<AudioSource> Sound;

  float starInterval = 0.35f;  // seconds between the stars
  float fillDelay = 1.1f;      // the bar starts after the stars
  float fillDuration = 1.4f;   // old value to new (both halves of a level-up together)
  float popDuration = 0.3f;    // a star or the banner settles from a larger size

  void Awake() override;
  void Update() override;

  // Fills the screen from the mission's booked reward and the played animal (null: none) and starts
  // its sequence from the beginning.
  void Show(const Mission& mission, const CharacterManager::Character* played);

  // The stars lit so far, and whether the level-up banner is up.
  int starsLit() const { return starsLit_; }
  bool levelUpShown() const;
  // The last clip the screen played ("pickup" for a star, "fanfare" for the level-up), or "".
  const std::string& lastSound() const { return lastSound_; }

  // Whole seconds as m:ss ("1:05"); a negative or not finite time reads 0:00.
  static std::string Clock(float seconds);

 private:
  void Play(const char* clip);
  void ShowExperience(float value, int required);
  void Pop(Transform* t, float since) const;

  Mission::Reward reward_;
  float time_ = 0;
  bool running_ = false;
  int starsLit_ = 0;
  std::array<float, 3> litAt_{-1, -1, -1};
  float bannerAt_ = -1;
  std::string lastSound_;
};

}  // namespace bf
