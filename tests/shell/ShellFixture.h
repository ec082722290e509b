// An engine with a preference store in a temporary folder, for the front-end shell's tests.
// Restart() is a new start of the application: a fresh engine over the same store file.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

namespace bf::test {

class ShellFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine = std::make_unique<Engine>();
    OpenStore();
  }
  void TearDown() override {
    engine.reset();
    CloseStore();
  }
  void Restart() {
    engine.reset();
    CloseStore();
    engine = std::make_unique<Engine>();
    OpenStore();
  }
  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) engine->Frame(dt);
  }
  // Frames of `dt` until `seconds` of game time have passed.
  void Run(double seconds, float dt = kFrame) {
    const double end = engine->time.time + seconds - 1e-6;
    while (engine->time.time < end) engine->Frame(dt);
  }

  TempDir dir{"bf-shell"};
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PreferenceStore> store;

 private:
  void OpenStore() {
    std::string error;
    store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
    ASSERT_TRUE(store) << error;
    PreferenceStore::current = store.get();
  }
  void CloseStore() {
    if (PreferenceStore::current == store.get()) PreferenceStore::current = nullptr;
    store.reset();
  }
};

}  // namespace bf::test
