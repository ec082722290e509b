// A configured slide of a widget between two anchored positions, played by id forwards or
// backwards (the objective list's "Open"). It runs on real time so it also moves while paused.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class SlideTween : public Component {
 public:
  std::string id = "Open";
  Vector2 from{0, 0};  // the anchored position before playing forwards
  Vector2 to{0, 0};    // after
  float duration = 0.35f;

  // Plays the tween named `tweenId` (others are ignored) towards `to`, or back towards `from`.
  void Play(std::string_view tweenId, bool forwards);
  bool playingForwards() const { return forwards_; }
  float progress() const { return t_; }  // 0 at `from`, 1 at `to`

  void Start() override;
  void Update() override;

 private:
  void Apply();
  float t_ = 0;
  bool forwards_ = false;
};

}  // namespace bf
