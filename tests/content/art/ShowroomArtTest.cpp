// The game's own start, splash to menu: held movement keys must leave the animal on its stand.
#include <gtest/gtest.h>

#include <memory>

#include "content/Game.h"
#include "core/CharacterManager.h"
#include "menu/MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/packages/AnimalController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

TEST(ShowroomArtTest, HeldMovementKeysLeaveTheShowroomAnimalOnItsStand) {
  TempDir dir{"bf-showroom"};
  std::string error;
  auto store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
  ASSERT_TRUE(store) << error;
  // The scenes read preferences through this global pointer, while the unique_ptr above keeps
  // ownership. It is cleared at the end, before the store goes away.
  PreferenceStore::current = store.get();
  auto content = std::make_shared<GameContent>();
  ASSERT_TRUE(LoadGameContent(FindContentFolder(), *content, &error)) << error;
  {
    // The inner scope destroys the engine and its scenes while the store is still current.
    Engine engine;
    InstallUI(engine);
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    RegisterScenes(engine, content);
    engine.LoadSceneNow(0);
    // At most 700 frames of 0.02 s, 14 simulated seconds, for the splash to reach scene 1. The
    // bound turns a stuck splash into a failure instead of an endless loop.
    for (int i = 0; i < 700 && SceneManager::activeBuildIndex() != 1; ++i) engine.Frame(0.02f);
    ASSERT_EQ(SceneManager::activeBuildIndex(), 1);
    auto shows = [] { return MainMenuManager::Instance && MainMenuManager::Instance->SpawnedCharacterModel; };
    for (int i = 0; i < 500 && !shows(); ++i) engine.Frame(0.02f);
    ASSERT_TRUE(shows());
    GameObject* shown = MainMenuManager::Instance->SpawnedCharacterModel.get();
    // Measured only once the model exists, so its spawning does not count as movement.
    const Vector3 before = shown->transform()->position();
    InputScript keys(*engine.GetSubsystem<InputState>());
    keys.HoldKey(KeyCode::W).HoldKey(KeyCode::LeftShift);
    // Two simulated seconds with both keys held, long enough for a walking animal to exceed the
    // tolerance below.
    for (int i = 0; i < 100; ++i) engine.Frame(0.02f);
    EXPECT_LT(glm::length(shown->transform()->position() - before), 1e-4f);
  }
  PreferenceStore::current = nullptr;
  RenderSettings::Reset();
}

}  // namespace
}  // namespace bf::test
