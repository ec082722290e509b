#include "platform/host/DesktopHost.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/host/FrameLoop.h"
#include "platform/host/Platform.h"
#include "platform/host/StatsOverlay.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"

namespace bf {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // Android's back button reads as Escape
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

bool MapPadButton(Uint8 b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::South;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::East;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = PadButton::West;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = PadButton::North;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = PadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = PadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = PadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::DPadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::DPadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::DPadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::DPadRight;
      return true;
    default:
      return false;
  }
}

bool MapPadAxis(Uint8 a, PadAxis& out, float& sign) {
  sign = 1.0f;
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = PadAxis::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = PadAxis::LeftY;
      sign = -1.0f;
      return true;  // SDL's y points down
    case SDL_CONTROLLER_AXIS_RIGHTX:
      out = PadAxis::RightX;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      out = PadAxis::RightY;
      sign = -1.0f;
      return true;
    default:
      return false;
  }
}

}  // namespace

// The loop's state between frames; made by the first frame (a host that never runs frames, such as
// the one a headless run constructs, allocates nothing more than before).
struct DesktopHost::Loop {
  Uint64 last = 0, frameStart = 0;
  int framesRun = 0;
  bool over = false, screenshotTaken = false;
  int exitCode = 0;
};

struct DesktopHost::Impl {
  Engine* engine = nullptr;
  HostOptions options;
  SDL_Window* window = nullptr;
  std::unique_ptr<GraphicsDevice> device;
  PlatformSystems systems;
  std::vector<SDL_GameController*> pads;
  std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to the small ids the game sees
  bool minimised = false;
  bool textInput = false;
  bool sdlUp = false;
  int drawW = 1, drawH = 1, winW = 1, winH = 1;
  bool Frame(Loop& loop);
  bool End(Loop& loop, int code);

  ~Impl() {
    if (systems.render && systems.render->device() == device.get()) systems.render->AttachDevice(nullptr);
    if (systems.audio) systems.audio->CloseDevice();
    for (SDL_GameController* p : pads) SDL_GameControllerClose(p);
    device.reset();
    if (window) SDL_DestroyWindow(window);
    if (sdlUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }

  void UpdateSizes() {
    SDL_GetWindowSize(window, &winW, &winH);
    SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    winW = std::max(1, winW);
    winH = std::max(1, winH);
    drawW = std::max(1, drawW);
    drawH = std::max(1, drawH);
    device->Resize(drawW, drawH);
    systems.input->SetScreenSize(drawW, drawH);
    Camera::SetScreenSize(drawW, drawH);
  }

  // Window coordinates (points, y down) to drawable pixels with the origin bottom-left.
  Vector2 ToScreen(float x, float y) const {
    return {x * static_cast<float>(drawW) / static_cast<float>(winW),
            static_cast<float>(drawH) - y * static_cast<float>(drawH) / static_cast<float>(winH)};
  }
  Vector2 FingerToScreen(float nx, float ny) const {
    return {nx * static_cast<float>(drawW), (1.0f - ny) * static_cast<float>(drawH)};
  }
  int FingerId(SDL_FingerID id, bool create) {
    if (auto it = fingers.find(id); it != fingers.end()) return it->second;
    if (!create) return -1;
    int small = 0;  // the lowest id no finger holds, as phones number them
    for (bool taken = true; taken; ++small) {
      taken = false;
      for (auto& [k, v] : fingers) taken = taken || v == small;
      if (!taken) break;
    }
    fingers[id] = small;
    return small;
  }

  void SetMinimised(bool m) {
    if (minimised == m) return;
    minimised = m;
    systems.input->ReleaseAll();
    if (systems.audio) systems.audio->PauseDevice(m);
    engine->NotifyPause(m);
  }

  void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateSizes();
  }

