// A menu scene holding only a canvas, a level manager with a generated catalogue and the
// level-selection panel, with a store in memory. Tests press the panel's own controls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Game.h"
#include "content/LevelSelectPanel.h"
#include "core/GlobalValues.h"
#include "levels/LevelButton.h"
#include "levels/LevelManager.h"
#include "platform/engine/RectTransform.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "support/EngineFixture.h"

namespace bf::test {

class LevelScreenFixture : public EngineFixture {
 protected:
  LevelScreenFixture() : store_(PreferenceStore::OpenInMemory()) {
    PreferenceStore::current = store_.get();
    events_ = InstallUI(engine());
  }
  ~LevelScreenFixture() override {
    if (PreferenceStore::current == store_.get()) PreferenceStore::current = nullptr;
  }

  // Level i: type i % 5, night when i % 3 == 1, weather i % 6.
  static LevelManager::Levels Level(int i) {
    LevelManager::Levels l;
    l.Detail = "Hunt number " + std::to_string(i);
    l.LevelType = static_cast<LevelManager::LevelType>(i % 5);
    l.Time = i % 3 == 1 ? LevelManager::Time::Night : LevelManager::Time::Day;
    l.Wheather = static_cast<LevelManager::Wheather>(i % 6);
    l.Opponents = {{LevelManager::OpponentAnimal::Zebra, 1}};
    l.SpawnedPosition.name = "LevelSlot" + std::to_string(i);
    return l;
  }

  static void Unlock(std::initializer_list<int> levels) {
    for (int i : levels) PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, i), 1);
  }

  // Builds the scene with `levels` levels and runs its first frame (the starts).
  void Build(int levels) {
    LoadScene(1, [this, levels](Scene&) {
      GameObject* canvas = GameObject::CreateUI("Canvas");
      canvas->AddComponent<Canvas>();
      manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
      for (int i = 0; i < levels; ++i) manager->_Levels.push_back(Level(i));
      loading = GameObject::CreateUI("Loading", canvas->transform());
      loading->SetActive(false);
      manager->LoadingScreen = loading;
      manager->PlaySoundOnClick = [this](int clip) { lastClickSound = clip; };
      panel = BuildLevelSelectionPanel(canvas->transform(), manager, content_);
      // What the menu adds to the start buttons: its play sequence.
      manager->ButtonRace->onClick.AddPersistentListener([this] { playPressed = true; });
      manager->ButtonRace2->onClick.AddPersistentListener([this] { playPressed = true; });
    });
    Step();
  }

  GameObject* At(const std::string& path) const {
    Transform* t = panel->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  LevelButton* ButtonAt(size_t position) const {
    GameObject* g =
        position < manager->SpawnedLevels.size() ? manager->SpawnedLevels[position].get() : nullptr;
    return g ? g->GetComponent<LevelButton>() : nullptr;
  }
  // Presses and releases the mouse at the centre of `g`, as a player would.
  void Click(GameObject* g) {
    ASSERT_NE(g, nullptr);
    events_->UpdateLayout();
    const Rect r = events_->ScreenRect(g->rectTransform());
    const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    events_->InjectPointerDown(-1, centre);
    events_->InjectPointerUp(-1, centre);
  }
  Vector2 Centre(GameObject* g) {
    events_->UpdateLayout();
    const Rect r = events_->ScreenRect(g->rectTransform());
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Presses at `from`, moves to `to` in small steps and releases there.
  void Drag(Vector2 from, Vector2 to) {
    events_->InjectPointerDown(-1, from);
    for (int k = 1; k <= 8; ++k)
      events_->InjectPointerMove(-1, from + (to - from) * (static_cast<float>(k) / 8));
    events_->InjectPointerUp(-1, to);
  }
  void ClickLevel(size_t position) {
    LevelButton* b = ButtonAt(position);
    ASSERT_NE(b, nullptr) << "no level button at position " << position;
    Click(b->gameObject());
  }
  // Whether the topmost widget at the centre of `g` belongs to `g` (it can be pressed there).
  bool Reachable(GameObject* g) {
    events_->UpdateLayout();
    const Rect r = events_->ScreenRect(g->rectTransform());
    GameObject* hit = events_->RaycastTop({r.x + r.width / 2, r.y + r.height / 2});
    return hit && (hit == g || hit->transform()->IsChildOf(g->transform()));
  }

  LevelManager* manager = nullptr;
  GameObject* panel = nullptr;
  GameObject* loading = nullptr;
  bool playPressed = false;
  int lastClickSound = -1;

 private:
  std::unique_ptr<PreferenceStore> store_;
  EventSystem* events_ = nullptr;
  GameContent content_;
};

}  // namespace bf::test
