// Player input in the legacy style that game code reads: keys, pointer, touches, named axes and
// buttons. Hosts feed raw events into InputState (the desktop host from SDL, the headless host
// from a script); BeginFrame turns them into this frame's state, so every component sees the
// same input for the whole frame. Screen coordinates are pixels with the origin at bottom-left.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace bf {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, Delete, Home, End,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

// Controller axes and buttons, mapped onto the same named axes and buttons as keyboard and mouse.
enum class PadAxis { LeftX, LeftY, RightX, RightY, Count };
enum class PadButton { South, East, West, North, Start, Back, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight, Count };

// One press, release or move of a pointer, in the order it happened within the frame. The UI event
// system walks these, so a press and a release inside one frame still make a click.
// Mouse buttons have ids -1 (left), -2 (right), -3 (middle); touches use their finger id.
struct PointerEvent {
  enum class Kind { Down, Up, Move } kind;
  int pointerId = -1;
  Vector2 position{0, 0};
};

class InputState : public Subsystem {
 public:
  // --- fed by hosts (between frames) ---
  void SetScreenSize(int width, int height);
  void KeyDown(KeyCode k);
  void KeyUp(KeyCode k);
  void PointerMove(Vector2 screenPos);
  void PointerButton(int button, bool down);
  void Scroll(float amount);
  void TouchBegin(int fingerId, Vector2 pos);
  void TouchMove(int fingerId, Vector2 pos);
  void TouchEnd(int fingerId, Vector2 pos);
  void Text(std::string_view utf8);
  void PadAxisValue(PadAxis a, float v);  // -1..1, y up
  void PadButtonState(PadButton b, bool down);
  // Forgets everything held (window focus lost, scene reset in tests).
  void ReleaseAll();
  // Events fed from now on are held back this many frames (scripted input uses it to spread a
  // click over two frames); 0 restores immediate delivery.
  void SetFeedDelay(int frames) { feedDelay_ = frames < 0 ? 0 : frames; }
  // The first touch also drives the mouse (position, button 0), as on phones. Hosts therefore
  // must not feed the mouse events their platform synthesises from touches.
  bool simulateMouseWithTouches = true;

  // --- the frame's state ---
  void BeginFrame() override;

  bool key(KeyCode k) const { return held_[Index(k)]; }
  bool keyDown(KeyCode k) const { return down_[Index(k)]; }
  bool keyUp(KeyCode k) const { return up_[Index(k)]; }
  bool mouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
  bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
  bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
  Vector2 mousePosition() const { return mouse_; }
  Vector2 mouseDelta() const { return mouseDelta_; }
  float scrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }
  const std::string& inputString() const { return text_; }
  float padAxis(PadAxis a) const { return pad_[static_cast<size_t>(a)]; }
  bool padButton(PadButton b) const { return padHeld_[static_cast<size_t>(b)]; }
  bool padButtonDown(PadButton b) const { return padDown_[static_cast<size_t>(b)]; }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
  long long frame() const { return frame_; }

  // Named axes: "Horizontal", "Vertical" (WASD, arrows, d-pad: smoothed; left stick: direct),
  // "Mouse X", "Mouse Y" (pointer motion this frame x 0.1 per pixel, plus the right stick),
  // "Look X", "Look Y" (the right stick alone, in the same units), "Mouse ScrollWheel" (0.1 per
  // wheel notch, plus the shoulder buttons). Unknown names read 0.
  // Buttons: "Fire1" (left ctrl, mouse 0, pad south), "Fire2" (left alt, mouse 1, pad east),
  // "Fire3" (left shift, mouse 2, pad west), "Jump" (space, pad north), "Submit" (return, pad
  // south), "Cancel" (escape, pad east).
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  // Set by the UI event system when this frame's press landed on a widget: the 3D world skips it.
  bool pointerOverUI = false;

  // A layer drawn over the whole game that takes every press while it is up (a full-screen
  // advert). While it answers true at the start of a frame, the frame's presses go to the layer
  // alone (`layerPresses`) and the game beneath reads nothing: no keys, buttons, pointer events,
  // touches, controller or text. What was held when the layer came up, or went down under it,
  // stays unseen until it is released, so no press begun on the layer lands on the game.
  std::function<bool()> modalLayer;
  bool modalLayerUp() const { return modalUp_; }
  // The screen points pressed this frame (mouse buttons and touches) while the layer is up.
  const std::vector<Vector2>& layerPresses() const { return layerPresses_; }

 private:
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

  struct RawEvent {
    enum class Kind { KeyDown, KeyUp, Move, Button, Scroll, TouchBegin, TouchMove, TouchEnd, Text, PadButton, PadAxis } kind;
    int code = 0;
    bool down = false;
    Vector2 pos{0, 0};
    float amount = 0;
    std::string text;
    int delay = 0;
  };
  static RawEvent Raw(RawEvent::Kind kind, int code = 0, bool down = false, Vector2 pos = {0, 0}, float amount = 0);
  void Push(RawEvent e);
  void Apply(const RawEvent& e);
  void ApplyTouch(const RawEvent& e);
  void SetMouseButton(int b, bool down);
  Touch* FindTouch(int fingerId);
  float KeyAxis(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB, PadButton negPad, PadButton posPad) const;
  std::vector<RawEvent> queue_;
  int feedDelay_ = 0;
  std::vector<PointerEvent> pointerEvents_;
  int primaryFinger_ = -1;  // the touch that drives the simulated mouse
  long long frame_ = 0;

  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  Vector2 mouse_{0, 0}, mouseDelta_{0, 0}, lastMouse_{0, 0};
  float scroll_ = 0;
  std::vector<Touch> touches_;
  std::string text_;
  std::array<float, static_cast<size_t>(PadAxis::Count)> pad_{};
  std::array<bool, static_cast<size_t>(PadButton::Count)> padHeld_{}, padDown_{}, padUp_{};
  float smoothH_ = 0, smoothV_ = 0;
  bool modalUp_ = false;
  std::vector<Vector2> layerPresses_;
  void HandToLayer();
  int screenW_ = 1280, screenH_ = 720;
};

// The static face game code reads.
struct Input {
  static InputState* state();  // the current engine's, or null
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool GetMouseButton(int b);
  static bool GetMouseButtonDown(int b);
  static bool GetMouseButtonUp(int b);
  static Vector3 mousePosition();
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static int touchCount();
  static Touch GetTouch(int index);  // out of range: a default touch
  static std::string inputString();
};

struct Screen {
  static int width();
  static int height();
};

}  // namespace bf
