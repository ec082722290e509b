// The desktop host: an SDL window with an OpenGL ES 3 context, the shared frame loop in real time,
// keyboard, mouse, touch, game controllers and text input fed into the input state, and the audio
// device opened for the mixer. The simulation pauses while the window is minimised.
#pragma once

#include <memory>
#include <string>

#include "platform/host/HostOptions.h"

namespace bf {

class Engine;

class DesktopHost {
 public:
  DesktopHost();
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Opens the window (options.windowWidth x windowHeight, resizable), its GL context and the audio
  // output, and attaches them to the engine's platform subsystems (installed when missing).
  // False with *error saying why when no window or context can be made.
  bool Open(Engine& engine, const HostOptions& options, std::string* error);
  // Runs frames until the window closes, the game quits or options.frames have run; writes the
  // screenshot asked for. Returns the exit code.
  int Run();
  // One pass of Run's loop without its pacing, for hosts whose frames are paced by someone else (the
  // browser's animation frames). False once the run is over; exitCode() then gives its result.
  bool Frame();
  int exitCode() const;
  // The page or window can no longer be seen (true) or is seen again: input is let go, sound and the
  // game pause, and the clock restarts on return.
  void SetHidden(bool hidden);

  // Whether the window covers the desktop (F11 switches).
  bool fullscreen() const;
  // Drawable size of the window in pixels.
  int width() const;
  int height() const;

 private:
  struct Impl;
  struct Loop;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Loop> loop_;
};

// Open, then Run; a window that cannot be opened is reported on standard error and gives 1.
int RunDesktop(Engine& engine, const HostOptions& options);

}  // namespace bf
