// The clock of a timed mission as the display shows it: the time left, never below "0.00 sec",
// and in its last `warnFrom` seconds a warning: the text turns red, the panel darkens to red and a
// tick sounds as each second passes. The mission controller counts the time down; this only shows
// it, after the controller's update in each frame.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class AudioSource;
class GameManager;
class Image;
class Text;

class MissionClock : public Component {
 public:
  Ref<GameManager> manager;
  Ref<Text> text;
  Ref<Image> panel;
  Ref<AudioSource> tickSound;

  float warnFrom = 10;  // seconds left
  Color normalText{1, 0.8f, 0.25f, 1};
  Color warningText{1, 0.36f, 0.3f, 1};
  Color normalPanel{1, 1, 1, 1};
  Color warningPanel{0.32f, 0.04f, 0.03f, 1};

  // "59.98 sec"; a negative or not finite time reads "0.00 sec".
  static std::string Format(float secondsLeft);
  // Whether `secondsLeft` is in the warning (at most `warnFrom` left).
  static bool Warning(float secondsLeft, float warnFrom);

  int ticks() const { return ticks_; }  // ticks sounded in this mission
  bool warning() const { return warning_; }

  void Start() override;
  void LateUpdate() override;

 private:
  int lastWhole_ = -1;  // the whole seconds left (rounded up) as last seen; -1 before the first
  int ticks_ = 0;
  bool warning_ = false;
};

}  // namespace bf
