// The kill feedback of the mission's display: each objective kill refreshes its row of the
// objective list and shows a short banner ("Gazelle killed 1/2") that fades out. It watches the
// mission's kill counts, so every counted death is shown, the winning one included (whose death
// report completes the mission instead of refreshing the row). Each banner sounds a short two-note
// call on `sound` (a rising one for the winning kill).
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace bf {

class AudioSource;
class CanvasGroup;
class GameManager;
class Text;

class KillBanner : public Component {
 public:
  Ref<GameManager> manager;
  Ref<CanvasGroup> banner;  // faded as a whole; shown while a banner is up
  Ref<Text> text;
  Ref<AudioSource> sound;

  float showTime = 1.5f;  // real seconds on screen, the fade included
  float fadeTime = 0.5f;  // at its end

  // The banner's line for a kill counted against objective `objective` (`killed` of `wanted`).
  static std::string Line(const std::string& species, int killed, int wanted, bool completesMission);

  bool showing() const { return age_ < showTime; }
  const std::string& shownLine() const { return line_; }
  int sounded() const { return sounded_; }  // kill calls sounded in this mission

  void LateUpdate() override;

 private:
  void Show(std::string line, bool completes);
  std::vector<int> seen_;  // the kill counts as last seen
  float age_ = 1e9f;
  std::string line_;
  int sounded_ = 0;
  AudioClipPtr killCall_, winCall_;  // made when first sounded
};

}  // namespace bf
