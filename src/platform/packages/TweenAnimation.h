// Configured tweens of a user-interface element: each has an id and moves the object's
// RectTransform between two layouts (anchored position, size and scale). Playing an id forwards
// runs it towards its end state, backwards towards its start, from wherever it stands now, so a
// panel that slides open can be closed midway without a jump.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace bf {

class RectTransform;

enum class TweenEase { Linear, InQuad, OutQuad, InOutQuad, OutBack };

struct TweenConfig {
  std::string id;
  float duration = 0.3f;  // seconds; 0 jumps
  TweenEase ease = TweenEase::OutQuad;
  bool animatePosition = true;
  Vector2 fromPosition{0, 0}, toPosition{0, 0};  // anchored positions
  bool animateScale = false;
  Vector3 fromScale{1, 1, 1}, toScale{1, 1, 1};
  bool animateSize = false;
  Vector2 fromSize{0, 0}, toSize{0, 0};
};

class TweenAnimation : public Component {
 public:
  std::vector<TweenConfig> tweens;
  // Menus and HUD panels move while the game is paused or frozen: real time by default.
  bool ignoreTimeScale = true;

  // Plays the tween `id` towards its end (forwards) or its start; false for an unknown id.
  bool Play(std::string_view id, bool forwards = true);
  bool PlayForward(std::string_view id) { return Play(id, true); }
  bool PlayBackwards(std::string_view id) { return Play(id, false); }
  // Puts the tween at a point (0 start .. 1 end) at once and stops it.
  bool Goto(std::string_view id, float progress);

  // The tween's position (0 start .. 1 end), or -1 for an unknown id.
  float Progress(std::string_view id) const;
  bool IsPlaying(std::string_view id) const;

  Event<std::string, bool> OnComplete;  // id, forwards

  void Update() override;

 private:
  struct Run {
    float progress = 0;
    int direction = 0;  // +1 forwards, -1 backwards, 0 still
    bool touched = false;
  };
  int IndexOf(std::string_view id) const;
  void ApplyAt(size_t i);
  std::vector<Run> runs_;
};

}  // namespace bf
