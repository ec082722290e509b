// Scripted input for the headless host and tests: feeds the same InputState the desktop host
// feeds, so scripted play exercises the same frame state. Steps after NextFrame() arrive one
// frame later each, so a click is a press in one frame and a release in the next.
#pragma once

#include <string_view>

#include "platform/input/Input.h"

namespace bf {

class InputScript {
 public:
  explicit InputScript(InputState& state) : state_(state) { state_.SetFeedDelay(0); }
  ~InputScript() { state_.SetFeedDelay(0); }
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  // Later steps land one frame after the earlier ones.
  InputScript& NextFrame() {
    state_.SetFeedDelay(++delay_);
    return *this;
  }

  InputScript& MovePointer(Vector2 p) {
    state_.PointerMove(p);
    return *this;
  }
  InputScript& Press(int button = 0) {
    state_.PointerButton(button, true);
    return *this;
  }
  InputScript& Release(int button = 0) {
    state_.PointerButton(button, false);
    return *this;
  }
  // Moves there and presses now; releases in the following frame.
  InputScript& Click(Vector2 p, int button = 0) { return MovePointer(p).Press(button).NextFrame().Release(button); }

  InputScript& HoldKey(KeyCode k) {
    state_.KeyDown(k);
    return *this;
  }
  InputScript& ReleaseKey(KeyCode k) {
    state_.KeyUp(k);
    return *this;
  }
  InputScript& TapKey(KeyCode k) { return HoldKey(k).NextFrame().ReleaseKey(k); }
  InputScript& Type(std::string_view utf8) {
    state_.Text(utf8);
    return *this;
  }
  InputScript& Scroll(float notches) {
    state_.Scroll(notches);
    return *this;
  }

  InputScript& TouchDown(int finger, Vector2 p) {
    state_.TouchBegin(finger, p);
    return *this;
  }
  InputScript& TouchMove(int finger, Vector2 p) {
    state_.TouchMove(finger, p);
    return *this;
  }
  InputScript& TouchUp(int finger, Vector2 p) {
    state_.TouchEnd(finger, p);
    return *this;
  }
  // A finger down now and lifted in the following frame.
  InputScript& Tap(Vector2 p, int finger = 0) { return TouchDown(finger, p).NextFrame().TouchUp(finger, p); }

  InputScript& Pad(PadButton b, bool down) {
    state_.PadButtonState(b, down);
    return *this;
  }
  InputScript& Stick(PadAxis a, float v) {
    state_.PadAxisValue(a, v);
    return *this;
  }

 private:
  InputState& state_;
  int delay_ = 0;
};

}  // namespace bf
