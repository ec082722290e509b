/*
 * Collects raw input as it arrives and turns it into state that stays steady for a whole frame.
 * The feeding methods only queue events; BeginFrame clears last frame's edges, applies the events
 * that are due, works out the pointer motion, lets a modal layer take everything if one is up, and
 * then eases the key axes. The getters only read that result, so a press shows as an edge for one
 * frame, until the next BeginFrame. The static functions at the end forward to the current
 * engine's InputState and give neutral values when there is none.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {

constexpr float kMouseAxisPerPixel = 0.1f;
constexpr float kScrollPerNotch = 0.1f;
constexpr float kStickDeadZone = 0.19f;
constexpr float kStickLookPerFrame = 1.0f;  // right stick at full tilt turns like 10 pixels of mouse per frame
constexpr float kShoulderScrollPerFrame = 0.02f;
constexpr float kKeyAxisSpeed = 3.0f;  // units per second toward the keys' target, as with keyboard axes

// Rescales what lies outside the dead zone, so the output starts from 0 at its edge instead of
// jumping to 0.19. A tilt of 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and full tilt still gives 1.
float DeadZone(float v) {
  v = std::clamp(v, -1.0f, 1.0f);
  if (std::abs(v) < kStickDeadZone) return 0.0f;
  return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}

// Appends the valid, printable code points of `in`; broken sequences and control bytes are dropped,
// so a field never receives bytes it cannot show or measure.
void AppendCleanUtf8(std::string& out, std::string_view in) {
  size_t i = 0;
  while (i < in.size()) {
    const auto b = static_cast<unsigned char>(in[i]);
    // The lead byte's top bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte matches no pattern and gets 0.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the input is dropped, not kept for the next call, so a
    // caller must pass whole characters.
    if (len == 0 || i + len > in.size()) {
      ++i;
      continue;
    }
    bool ok = true;
    // Keeps only the lead byte's payload bits; the loop adds six more per continuation byte. 0xC3
    // 0xA9 becomes (0x03 << 6) | 0x29 = 0xE9.
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(in[i + k]);
      if ((c >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point that needs this length. It rejects overlong forms: 0xC0 0xAF decodes
    // to 0x2F, which is below 0x80.
    const uint32_t minimum = len == 1 ? 0 : len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      // Stepping one byte, not len, keeps a good character that follows a broken lead: in 0xC3
      // 0x41 only the 0xC3 is lost.
      ++i;
      continue;
    }
    // Backspace and newline are filtered out here as well; they reach the typed string through the
    // key events in Apply.
    if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) out.append(in.substr(i, len));
    i += len;
  }
}

}  // namespace

// --- feeding ---

InputState::RawEvent InputState::Raw(RawEvent::Kind kind, int code, bool down, Vector2 pos, float amount) {
  RawEvent e{kind, code, down, pos, amount, {}, 0};
  return e;
}

void InputState::Push(RawEvent e) {
  // The delay is stamped when the event is queued, so a later SetFeedDelay does not move events
  // already waiting.
  e.delay = feedDelay_;
  queue_.push_back(std::move(e));
}

void InputState::SetScreenSize(int width, int height) {
  // Takes effect at once, unlike the queued events. Both sides stay at least 1, so a zero-sized
  // window cannot cause a division by zero in code that uses them.
  screenW_ = std::max(1, width);
  screenH_ = std::max(1, height);
}

void InputState::KeyDown(KeyCode k) { Push(Raw(RawEvent::Kind::KeyDown, static_cast<int>(k))); }
void InputState::KeyUp(KeyCode k) { Push(Raw(RawEvent::Kind::KeyUp, static_cast<int>(k))); }
void InputState::PointerMove(Vector2 screenPos) { Push(Raw(RawEvent::Kind::Move, 0, false, screenPos)); }
void InputState::PointerButton(int button, bool down) { Push(Raw(RawEvent::Kind::Button, button, down)); }
void InputState::Scroll(float amount) { Push(Raw(RawEvent::Kind::Scroll, 0, false, {0, 0}, amount)); }
void InputState::TouchBegin(int fingerId, Vector2 pos) { Push(Raw(RawEvent::Kind::TouchBegin, fingerId, true, pos)); }
void InputState::TouchMove(int fingerId, Vector2 pos) { Push(Raw(RawEvent::Kind::TouchMove, fingerId, true, pos)); }
void InputState::TouchEnd(int fingerId, Vector2 pos) { Push(Raw(RawEvent::Kind::TouchEnd, fingerId, false, pos)); }
void InputState::Text(std::string_view utf8) {
  RawEvent e = Raw(RawEvent::Kind::Text);
  AppendCleanUtf8(e.text, utf8);
  if (!e.text.empty()) Push(std::move(e));
}
void InputState::PadAxisValue(PadAxis a, float v) {
  // A negative value turns into a huge size_t, so this one test rejects both ends of the range.
  if (static_cast<size_t>(a) >= pad_.size()) return;
  // NaN would pass through the clamp in Apply unchanged, so a value that is not finite is queued
  // as a centred stick.
  Push(Raw(RawEvent::Kind::PadAxis, static_cast<int>(a), false, {0, 0}, std::isfinite(v) ? v : 0.0f));
}
void InputState::PadButtonState(PadButton b, bool down) { Push(Raw(RawEvent::Kind::PadButton, static_cast<int>(b), down)); }

void InputState::ReleaseAll() {
  // Acts immediately and drops waiting events too, delayed ones included. No release edges are
  // made, and edges already set for this frame remain until the next BeginFrame.
  queue_.clear();
  held_.fill(false);
  mouseHeld_.fill(false);
  padHeld_.fill(false);
  pad_.fill(0.0f);
  touches_.clear();
  primaryFinger_ = -1;
  smoothH_ = smoothV_ = 0;
}

// --- the frame ---

void InputState::BeginFrame() {
  // Edges, scroll, text and pointer events last one frame, so they are emptied before new events
  // are applied. The held arrays carry over and change only through events or a release of
  // everything.
  down_.fill(false);
  up_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  padDown_.fill(false);
  padUp_.fill(false);
  scroll_ = 0;
  text_.clear();
  pointerEvents_.clear();
  pointerOverUI = false;
  // A finished touch stays in the list for the rest of the frame in which it ended, so game code
  // can see the Ended phase; it goes at the start of the next one.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  // Taken before the events are applied, so mouseDelta_ covers all the motion of this frame,
  // however many moves it came in.
  lastMouse_ = mouse_;

  // Due events in the order they came; the held-back ones move up one frame. Compacted in place.
  size_t kept = 0;
  for (size_t i = 0; i < queue_.size(); ++i) {
    // An event queued with delay 1 drops to 0 in this pass and is applied in the next frame's
    // pass.
    if (queue_[i].delay > 0) {
      --queue_[i].delay;
      // The index test avoids moving an element onto itself, which could lose its text.
      if (kept != i) queue_[kept] = std::move(queue_[i]);
      ++kept;
    } else {
      Apply(queue_[i]);
    }
  }
  queue_.resize(kept);

  mouseDelta_ = mouse_ - lastMouse_;
  // Asked after the events are applied, so presses from the frame in which the layer comes up
  // already go to it.
  modalUp_ = modalLayer && modalLayer();
  layerPresses_.clear();
  // Has to run after mouseDelta_ is computed, which it zeroes, and before the smoothing below,
  // which must see the keys as released.
  if (modalUp_) HandToLayer();

  const Engine* engine = Engine::current();
  // Unscaled time keeps the key axes responsive when game time is slowed or paused. Without an
  // engine dt is 0 and they stop easing.
  const float dt = engine ? engine->time.unscaledDeltaTime : 0.0f;
  auto smooth = [dt](float& value, float target) {
    // With the axis at 0.8 and the opposite key now held, the value drops to 0 and then, at 60
    // frames per second, moves to -0.05 in the same frame.
    if (target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;  // reversing snaps through zero
    value = Mathf::MoveTowards(value, target, kKeyAxisSpeed * dt);
  };
  smooth(smoothH_, KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow, PadButton::DPadLeft,
                           PadButton::DPadRight));
  smooth(smoothV_, KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow, PadButton::DPadDown,
                           PadButton::DPadUp));
  ++frame_;
}

// Copies the press positions out before the pointer events are cleared, then empties what the game
// could read. The mouse position itself is left, so it is still correct when the layer goes away.
void InputState::HandToLayer() {
  for (const PointerEvent& e : pointerEvents_)
    if (e.kind == PointerEvent::Kind::Down) layerPresses_.push_back(e.position);
  // Everything held is let go for the game; its release, when it comes, finds nothing held and
  // makes no edge, so the game never sees half of a press.
  held_.fill(false);
  down_.fill(false);
  up_.fill(false);
  mouseHeld_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  padHeld_.fill(false);
  padDown_.fill(false);
  padUp_.fill(false);
  // A stick that stays tilted reads as centred until its next axis event.
  pad_.fill(0.0f);
  // Later moves and ends of these fingers find no entry in ApplyTouch and are ignored.
  touches_.clear();
  primaryFinger_ = -1;
  pointerEvents_.clear();
  text_.clear();
  scroll_ = 0;
  mouseDelta_ = {0, 0};
  smoothH_ = smoothV_ = 0;
}

void InputState::Apply(const RawEvent& e) {
  using K = RawEvent::Kind;
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: {
      // Code 0 is KeyCode::None; rejecting it and anything past the last key keeps the array index
      // in range.
      if (e.code <= 0 || e.code >= static_cast<int>(kKeys)) return;
      const auto i = static_cast<size_t>(e.code);
      const auto key = static_cast<KeyCode>(e.code);
      if (e.kind == K::KeyDown) {
        // Text fields read backspace and return from the typed string; held keys repeat only there.
        if (key == KeyCode::Backspace) text_ += '\b';
        if (key == KeyCode::Return) text_ += '\n';
        // An auto-repeated key down has added its text above but makes no second down edge.
        if (held_[i]) return;
        held_[i] = true;
        down_[i] = true;
      } else if (held_[i]) {
        // A key pressed and released within one frame ends with both edges set and held_ false, so
        // keyDown catches a quick tap that key misses.
        held_[i] = false;
        up_[i] = true;
      }
      return;
    }
    case K::Move:
      // A move to the same position makes no pointer event.
      if (mouse_ != e.pos) pointerEvents_.push_back({PointerEvent::Kind::Move, -1, e.pos});
      mouse_ = e.pos;
      return;
    case K::Button:
      if (e.code < 0 || e.code >= 3) return;
      // Repeats of the current state are dropped. This also swallows the release of a button that
      // HandToLayer already let go.
      if (mouseHeld_[static_cast<size_t>(e.code)] == e.down) return;
      SetMouseButton(e.code, e.down);
      // Button 0 becomes id -1 and button 2 becomes -3. The event uses the position reached so far
      // in the queue, so a host must feed the move before the press.
      pointerEvents_.push_back({e.down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, -1 - e.code, mouse_});
      return;
    case K::Scroll:
      if (std::isfinite(e.amount)) scroll_ += e.amount;
      return;
    case K::TouchBegin:
    case K::TouchMove:
    case K::TouchEnd:
      ApplyTouch(e);
      return;
    case K::Text:
      text_ += e.text;
      return;
    case K::PadButton: {
      if (e.code < 0 || e.code >= static_cast<int>(PadButton::Count)) return;
      const auto i = static_cast<size_t>(e.code);
      if (padHeld_[i] == e.down) return;
      padHeld_[i] = e.down;
      (e.down ? padDown_ : padUp_)[i] = true;
      return;
    }
    case K::PadAxis:
      if (e.code >= 0 && static_cast<size_t>(e.code) < pad_.size())
        pad_[static_cast<size_t>(e.code)] = std::clamp(e.amount, -1.0f, 1.0f);
      return;
  }
}

// Adds no pointer event itself: for a simulated press ApplyTouch has already recorded the finger's
// own, and a second one would make the UI see two presses.
void InputState::SetMouseButton(int b, bool down) {
  const auto i = static_cast<size_t>(b);
  mouseHeld_[i] = down;
  (down ? mouseDown_ : mouseUp_)[i] = true;
}

// The pointer is valid only until touches_ grows or shrinks. Touches that ended this frame are
// found too.
Touch* InputState::FindTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void InputState::ApplyTouch(const RawEvent& e) {
  using K = RawEvent::Kind;
  Touch* t = FindTouch(e.code);
  if (e.kind == K::TouchBegin) {
    if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
      // A begin for a finger still down: the end was lost, close the old contact first.
      pointerEvents_.push_back({PointerEvent::Kind::Up, t->fingerId, t->position});
    }
    // Reuses the entry, so a finger that lifts and lands again within a frame does not appear
    // twice in the list.
    if (t) {
      *t = Touch{e.code, e.pos, {0, 0}, TouchPhase::Began};
    } else {
      touches_.push_back(Touch{e.code, e.pos, {0, 0}, TouchPhase::Began});
    }
    pointerEvents_.push_back({PointerEvent::Kind::Down, e.code, e.pos});
    // Only one finger drives the mouse. When it lifts, another finger already down does not take
    // over; the next touch to begin does.
    if (simulateMouseWithTouches && (primaryFinger_ < 0 || primaryFinger_ == e.code)) {
      primaryFinger_ = e.code;
      mouse_ = e.pos;
      if (!mouseHeld_[0]) SetMouseButton(0, true);
    }
    return;
  }
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;  // never began: ignore
  // Deltas add up over the frame: moves of 5 and then 3 pixels report 8.
  t->deltaPosition += e.pos - t->position;
  t->position = e.pos;
  if (e.kind == K::TouchMove) {
    // Began is kept for its whole frame even if the finger also moved, so code waiting for that
    // phase does not miss it.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    pointerEvents_.push_back({PointerEvent::Kind::Move, e.code, e.pos});
  } else {
    // A touch that begins and ends in one frame shows only Ended here; pointerEvents_ still holds
    // both its Down and its Up.
    t->phase = TouchPhase::Ended;
    pointerEvents_.push_back({PointerEvent::Kind::Up, e.code, e.pos});
  }
  if (simulateMouseWithTouches && primaryFinger_ == e.code) {
    mouse_ = e.pos;
    if (e.kind == K::TouchEnd) {
      if (mouseHeld_[0]) SetMouseButton(0, false);
      primaryFinger_ = -1;
    }
  }
}

// --- named axes and buttons ---

float InputState::KeyAxis(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB, PadButton negPad,
                          PadButton posPad) const {
  // Two keys for the same direction count once, and opposite directions cancel to 0.
  const bool pos = key(posA) || key(posB) || padButton(posPad);
  const bool neg = key(negA) || key(negB) || padButton(negPad);
  return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

float InputState::GetAxis(std::string_view name) const {
  // Takes the source with the larger magnitude instead of adding them: a stick at 0.3 against keys
  // at -0.8 gives -0.8.
  auto stronger = [](float a, float b) { return std::abs(a) >= std::abs(b) ? a : b; };
  if (name == "Horizontal") return std::clamp(stronger(DeadZone(padAxis(PadAxis::LeftX)), smoothH_), -1.0f, 1.0f);
  if (name == "Vertical") return std::clamp(stronger(DeadZone(padAxis(PadAxis::LeftY)), smoothV_), -1.0f, 1.0f);
  return GetAxisRaw(name);
}

float InputState::GetAxisRaw(std::string_view name) const {
  // Here the sources add up: a stick at 0.5 against a held opposite key gives -0.5, and the clamp
  // keeps two agreeing sources within 1.
  if (name == "Horizontal")
    return std::clamp(DeadZone(padAxis(PadAxis::LeftX)) + KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D,
                                                                   KeyCode::RightArrow, PadButton::DPadLeft,
                                                                   PadButton::DPadRight),
                      -1.0f, 1.0f);
  if (name == "Vertical")
    return std::clamp(DeadZone(padAxis(PadAxis::LeftY)) + KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W,
                                                                   KeyCode::UpArrow, PadButton::DPadDown,
                                                                   PadButton::DPadUp),
                      -1.0f, 1.0f);
  // Not clamped: 25 pixels of motion read 2.5. Both parts are amounts per frame, so callers should
  // not multiply them by the frame time.
  if (name == "Mouse X") return mouseDelta_.x * kMouseAxisPerPixel + DeadZone(padAxis(PadAxis::RightX)) * kStickLookPerFrame;
  if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisPerPixel + DeadZone(padAxis(PadAxis::RightY)) * kStickLookPerFrame;
  if (name == "Look X") return DeadZone(padAxis(PadAxis::RightX)) * kStickLookPerFrame;
  if (name == "Look Y") return DeadZone(padAxis(PadAxis::RightY)) * kStickLookPerFrame;
  if (name == "Mouse ScrollWheel") {
    // Both shoulders together cancel out. Two notches plus the right shoulder read 0.2 + 0.02 =
    // 0.22.
    const float shoulders = (padButton(PadButton::RightShoulder) ? 1.0f : 0.0f) - (padButton(PadButton::LeftShoulder) ? 1.0f : 0.0f);
    return scroll_ * kScrollPerNotch + shoulders * kShoulderScrollPerFrame;
  }
  return 0.0f;
}

namespace {

struct ButtonBinding {
  std::string_view name;
  KeyCode key;
  int mouse;  // -1: none
  PadButton pad;
};

// A mouse value of -1 fails the range test in the mouse getters and so reads false. South and East
// each serve two names, so one press of South answers both Fire1 and Submit.
constexpr ButtonBinding kButtons[] = {
    {"Fire1", KeyCode::LeftControl, 0, PadButton::South}, {"Fire2", KeyCode::LeftAlt, 1, PadButton::East},
    {"Fire3", KeyCode::LeftShift, 2, PadButton::West},    {"Jump", KeyCode::Space, -1, PadButton::North},
    {"Submit", KeyCode::Return, -1, PadButton::South},    {"Cancel", KeyCode::Escape, -1, PadButton::East},
};

// The match is exact, including case; an unknown name gives null, which the button getters turn
// into false.
const ButtonBinding* FindButton(std::string_view name) {
  for (const auto& b : kButtons)
    if (b.name == name) return &b;
  return nullptr;
}

}  // namespace

bool InputState::GetButton(std::string_view name) const {
  const ButtonBinding* b = FindButton(name);
  return b && (key(b->key) || mouseButton(b->mouse) || padButton(b->pad));
}

// An edge from one source counts even while another already holds the button: clicking with left
// control held reports Fire1 down again. GetButtonUp likewise reports a release while another
// source still holds on.
bool InputState::GetButtonDown(std::string_view name) const {
  const ButtonBinding* b = FindButton(name);
  return b && (keyDown(b->key) || mouseButtonDown(b->mouse) || padButtonDown(b->pad));
}

bool InputState::GetButtonUp(std::string_view name) const {
  const ButtonBinding* b = FindButton(name);
  return b && (keyUp(b->key) || mouseButtonUp(b->mouse) || padUp_[static_cast<size_t>(b->pad)]);
}

// --- static faces ---

InputState* Input::state() {
  // Looked up on each call, so the static functions follow whichever engine is current.
  Engine* e = Engine::current();
  return e ? e->GetSubsystem<InputState>() : nullptr;
}

bool Input::GetKey(KeyCode k) {
  auto* s = state();
  return s && s->key(k);
}
bool Input::GetKeyDown(KeyCode k) {
  auto* s = state();
  return s && s->keyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
  auto* s = state();
  return s && s->keyUp(k);
}
bool Input::GetMouseButton(int b) {
  auto* s = state();
  return s && s->mouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
  auto* s = state();
  return s && s->mouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
  auto* s = state();
  return s && s->mouseButtonUp(b);
}
Vector3 Input::mousePosition() {
  auto* s = state();
  return s ? Vector3(s->mousePosition(), 0.0f) : Vector3(0.0f);
}
float Input::GetAxis(std::string_view name) {
  auto* s = state();
  return s ? s->GetAxis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
  auto* s = state();
  return s ? s->GetAxisRaw(name) : 0.0f;
}
bool Input::GetButton(std::string_view name) {
  auto* s = state();
  return s && s->GetButton(name);
}
bool Input::GetButtonDown(std::string_view name) {
  auto* s = state();
  return s && s->GetButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
  auto* s = state();
  return s && s->GetButtonUp(name);
}
int Input::touchCount() {
  auto* s = state();
  return s ? static_cast<int>(s->touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
  auto* s = state();
  // The default touch has finger 0 and phase Began, which looks like a real one, so callers should
  // check the index against touchCount.
  if (!s || index < 0 || static_cast<size_t>(index) >= s->touches().size()) return Touch{};
  return s->touches()[static_cast<size_t>(index)];
}
std::string Input::inputString() {
  auto* s = state();
  return s ? s->inputString() : std::string();
}

int Screen::width() {
  auto* s = Input::state();
  // The fallbacks here and in height match InputState's initial screen size.
  return s ? s->screenWidth() : 1280;
}
int Screen::height() {
  auto* s = Input::state();
  return s ? s->screenHeight() : 720;
}

}  // namespace bf
