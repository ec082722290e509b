// The browser host: the desktop host's window (the page's canvas, sized by the page and by the device
// pixel ratio), its input (touch, mouse, keys, controllers) and its audio, with the frames paced by
// the browser: one frame per animation frame, never a blocking loop. A hidden tab pauses the game.
// Built only for WebAssembly; elsewhere the functions report that there is no browser.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/host/HostOptions.h"

namespace bf {

class Engine;

class BrowserHost {
 public:
  BrowserHost();
  ~BrowserHost();
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  // Opens the canvas's GL context and the audio output and attaches them to the engine.
  bool Open(Engine& engine, const HostOptions& options, std::string* error);
  // Hands the frames to the browser and returns at once; `finished` is called once, after the last
  // frame, with the run's exit code.
  void Start(std::function<void(int code)> finished);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The SQLite file layer of the browser build: the default one, with every change to a file reported
// to the page, which copies the data folder to the browser's storage (IndexedDB) within a fraction
// of a second. Registered under this name; the store opens its file through it.
constexpr const char* kBrowserStoreVfs = "browser-synced";
bool RegisterBrowserStoreVfs();

}  // namespace bf
