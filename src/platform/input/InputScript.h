// Scripted input for the headless host and tests: feeds the same InputState the desktop host
// feeds, so scripted play exercises the same frame state. Steps after NextFrame() arrive one
// frame later each, so a click is a press in one frame and a release in the next. Delays count
// from the frame a step is fed in: after frames have run, a new step lands at once again (never
// before a step fed earlier that is still waiting).
#pragma once

#include <algorithm>
#include <string_view>

#include "platform/input/Input.h"

namespace bf {

class InputScript {
 public:
  explicit InputScript(InputState& state) : state_(state), frame_(state.frame()) { state_.SetFeedDelay(0); }
  ~InputScript() { state_.SetFeedDelay(0); }
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  // Later steps land one frame after the earlier ones.
  InputScript& NextFrame() {
    Sync();
    state_.SetFeedDelay(++delay_);
    return *this;
  }

  InputScript& MovePointer(Vector2 p) {
    Sync();
    state_.PointerMove(p);
    return *this;
  }
  InputScript& Press(int button = 0) {
    Sync();
    state_.PointerButton(button, true);
    return *this;
  }
  InputScript& Release(int button = 0) {
    Sync();
    state_.PointerButton(button, false);
    return *this;
  }
  // Moves there and presses now; releases in the following frame.
  InputScript& Click(Vector2 p, int button = 0) {
    return MovePointer(p).Press(button).NextFrame().Release(button);
  }

  InputScript& HoldKey(KeyCode k) {
    Sync();
    state_.KeyDown(k);
    return *this;
  }
  InputScript& ReleaseKey(KeyCode k) {
    Sync();
    state_.KeyUp(k);
    return *this;
  }
  InputScript& TapKey(KeyCode k) { return HoldKey(k).NextFrame().ReleaseKey(k); }
  InputScript& Type(std::string_view utf8) {
    Sync();
    state_.Text(utf8);
    return *this;
  }
  InputScript& Scroll(float notches) {
    Sync();
    state_.Scroll(notches);
    return *this;
  }

  InputScript& TouchDown(int finger, Vector2 p) {
    Sync();
    state_.TouchBegin(finger, p);
    return *this;
  }
  InputScript& TouchMove(int finger, Vector2 p) {
    Sync();
    state_.TouchMove(finger, p);
    return *this;
  }
  InputScript& TouchUp(int finger, Vector2 p) {
    Sync();
    state_.TouchEnd(finger, p);
    return *this;
  }
  // A finger down now and lifted in the following frame.
  InputScript& Tap(Vector2 p, int finger = 0) { return TouchDown(finger, p).NextFrame().TouchUp(finger, p); }

  InputScript& Pad(PadButton b, bool down) {
    Sync();
    state_.PadButtonState(b, down);
    return *this;
  }
  InputScript& TapPad(PadButton b) { return Pad(b, true).NextFrame().Pad(b, false); }
  InputScript& Stick(PadAxis a, float v) {
    Sync();
    state_.PadAxisValue(a, v);
    return *this;
  }

 private:
  // Frames that ran since the last step use up the delay of the steps still waiting.
  void Sync() {
    const long long now = state_.frame();
    if (now == frame_) return;
    delay_ = static_cast<int>(std::max<long long>(0, delay_ - (now - frame_)));
    frame_ = now;
    state_.SetFeedDelay(delay_);
  }

  InputState& state_;
  long long frame_;
  int delay_ = 0;
};

}  // namespace bf
