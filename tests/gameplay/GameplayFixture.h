// A gameplay scene per test: a store of its own, the two catalogue owners kept across loads (a small
// animal catalogue and the levels the test gives), the UI and the collision world, a trivial menu
// scene 1, and the scene builder of the game as scene 2. The advert requests are recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Game.h"
#include "content/GameplayScene.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "gameplay/AI_Relation.h"
#include "gameplay/GameManager.h"
#include "gameplay/MissionAds.h"
#include "gameplay/QuestInfo.h"
#include "levels/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace bf::test {

using Species = LevelManager::OpponentAnimal;

inline LevelManager::Levels MakeLevel(std::vector<std::pair<Species, int>> objectives,
                                      LevelManager::LevelType type = LevelManager::LevelType::OpenAttack, float time = 0) {
  LevelManager::Levels l;
  l.Detail = "Hunt them all.";
  l.Prize = 100;
  l.Diamonds = 5;
  l.XP = 50;
  l.LevelTime = time;
  l.LevelType = type;
  for (auto [animal, kills] : objectives) l.Opponents.push_back({animal, kills});
  return l;
}

class GameplayFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    std::string error;
    store_ = PreferenceStore::Open(dir_ / ("prefs" + std::to_string(stores_++) + ".sqlite"), &error);
    ASSERT_TRUE(store_) << error;
    PreferenceStore::current = store_.get();
    RenderSettings::Reset();
    InstallUI(*engine_);
    engine_->AddSubsystem(std::make_unique<PhysicsWorld>());
    ads.clear();
    MissionAds::observer = [this](AdCall c) { ads.push_back(c); };
    Time::SetTimeScale(1);

    engine_->RegisterScene(1, "MainMenu", [](Scene&) {});
    engine_->RegisterScene(2, "GamePlay", [](Scene& s) { BuildGameplayScene(s, GameContent{}); });
    engine_->LoadSceneNow(1);
    GameObject* keep = GameObject::Create("Catalogues");
    DontDestroyOnLoad(keep);
    animals = keep->AddComponent<CharacterManager>();
    animals->Characters = {Animal("Wolf", 300, 60, 6), Animal("Fox", 200, 40, 4)};
    levels = keep->AddComponent<LevelManager>();
  }
  void TearDown() override {
    MissionAds::observer = nullptr;
    engine_.reset();
    PreferenceStore::current = nullptr;
    store_.reset();
    RenderSettings::Reset();
  }

  // A new game for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }

  static CharacterManager::Character Animal(std::string name, float health, float speed, int attacks) {
    CharacterManager::Character c;
    c.CharacterName = name;
    c.CharacterModel.name = name == "Fox" ? "fox" : "wolf";
    c.CharacterSkills = {health, 25, 10, speed};
    c.CharacterAttack.resize(static_cast<size_t>(attacks));
    for (int a = 0; a < attacks; ++a) c.CharacterAttack[static_cast<size_t>(a)] = {{}, "Attack" + std::to_string(a), 15, 100};
    c.CharacterTextures.resize(3);
    return c;
  }

  // Stores `current` as the level being played and loads the gameplay scene, running its first frame.
  void StartMission(std::vector<LevelManager::Levels> catalogue, int current = 0) {
    levels->_Levels = std::move(catalogue);
    GlobalValues::CurrentLevel = current;
    engine_->LoadSceneNow(2);
    Step();
  }
  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) engine_->Frame(dt);
  }
  // Steps `seconds` of real time in frames of kFrame.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

  GameManager& gm() { return *GameManager::Instance; }
  static int ActiveScene() { return SceneManager::activeBuildIndex(); }

  std::vector<CreatureAI*> Opponents(Species s) {
    std::vector<CreatureAI*> out;
    for (auto* r : FindObjectsOfType<AI_Relation>())
      if (r->_Animal == s) out.push_back(r->GetComponent<CreatureAI>());
    return out;
  }
  // Kills the first live opponent of a species as an attack would (its death event does the rest).
  void Kill(Species s) {
    for (CreatureAI* ai : Opponents(s))
      if (ai->IsAlive()) {
        ai->ReceiveDamage(1e6f, nullptr);
        return;
      }
    FAIL() << "no live opponent of species " << static_cast<int>(s);
  }
  // One more opponent of a species beyond what the level spawned.
  void Spawn(Species s) {
    Instantiate(gm().SpeciesTemplate(static_cast<int>(s)), gm().MannualAISpawn[0].get());
  }
  std::string Row(int i) {
    auto* info = gm().QuestList.at(static_cast<size_t>(i))->GetComponent<QuestInfo>();
    return info->KillDescription->text;
  }
  bool Struck(int i) {
    auto* info = gm().QuestList.at(static_cast<size_t>(i))->GetComponent<QuestInfo>();
    return HasStyle(info->KillDescription->fontStyle, FontStyle::Strikethrough);
  }
  static bool Shown(const Ref<GameObject>& g) { return g && g->activeSelf(); }
  // Clicks a button of the scene by the path of names under a root object.
  static void Click(const std::string& root, const std::string& path) {
    GameObject* r = GameObject::Find(root);
    ASSERT_TRUE(r) << root;
    Transform* t = r->transform()->Find(path);
    ASSERT_TRUE(t) << root << "/" << path;
    auto* b = t->gameObject()->GetComponent<Button>();
    ASSERT_TRUE(b && b->IsInteractable()) << path;
    b->onClick.Invoke();
  }
  bool Logged(std::string_view line) const { return engine_->log.Contains(line); }
  int LoggedCount(std::string_view line) const { return engine_->log.Count(line); }
  bool LoggedContaining(std::string_view part) const {
    for (const LogLine& l : engine_->log.Lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }

  TempDir dir_{"bf-play"};
  int stores_ = 0;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PreferenceStore> store_;
  CharacterManager* animals = nullptr;
  LevelManager* levels = nullptr;
  std::vector<AdCall> ads;
};

}  // namespace bf::test
