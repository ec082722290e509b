// A test fixture for whole-game runs headless: the game's own content and scenes in one engine,
// over a store in a fresh folder, stepped at 50 frames a second. `Base` is ::testing::Test or a
// parameterised test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/Game.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "support/TempDir.h"

namespace bf::test {

template <typename Base = ::testing::Test>
class GameRunFixture : public Base {
 protected:
  static constexpr float kFrame = 1.0f / 50;

  void SetUp() override {
    std::string error;
    store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
    ASSERT_TRUE(store) << error;
    PreferenceStore::current = store.get();
    ASSERT_TRUE(LoadGameContent(FindContentFolder(), *content, &error)) << error;
    InstallUI(engine);
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    RegisterScenes(engine, content);
  }
  void TearDown() override {
    PreferenceStore::current = nullptr;
    RenderSettings::Reset();
  }
  // Steps until `done` holds; false when `seconds` of frames pass first.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      engine.Frame(kFrame);
      if (done()) return true;
    }
    return false;
  }

  TempDir dir{"bf-run"};
  std::unique_ptr<PreferenceStore> store;
  Engine engine;
  std::shared_ptr<GameContent> content = std::make_shared<GameContent>();
};

}  // namespace bf::test
