// A fresh engine context per test, its log also written to a file in a temporary data folder.
// Step(n, dt) advances frames; LoadScene(i, builder) registers a build index and loads it now.
// Use: class MyTest : public bf::test::EngineFixture {}; then Make("Player")->AddComponent<T>().
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "support/TempDir.h"

namespace bf::test {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  EngineFixture() : engine_(std::make_unique<Engine>()) { engine_->log.OpenFile(logPath()); }
  ~EngineFixture() override { engine_.reset(); }

  Engine& engine() { return *engine_; }

  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) engine_->Frame(dt);
  }
  // Steps until `done` holds (checked after each frame); returns the frames taken, or -1 when
  // it still does not hold after `maxFrames`.
  int StepUntil(const std::function<bool()>& done, int maxFrames = 100000, float dt = kFrame) {
    for (int i = 1; i <= maxFrames; ++i) {
      engine_->Frame(dt);
      if (done()) return i;
    }
    return -1;
  }

  // Registers `builder` under `buildIndex` and loads that scene at once.
  Scene& LoadScene(int buildIndex, Engine::SceneBuilder builder = [](Scene&) {}) {
    engine_->RegisterScene(buildIndex, "Scene" + std::to_string(buildIndex), std::move(builder));
    engine_->LoadSceneNow(buildIndex);
    return *engine_->activeScene();
  }

  GameObject* Make(std::string name, Transform* parent = nullptr) { return GameObject::Create(std::move(name), parent); }

  // Exact log lines kept in memory, and the log file as written.
  bool Logged(std::string_view line) const { return engine_->log.Contains(line); }
  bool LoggedContaining(std::string_view part) const {
    for (const LogLine& l : engine_->log.Lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::string LogFileText() const {
    std::ifstream in(logPath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path logPath() const { return dir_ / "brakenfell.log"; }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

 private:
  TempDir dir_{"bf-engine"};
  std::unique_ptr<Engine> engine_;
};

}  // namespace bf::test
