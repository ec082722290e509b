// An engine context with a preference store of its own, for the tests of the saved values and the
// catalogue owners.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "levels/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

namespace bf::test {

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    OpenStore();
  }
  void TearDown() override {
    CloseStore();
    engine_.reset();
  }

  void OpenStore() {
    std::string error;
    store_ = PreferenceStore::Open(dir_ / "prefs.sqlite", &error);
    ASSERT_TRUE(store_) << error;
    PreferenceStore::current = store_.get();
  }
  void CloseStore() {
    if (PreferenceStore::current == store_.get()) PreferenceStore::current = nullptr;
    store_.reset();
  }
  // A restart of the game: the store is closed and opened again from its file.
  void ReopenStore() {
    CloseStore();
    OpenStore();
  }

  static CharacterManager::Character Animal(int id, std::string name, bool locked, bool selected, float health) {
    CharacterManager::Character c;
    c.CharacterId = id;
    c.CharacterName = std::move(name);
    c.CharacterLevel = 7;
    c.CurrentCharacterXP = 42.5f;
    c.IsLock = locked;
    c.IsSelected = selected;
    c.CharacterSkills = {health, health / 10, health / 20, 40};
    c.CharacterAttack.resize(5);
    return c;
  }

  CharacterManager* MakeCharacterManager(std::vector<CharacterManager::Character> animals) {
    auto* m = GameObject::Create("CharacterManager")->AddComponent<CharacterManager>();
    m->Characters = std::move(animals);
    return m;
  }

  TempDir dir_{"bf-core"};
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PreferenceStore> store_;
};

}  // namespace bf::test
