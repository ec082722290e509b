// The menu scene built from a small catalogue, with a store of its own, the UI and a silent mixer.
// Tests press the scene's own controls through the event system and read store keys, widgets and
// log lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsServices.h"
#include "content/MenuScene.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "menu/AnimalCutomization.h"
#include "menu/MainMenuManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace bf::test {

using Character = CharacterManager::Character;

// An animal of the test catalogue: attack prices and skin prices; skin 0 owned.
inline Character Animal(const char* model, bool locked, std::vector<int> attackPrices, std::vector<int> skinPrices,
                        float health = 100) {
  Character c;
  c.CharacterModel.name = model;
  c.CharacterName = model;
  c.CharacterLevel = 1;
  c.IsLock = locked;
  c.CameraFar = {4, 9};
  c.CharacterSkills = {health, 20, 10, 40};
  for (size_t i = 0; i < attackPrices.size(); ++i)
    c.CharacterAttack.push_back({{"attack-" + std::to_string(i), {}}, std::string(model) + " attack " + std::to_string(i),
                                 static_cast<int>(10 + i), attackPrices[i]});
  for (size_t i = 0; i < skinPrices.size(); ++i) {
    const std::string name = std::string(model) + "-skin-" + std::to_string(i);
    c.CharacterTextures.push_back({{name, {}}, {name, {}}, skinPrices[i], i == 0 ? 1 : 0});
  }
  return c;
}

class MenuFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    engine_->log.OpenFile(dir_ / "brakenfell.log");
    OpenStore();
    es_ = InstallUI(*engine_);
    engine_->AddSubsystem(std::make_unique<AudioMixer>());
    MainMenuManager::menureward = false;
    content_.animals = {Animal("wolf", false, {0, 300, 600, 0, 0, 1200}, {0, 20, 40, 60, 80}),
                        Animal("fox", true, {0, 150, 250}, {0, 10, 20, 30, 40}, 80),
                        Animal("bear", false, {0, 400, 800, 100}, {0, 30, 60, 90, 120}, 160)};
    content_.levels.resize(3);
  }
  void TearDown() override {
    engine_.reset();
    if (PreferenceStore::current == store_.get()) PreferenceStore::current = nullptr;
    store_.reset();
  }

  // A new engine and an empty store, for table cases that each need a fresh installation.
  void Restart() {
    TearDown();
    for (const char* f : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}) std::filesystem::remove(dir_ / f);
    SetUp();
  }

  void OpenStore() {
    std::string error;
    store_ = PreferenceStore::Open(dir_ / "prefs.sqlite", &error);
    ASSERT_TRUE(store_) << error;
    PreferenceStore::current = store_.get();
  }

  // Builds the menu the way the splash leaves things: catalogue owner with the stored progress.
  // `before` runs on the fresh store first (saved keys of an earlier session).
  // `frames` run after the scene is built: by default through the start-up routine (0.5 s) and the
  // cub's skin (0.25 s later).
  void Open(const std::function<void()>& before = {}, int frames = 60) {
    if (before) before();
    engine_->RegisterScene(0, "Boot", [this](Scene&) {
      auto* owner = GameObject::Create("CharacterManager")->AddComponent<CharacterManager>();
      owner->Characters = content_.animals;
      owner->StartProgress();
      if (withAds_) EnsureAdsServices(release_);
    });
    engine_->LoadSceneNow(0);
    engine_->RegisterScene(1, "MainMenu", [this](Scene& s) { menu_ = BuildMenu(s, content_); });
    engine_->LoadSceneNow(1);
    Step(frames);
  }

  // The menu of a returning player: name given, consent asked again.
  void OpenReturning(const std::function<void()>& before = {}) {
    Open([&] {
      GlobalValues::PlayerPanel = 1;
      GlobalValues::WolfTexturePanelFirstTime = 1;
      GlobalValues::Sound = 1;
      if (before) before();
    });
    Press("Overlays/PrivacyPolicyPanel/Box/Accept");  // consent is asked at every launch
  }

  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) engine_->Frame(dt);
  }

  // The object at `path` under the menu's canvas (inactive ones too).
  GameObject* At(const std::string& path) const {
    Transform* t = menu_.canvas->transform()->Find(path);
    if (!t) ADD_FAILURE() << "no widget " << path;
    return t ? t->gameObject() : nullptr;
  }
  Text* TextAt(const std::string& path) const {
    GameObject* g = At(path);
    return g ? g->GetComponent<Text>() : nullptr;
  }

  // A press and release at the centre of `widget`, through the event system, then one frame.
  void Press(GameObject* widget) {
    ASSERT_TRUE(widget);
    ASSERT_TRUE(widget->activeInHierarchy()) << widget->name() << " is hidden";
    es_->UpdateLayout();
    const Vector2 p = es_->ScreenRect(widget->rectTransform()).center();
    GameObject* top = es_->RaycastTop(p);
    ASSERT_TRUE(top && top->transform()->IsChildOf(widget->transform()))
        << widget->name() << " is covered by " << (top ? top->name() : std::string("nothing"));
    es_->InjectPointerDown(-1, p);
    es_->InjectPointerUp(-1, p);
    Step();
  }
  void Press(const std::string& path) { Press(At(path)); }

  MainMenuManager& manager() { return *menu_.manager; }
  AnimalCutomization& custom() { return *menu_.customization; }
  CharacterManager& catalogue() { return *CharacterManager::Instance; }
  bool Logged(std::string_view line) const { return engine_->log.Contains(line); }
  bool LoggedError(std::string_view part) const {
    for (const LogLine& l : engine_->log.Lines())
      if (l.level == LogLevel::Error && l.text.find(part) != std::string::npos) return true;
    return false;
  }
  int Int(const std::string& key) const { return PlayerPrefs::GetInt(key); }

  static constexpr const char* kDetails = "Screens/AnimalPanel/Details";
  static std::string Slot(int i) { return std::string(kDetails) + "/Attack" + std::to_string(i); }

  TempDir dir_{"bf-menu"};
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PreferenceStore> store_;
  EventSystem* es_ = nullptr;
  GameContent content_;
  MenuScene menu_;
  bool withAds_ = false;  // the boot scene makes the ad manager from release_
  ReleaseSettings release_;
};

}  // namespace bf::test