  // Feeds one SDL event into the input state; false when the window was closed.
  bool Handle(const SDL_Event& e) {
    InputState& in = *systems.input;
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            return false;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateSizes();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            SetMinimised(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            SetMinimised(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            in.ReleaseAll();
            break;  // keys let go elsewhere never come up here
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
          ToggleFullscreen();
          break;
        }
        // Repeats reach text fields only (as backspace); held keys stay held.
        if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) in.KeyDown(k);
        break;
      case SDL_KEYUP:
        if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) in.KeyUp(k);
        break;
      case SDL_TEXTINPUT:
        in.Text(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          in.PointerMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the input state makes its own from touches
        const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                      : e.button.button == SDL_BUTTON_RIGHT  ? 1
                      : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                             : -1;
        if (b < 0) break;
        in.PointerMove(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        in.PointerButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL: {
        float notches = static_cast<float>(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        in.Scroll(notches);
        break;
      }
      case SDL_FINGERDOWN:
        in.TouchBegin(FingerId(e.tfinger.fingerId, true), FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        if (int id = FingerId(e.tfinger.fingerId, false); id >= 0)
          in.TouchMove(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (int id = FingerId(e.tfinger.fingerId, false); id >= 0) {
          in.TouchEnd(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
          fingers.erase(e.tfinger.fingerId);
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) pads.push_back(p);
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
        if (auto it = std::find(pads.begin(), pads.end(), gone); it != pads.end()) {
          SDL_GameControllerClose(*it);
          pads.erase(it);
          // A pulled controller lets go of everything it held.
          for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
            in.PadButtonState(static_cast<PadButton>(b), false);
          for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
            in.PadAxisValue(static_cast<PadAxis>(a), 0.0f);
        }
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        PadButton b;
        if (MapPadButton(e.cbutton.button, b)) in.PadButtonState(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        PadAxis a;
        float sign;
        if (MapPadAxis(e.caxis.axis, a, sign))
          in.PadAxisValue(a, sign * std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f));
        break;
      }
      default:
        break;
    }
    return true;
  }

  // Text input (and an on-screen keyboard where there is one) only while a text field has the focus.
  void SyncTextInput() {
    const bool want = systems.ui && systems.ui->wantsTextInput();
    if (want == textInput) return;
    textInput = want;
    if (want)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
};

DesktopHost::DesktopHost() : impl_(std::make_unique<Impl>()) {}
DesktopHost::~DesktopHost() = default;  // the loop's state goes before the window

int DesktopHost::width() const {
  return impl_->drawW;
}
bool DesktopHost::fullscreen() const {
  return impl_->window &&
         (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}
int DesktopHost::height() const {
  return impl_->drawH;
}

bool DesktopHost::Open(Engine& engine, const HostOptions& options, std::string* error) {
  Impl& m = *impl_;
  m.engine = &engine;
  m.options = options;
  auto fail = [&](std::string what) {
    if (error) *error = std::move(what);
    return false;
  };
  // GLES through EGL on X11 as on Wayland; touches are fed as touches, not as a second mouse.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    return fail(std::string("cannot start the video system (is there a display?): ") + SDL_GetError());
  m.sdlUp = true;
  // Without a display SDL falls back to drivers that show nothing; a window nobody sees is no window,
  // unless that driver was asked for by name (screenshots and tests use "offscreen").
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked))
    return fail(
        "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless, "
        "or set SDL_VIDEODRIVER=offscreen for an invisible window");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  m.window = SDL_CreateWindow("Brakenfell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.windowWidth, options.windowHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(m.window, 160, 90);
  std::string why;
  m.device = GraphicsDevice::CreateForWindow(m.window, &why);
  if (!m.device) return fail("cannot draw in the window: " + why);
  SDL_GL_SetSwapInterval(1);  // vsync where the driver has it; the loop paces itself otherwise

  m.systems = InstallPlatform(engine, options.windowWidth, options.windowHeight);
  if (StatsOverlay::Requested(options.extra)) CurrentStatsOverlay()->shown = true;
  m.systems.render->AttachDevice(m.device.get());
  m.systems.render->drawEnabled = true;
  m.systems.audio->OpenDevice();  // silent (with a warning) when there is no output
  m.UpdateSizes();
  SDL_StopTextInput();  // SDL starts with text input on; fields switch it on when focused
  m.textInput = false;
  // Links (store pages, more games, the privacy policy) open in the desktop's browser.
  if (!engine.application.openUrl)
    engine.application.openUrl = [&engine](const std::string& url) {
      if (SDL_OpenURL(url.c_str()) != 0)
        engine.log.Write(LogLevel::Warning, "Cannot open the link " + url + ": " + SDL_GetError());
    };
  engine.log.Write(LogLevel::Info, "Desktop host: " + m.device->rendererName());
  return true;
}

// One pass of the loop: the events, then a frame unless the window is minimised. False once the run
// is over (closed, quit, or the frames asked for have run); exitCode then holds its result.
bool DesktopHost::Impl::Frame(Loop& loop) {
  if (loop.over) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!Handle(e)) return End(loop, 0);
  if (minimised) {
    // Nothing runs or draws while minimised; the clock restarts on return, so no giant step.
    loop.last = SDL_GetPerformanceCounter();
    return true;
  }
  const Uint64 freq = SDL_GetPerformanceFrequency();
  loop.frameStart = SDL_GetPerformanceCounter();
  // A stall (a dragged window, a debugger) becomes one long frame, not a burst of catch-up.
  const float dt =
      std::min(static_cast<float>(static_cast<double>(loop.frameStart - loop.last) / static_cast<double>(freq)), 0.25f);
  loop.last = loop.frameStart;
  const bool goOn = StepFrame(*engine, dt);
  ++loop.framesRun;
  SyncTextInput();
  const bool lastFrame = !goOn || (options.frames >= 0 && loop.framesRun >= options.frames);
  if (lastFrame && !options.screenshot.empty()) {
    std::string why;
    loop.screenshotTaken = true;
    if (!systems.render->SaveScreenshot(options.screenshot, &why)) {
      std::fprintf(stderr, "brakenfell: cannot write the screenshot %s: %s\n", options.screenshot.string().c_str(),
                   why.c_str());
      return End(loop, 1);
    }
  }
  if (lastFrame) return End(loop, 0);
  return true;
}

bool DesktopHost::Impl::End(Loop& loop, int code) {
  if (loop.over) return false;
  loop.over = true;
  loop.exitCode = code;
  if (!loop.screenshotTaken && !options.screenshot.empty()) {
    // Closed (or asked for) before the frame: draw the state as it is.
    systems.render->DrawFrame();
    if (!systems.render->SaveScreenshot(options.screenshot)) loop.exitCode = 1;
  }
  FinishRun(*engine);
  return false;
}

bool DesktopHost::Frame() {
  Impl& m = *impl_;
  if (!m.engine || !m.device) return false;
  if (!loop_) {
    loop_ = std::make_unique<Loop>();
    loop_->last = SDL_GetPerformanceCounter();
    if (m.options.frames == 0) return m.End(*loop_, 0);
  }
  return m.Frame(*loop_);
}

void DesktopHost::SetHidden(bool hidden) {
  if (impl_->engine) impl_->SetMinimised(hidden);
}

int DesktopHost::exitCode() const {
  return loop_ ? loop_->exitCode : 0;
}

int DesktopHost::Run() {
  Impl& m = *impl_;
  if (!m.engine || !m.device) return 1;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  while (Frame()) {
    if (m.minimised) {
      SDL_WaitEventTimeout(nullptr, 100);
      loop_->last = SDL_GetPerformanceCounter();
      continue;
    }
    // At most 60 frames a second: vsync already waits on a 60 Hz screen, and drivers without it
    // (the software rasteriser, offscreen windows) would otherwise spin every core.
    const double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - loop_->frameStart) / static_cast<double>(freq);
    if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
  }
  return exitCode();
}

int RunDesktop(Engine& engine, const HostOptions& options) {
  DesktopHost host;
  std::string error;
  if (!host.Open(engine, options, &error)) {
    std::fprintf(stderr, "brakenfell: %s\n", error.c_str());
    return 1;
  }
  return host.Run();
}

}  // namespace bf
