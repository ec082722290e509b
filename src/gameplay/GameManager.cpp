#include "gameplay/GameManager.h"

#include <fmt/format.h>

#include "ads/FireBaseInit.h"
#include "core/AnimalBody.h"
#include "core/Assigner.h"
#include "core/GlobalValues.h"
#include "camera/MyCamera.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/TweenAnimation.h"
#include "platform/ui/Slider.h"
#include "gameplay/MissionAds.h"
#include "gameplay/QuestInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/Scorecounter.h"

namespace bf {
namespace {

constexpr int kGameplayScene = 2;
constexpr int kMenuScene = 1;
constexpr int kSecondModeFirstLevel = 15;

void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}

void SetText(const Ref<Text>& t, std::string s) {
  if (Text* w = t.get()) w->text = std::move(s);
}

const char* SpeciesName(LevelManager::OpponentAnimal a) { return OpponentAnimalName(a); }

// The level after `current`; a stored index at the top of the int range stays put instead of
// overflowing (it is past the catalogue either way).
int NextLevel(int current) { return SaturatingAdd(current, 1); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Look-ups guarded against the store and the content

LevelManager::Levels* GameManager::CurrentLevelRecord() {
  LevelManager* levels = LevelManager::Instance.get();
  const int index = GlobalValues::CurrentLevel;
  if (!levels) {
    ContentError("No level catalogue is loaded");
    return nullptr;
  }
  LevelManager::Levels* level = levels->LevelAt(index);
  if (!level)
    ContentError(fmt::format("No level at index {} (the catalogue has {})", index, levels->_Levels.size()));
  return level;
}

CharacterManager::Character* GameManager::PlayedCharacter() {
  CharacterManager* animals = _CharacterManager.get();
  if (!animals) animals = CharacterManager::Instance.get();
  if (!animals) {
    ContentError("No animal catalogue is loaded");
    return nullptr;
  }
  CharacterManager::Character* c = animals->CharacterAt(SpawnedCharacterIndex);
  if (!c)
    ContentError(fmt::format("No animal at index {} (the catalogue has {})", SpawnedCharacterIndex,
                             animals->Characters.size()));
  return c;
}

GameObject* GameManager::SpeciesTemplate(int species) const {
  const Ref<GameObject>* table[] = {&Buffalo, &Cheetah, &Elephant, &Gazelle, &Geraffe, &Hippo,
                                    &Hyena,   &Loin,    &Rhino,    &Tiger,   &Zebra};
  if (species < 0 || species >= LevelManager::kSpeciesCount) return nullptr;
  return table[species]->get();
}

void GameManager::ContentError(const std::string& text) {
  if (reported_.insert(text).second) Debug::LogError(text);
}

int GameManager::StoredSkinIndex() const {
  return PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterTextureIndex, SpawnedCharacterIndex));
}

const CharacterManager::CharacterTexture* GameManager::PlayedSkin() {
  CharacterManager::Character* c = PlayedCharacter();
  if (!c) return nullptr;
  const int k = StoredSkinIndex();
  if (k >= 0 && k < static_cast<int>(c->CharacterTextures.size())) return &c->CharacterTextures[static_cast<size_t>(k)];
  ContentError(fmt::format("Animal {} has no skin {} (it has {}); its first skin is worn", SpawnedCharacterIndex, k,
                           c->CharacterTextures.size()));
  return c->CharacterTextures.empty() ? nullptr : &c->CharacterTextures.front();
}

// ---------------------------------------------------------------------------------------------
// Mission start-up

void GameManager::Awake() {
  MissionAds::Request(AdCall::HideAdaptiveBanner);
  MissionAds::Request(AdCall::HideRectBanner);
  MissionAds::Request(AdCall::ShowBanner);
  Instance = this;
  _CharacterManager = CharacterManager::Instance;
  Debug::Log(std::to_string(static_cast<int>(GlobalValues::CurrentLevel)));
  GlobalValues::Sensitivity = 0.1f;
  Debug::Log(fmt::format("Senstivity is now {}", static_cast<float>(GlobalValues::Sensitivity)));
  textureIndex = PlayerPrefs::GetInt("TextureIndexNew");
}

void GameManager::Start() {
  if (FireBaseInit* analytics = FireBaseInit::instance.get()) analytics->Custom_Analytics("GamePlay Scense Is Loaded");
  // The sky, the sun and the weather are in place before the player sees the first frame.
  SetupWeatherSystem();
  i = 0;
  currentTotalKill = 0;
  wantedTotalKill = 0;
  SpawnedPlayer();
  ManipulatePlayerInfo();
  EnableSpecialAttack();
  LevelSetUp();
  SpawnQuestList();
  if (!PlayerPrefs::HasKey("anim")) {
    Show(cameraanim, true);
    Show(foxeses, true);
    PlayerPrefs::SetInt("anim", 1);
    Invoke(&GameManager::startdelay, 11.0f);
  }
}

void GameManager::startdelay() {
  Show(cameraanim, false);
  Show(foxeses, false);
}

void GameManager::SpawnedPlayer() {
  if (CharacterManager* animals = _CharacterManager.get()) {
    const int selected = animals->FirstSelectedIndex();
    if (selected >= 0) SpawnedCharacterIndex = selected;
  }
  CharacterManager::Character* c = PlayedCharacter();
  if (!c) return;
  GameObject* model = c->CharacterModel.get();
  if (!model) {
    ContentError(fmt::format("Animal {} has no model", SpawnedCharacterIndex));
    return;
  }
  if (auto* controller = model->GetComponentInChildren<AnimalController>(true)) {
    controller->animatorSpeed = c->CharacterSkills.MovementSpeed / 40.0f;
    if (Stat* health = controller->stats.Get(StatList::Health)) {
      health->constantValue = true;
      health->Reset(c->CharacterSkills.Health, c->CharacterSkills.Health);
    } else {
      ContentError(fmt::format("The model of animal {} has no health stat", SpawnedCharacterIndex));
    }
  } else {
    ContentError(fmt::format("The model of animal {} has no animal controller", SpawnedCharacterIndex));
  }

  GameObject* spawned = Instantiate(model, AnimalSpawnPoint.get());
  SpawnedCharacterModel = spawned;
  if (!spawned) return;
  // Catalogue models are inert templates (the menu shows them too); the mission's animal plays.
  if (auto* controller = spawned->GetComponent<AnimalController>()) controller->SetEnabled(true);

  if (const auto* skin = PlayedSkin()) {
    auto* body = spawned->GetComponentInChildren<AnimalBody>(true);
    if (SkinnedMeshRenderer* mesh = body ? body->AnimalBodyMesh.get() : nullptr)
      mesh->material()->mainTexture = skin->AnimalTexture.value;
  }
  if (Minimap* minimap = Minimap::Instance.get()) minimap->SetTarget(spawned->transform());
  if (auto* camera = FindObjectOfType<MyCamera>()) {
    camera->Rotation.targetObject = spawned->transform();
    camera->Rotation.Arrange = true;
  }

  assigner = FindObjectOfType<Assigner>();
  if (Assigner* cub = assigner.get()) {
    CharacterManager::Character* first = _CharacterManager ? _CharacterManager->CharacterAt(0) : nullptr;
    auto* body = cub->GetComponent<AnimalBody>();
    SkinnedMeshRenderer* mesh = body ? body->AnimalBodyMesh.get() : nullptr;
    if (first && mesh) {
      if (textureIndex >= 0 && textureIndex < static_cast<int>(first->CharacterTextures.size()))
        mesh->material()->mainTexture = first->CharacterTextures[static_cast<size_t>(textureIndex)].AnimalTexture.value;
      else
        ContentError(fmt::format("Animal 0 has no skin {} for the cub (it has {})", textureIndex,
                                 first->CharacterTextures.size()));
    }
  }
}

void GameManager::ManipulatePlayerInfo() {
  CharacterManager::Character* c = PlayedCharacter();
  if (!c) return;
  if (Image* portrait = PlayerImage.get())
    if (const auto* skin = PlayedSkin()) portrait->sprite = skin->AnimalSprite.value;
  SetText(PlayerName, GlobalValues::PlayerName.get());
  SetText(SliderTextPlayerHealth, fmt::format("{} HP", c->CharacterSkills.Health));
  const int required = GlobalValues::RequiredXP;
  if (Slider* xp = SliderPlayerXP.get()) {
    xp->SetMaxValue(static_cast<float>(required));
    xp->SetValueWithoutNotify(c->CurrentCharacterXP);
  }
  SetText(SliderTextPlayerXP, fmt::format("{}/{} XP", c->CurrentCharacterXP, required));
  SetText(PlayerLevel, fmt::format("Level# {}", PlayerPrefs::GetInt(IndexedKey(GlobalValues::_PlayerLevel,
                                                                                 SpawnedCharacterIndex))));
}

void GameManager::EnableSpecialAttack() {
  CharacterManager::Character* c = PlayedCharacter();
  if (!c) return;
  const int attacks = static_cast<int>(c->CharacterAttack.size());
  for (int a = 0; a < attacks; ++a) {
    if (a >= static_cast<int>(AttackButton.size())) {
      ContentError(fmt::format("Animal {} has {} attacks but the screen has {} attack buttons", SpawnedCharacterIndex,
                               attacks, AttackButton.size()));
      break;
    }
    const bool owned =
        PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterSpecialAttack, SpawnedCharacterIndex, a)) != 0;
    Show(AttackButton[static_cast<size_t>(a)], owned);
  }
}

void GameManager::LevelSetUp() {
  LevelManager::Levels* level = CurrentLevelRecord();
  // Past the last level there is nothing to set up: the set-up never reads outside the catalogue.
  if (!level) return;
  outcomeStarted_ = false;
  OnMissionObjectivePanel();
  currentTotalKill = 0;
  wantedTotalKill = 0;
  for (auto& o : level->Opponents) o.CurrentKill = 0;

  for (const auto& o : level->Opponents) {
    wantedTotalKill += o.NoOfKills;
    const int species = static_cast<int>(o.Animal);
    GameObject* prefab = SpeciesTemplate(species);
    if (!prefab) {
      ContentError(fmt::format("No opponent template for species {}", species));
      continue;
    }
    const int points = static_cast<int>(MannualAISpawn.size());
    if (points == 0) {
      ContentError("The scene has no opponent spawn points");
      continue;
    }
    for (int n = 0; n < wantedTotalKill; ++n) {
      // The last spawn point is never drawn; with one point every opponent stands on it.
      const int r = Random::Range(0, points - 1);
      Transform* at = MannualAISpawn[static_cast<size_t>(r)].get();
      if (!at) {
        ContentError(fmt::format("Opponent spawn point {} is missing", r));
        continue;
      }
      Instantiate(prefab, at);
    }
  }

  switch (level->LevelType) {
    case LevelManager::LevelType::TimeAttack:
      isTimeLevel = true;
      timeLeft = level->LevelTime;
      Show(TimePanel, true);
      SetText(TimeText, fmt::format("{:.2f} sec", timeLeft));
      break;
    case LevelManager::LevelType::DrinkWater:
    case LevelManager::LevelType::EatMeal:
    case LevelManager::LevelType::PickAndDropItem:
    case LevelManager::LevelType::OpenAttack:
      isTimeLevel = false;
      Show(TimePanel, false);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Objectives

void GameManager::OnMissionObjectivePanel() {
  Show(MissionObjectivePanel, true);
  if (LevelManager::Levels* level = CurrentLevelRecord()) SetText(MissionObjectiveText, level->Detail);
  Time::SetTimeScale(0);
}

void GameManager::ClearQuestList() {
  for (auto& row : QuestList)
    if (GameObject* g = row.get()) Destroy(g);
  QuestList = {};
}

void GameManager::SpawnQuestList() {
  ClearQuestList();
  LevelManager::Levels* level = CurrentLevelRecord();
  GameObject* prefab = QuestInfoPrefab.get();
  if (!level || !prefab) return;
  // The minimap shows the species being hunted (a creature's herd group is its species number).
  Minimap* minimap = Minimap::Instance.get();
  if (minimap) minimap->shownGroups.clear();
  for (const auto& o : level->Opponents) {
    if (minimap) minimap->shownGroups.push_back(static_cast<int>(o.Animal));
    GameObject* row = Instantiate(prefab, QuestContent.get());
    row->SetActive(true);
    QuestList.push_back(row);
    auto* info = row->GetComponent<QuestInfo>();
    if (!info) continue;
    if (Image* icon = info->AnimalImage.get())
      if (const auto* sprite = LevelManager::Instance->SpeciesIcon(o.Animal); sprite && *sprite) icon->sprite = *sprite;
    SetText(info->KillDescription, fmt::format("Kill {} {}", o.NoOfKills, SpeciesName(o.Animal)));
  }
}

void GameManager::UpdateQuestPanel(int index) {
  LevelManager::Levels* level = CurrentLevelRecord();
  if (!level || index < 0 || index >= static_cast<int>(level->Opponents.size()) ||
      index >= static_cast<int>(QuestList.size()))
    return;
  const auto& o = level->Opponents[static_cast<size_t>(index)];
  GameObject* row = QuestList[static_cast<size_t>(index)].get();
  auto* info = row ? row->GetComponent<QuestInfo>() : nullptr;
  Text* text = info ? info->KillDescription.get() : nullptr;
  if (!text) return;
  text->text = fmt::format("Kill {} {}", o.NoOfKills - o.CurrentKill, SpeciesName(o.Animal));
  if (o.CurrentKill == o.NoOfKills) text->fontStyle |= FontStyle::Strikethrough;
}

void GameManager::OpenQuestPanel() {
  const int n = QuestCounter;
  QuestCounter = n + 1;
  const bool open = n % 2 == 0;
  if (GameObject* panel = QuestPanel.get())
    for (auto* tween : panel->GetComponents<TweenAnimation>()) tween->Play("Open", open);
  Show(OpenImage, !open);
  Show(CloseImage, open);
}

// ---------------------------------------------------------------------------------------------
// Clock, outcome and rewards

GameObject* GameManager::ScreenInFront() const {
  for (const Ref<GameObject>* screen :
       {&LaodingGame, &CanvasGameCompleted, &CanvasGameFailed, &PauseCanvas, &MissionObjectivePanel})
    if (GameObject* g = screen->get(); g && g->activeInHierarchy()) return g;
  return nullptr;
}

bool GameManager::Paused() const {
  const GameObject* pause = PauseCanvas.get();
  return pause && pause->activeInHierarchy();
}

void GameManager::Update() {
  // A stopped clock (the objective panel) also holds the frame in which it was stopped. The world
  // goes on at a tenth of its speed behind the pause screen, but the player's clock does not: a
  // pause costs no mission time.
  if (!isTimeLevel || isFinished || Time::timeScale() == 0 || Paused()) return;
  timeLeft -= Time::deltaTime();
  SetText(TimeText, fmt::format("{:.2f} sec", timeLeft));
  if (timeLeft < 0) {
    timeLeft = 0;
    OnGameOver(0, "Time ran out");
  }
}

void GameManager::OnGameOver(float wait) {
  OnGameOver(wait, "");
}

void GameManager::OnGameOver(float wait, const std::string& reason) {
  // One outcome per level: a death after the win (or a second run-out) does not start another.
  if (outcomeStarted_) return;
  outcomeStarted_ = true;
  failureReason = reason;
  StartCoroutine(GameOver(wait));
}

Routine GameManager::GameOver(float wait) {
  if (wait > 0) co_await WaitForSeconds(wait);
  isFinished = true;
  MissionAds::MissionOver();
  MissionAds::Request(AdCall::ShowRectangle);
  Show(PauseCanvas, false);  // a loss while paused: the failure screen takes over from the pause screen
  SetText(FailureReasonText, failureReason);
  Show(CanvasGameFailed, true);
  Time::SetTimeScale(0.1f);
}

void GameManager::OnGameCompleted(float wait) {
  // A kill after the winning one (within the delay) must not pay the prize a second time.
  if (outcomeStarted_) return;
  outcomeStarted_ = true;
  StartCoroutine(GameComplete(wait));
}

Routine GameManager::GameComplete(float wait) {
  Show(MainCanvas, false);
  Show(MobileCanvas, false);
  if (wait > 0) co_await WaitForSeconds(wait);
  isFinished = true;
  Invoke(&GameManager::completedelay, 5.0f);
  Debug::LogError("Game/Mission Completed");
  fox = GameObject::FindWithTag("Player");
  Debug::Log("fox");
  Transform* player = fox ? fox->transform() : nullptr;
  if (!player) co_return;
  Transform* pose = player->GetChild(3);
  Transform* poseBody = pose ? pose->GetChild(0) : nullptr;
  auto* mesh = poseBody ? poseBody->gameObject()->GetComponent<SkinnedMeshRenderer>() : nullptr;
  if (const auto* skin = PlayedSkin(); mesh && skin) mesh->material()->mainTexture = skin->AnimalTexture.value;
  if (!pose || !player->GetChild(2) || !player->GetChild(4)) {
    ContentError("The player's animal has no victory pose (children 2, 3 and 4)");
    co_return;
  }
  player->GetChild(2)->gameObject()->SetActive(false);
  player->GetChild(3)->gameObject()->SetActive(true);
  player->GetChild(4)->gameObject()->SetActive(true);
}

void GameManager::completedelay() {
  if (Paused()) {
    // Won while paused (an attack already under way): nothing would undo the pause's time scale.
    Show(PauseCanvas, false);
    Time::SetTimeScale(1);
  }
  // The prize, the level-up and the unlocks are saved as one: a cut between them would pay the
  // level again on the replay, or leave the next level locked.
  PreferenceStore::Batch save;
  Show(CanvasGameCompleted, true);
  MissionAds::MissionOver();
  MissionAds::Request(AdCall::ShowRectangle);
  PlayerPrefs::SetInt("Complete", 1);
  LevelManager::Levels* level = CurrentLevelRecord();
  if (level) {
    SetText(DiamondText, std::to_string(level->Diamonds));
    if (Scorecounter* counter = Scorecounter::instance.get()) counter->AddValue();
    GlobalValues::Coins += level->Prize;
    GlobalValues::Diamonds += level->Diamonds;
    LevelSystem();
  }
  ManipulatePlayerInfo();
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, kSecondModeFirstLevel), 1);
  const int next = NextLevel(GlobalValues::CurrentLevel);
  GlobalValues::CurrentLevel = next;
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, next), 1);
}

void GameManager::LevelSystem() {
  CharacterManager::Character* c = PlayedCharacter();
  LevelManager::Levels* level = CurrentLevelRecord();
  if (!c || !level) return;
  c->CurrentCharacterXP += static_cast<float>(level->XP);
  const int required = GlobalValues::RequiredXP;
  if (c->CurrentCharacterXP >= static_cast<float>(required)) {
    c->CurrentCharacterXP -= static_cast<float>(required);
    const std::string levelKey = IndexedKey(GlobalValues::_PlayerLevel, SpawnedCharacterIndex);
    PlayerPrefs::SetInt(levelKey, SaturatingAdd(PlayerPrefs::GetInt(levelKey), 1));
    GlobalValues::RequiredXP = SaturatingAdd(required, 260);
  }
  // Experience short of a new level is kept too, or the next start would forget it.
  PlayerPrefs::SetFloat(IndexedKey(GlobalValues::_CurrentCharacterXp, SpawnedCharacterIndex), c->CurrentCharacterXP);
}

void GameManager::RewardLevel() {
  PreferenceStore::Batch save;  // the current level and its unlock together
  const int next = NextLevel(GlobalValues::CurrentLevel);
  GlobalValues::CurrentLevel = next;
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, next), 1);
  Show(CanvasGameFailed, false);
  if (!PrepareLevelStart(next)) {
    // Skipped past the last level: every level is done, so the way on is the menu.
    GoHome();
    return;
  }
  // The skipped-to level starts in a fresh gameplay scene, as every other start does: a live
  // animal, only its own opponents, its own sky, weather and map, and a clock that runs. Set up in
  // this scene it would keep the dead animal, the failed level's opponents and a stopped clock.
  outcomeStarted_ = true;
  Time::SetTimeScale(1);
  Show(LaodingGame, true);
  SceneManager::LoadSceneAsync(kGameplayScene);
}

bool GameManager::PrepareLevelStart(int level) {
  LevelManager* levels = LevelManager::Instance.get();
  if (!levels || !levels->LevelAt(level)) return false;
  levels->StartLevel(level);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Navigation

void GameManager::OnContinue() {
  Show(gameplaymusic, true);
  Show(MissionObjectivePanel, false);
  Time::SetTimeScale(1);
}

void GameManager::OnPause() {
  MissionAds::Request(AdCall::ShowInterstitial);
  MissionAds::Request(AdCall::ShowRectangle);
  Time::SetTimeScale(0.1f);
}

void GameManager::OnResume() {
  MissionAds::Request(AdCall::HideRectBanner);
  Time::SetTimeScale(1);
}

void GameManager::OnRestart() {
  Time::SetTimeScale(1);
  Show(CanvasGameFailed, false);
  Show(LaodingGame, true);
  MissionAds::Request(AdCall::ShowInterstitial);
  Invoke(&GameManager::rewaterwait, 4.5f);
}

void GameManager::rewaterwait() {
  MissionAds::Request(AdCall::HideRectBanner);
  // The same level again, under its own sky and weather whatever the store held.
  PrepareLevelStart(GlobalValues::CurrentLevel);
  SceneManager::LoadSceneAsync(kGameplayScene);
}

void GameManager::OnNext() {
  LevelManager* levels = LevelManager::Instance.get();
  if (!levels || !levels->LevelAt(GlobalValues::CurrentLevel)) {
    // The last level is behind the player: there is no next mission, so the button leads home.
    Show(CanvasGameCompleted, false);
    GoHome();
    return;
  }
  Time::SetTimeScale(1);
  Show(CanvasGameCompleted, false);
  Show(LaodingGame, true);
  MissionAds::Request(AdCall::ShowInterstitial);
  Invoke(&GameManager::nextwait, 4.5f);
}

void GameManager::nextwait() {
  MissionAds::Request(AdCall::HideRectBanner);
  LevelSetUp();
  SpawnQuestList();
  Show(CanvasGameCompleted, false);
  const int current = GlobalValues::CurrentLevel;
  Debug::LogError(std::to_string(current));
  LevelManager* levels = LevelManager::Instance.get();
  // Every level of the catalogue, of either mode, is played in a fresh gameplay scene, started as
  // the level selection starts it (the next level's time of day and weather, not this one's).
  if (levels && levels->LevelAt(current) && PrepareLevelStart(current))
    SceneManager::LoadSceneAsync(kGameplayScene);
  else
    GoHome();
}

void GameManager::OnHome() { GoHome(); }

void GameManager::GoHome() {
  // On the way out no death or run-out of the clock starts an outcome: its time scale of 0.1
  // would stretch the 6 s way home to a minute behind the loading overlay.
  outcomeStarted_ = true;
  Time::SetTimeScale(1);
  Show(LaodingGame, true);
  StartCoroutine(waitHome());
}

Routine GameManager::waitHome() {
  co_await WaitForSeconds(4);
  MissionAds::Request(AdCall::HideBanner);
  MissionAds::Request(AdCall::HideRectBanner);
  co_await WaitForSeconds(2);
  SceneManager::LoadSceneAsync(kMenuScene);
}

// ---------------------------------------------------------------------------------------------
// Weather and time of day

void GameManager::SetupWeatherSystem() {
  const int t = GlobalValues::Time;
  currentTime = t;
  if (t == 0 || t == 1) {
    if (t < static_cast<int>(Setting.size())) {
      const TimeSetting& e = Setting[static_cast<size_t>(t)];
      if (e._SkyBox) RenderSettings::Get().skybox = e._SkyBox.value;
      if (GameObject* sun = DirectionLight.get()) {
        sun->transform()->SetEulerAngles({e.DLAngleX, e.DLAngleY, e.DLAngleZ});
        if (auto* light = sun->GetComponent<Light>()) light->color = e.DLColor;
      }
    } else {
      ContentError(fmt::format("No lighting for time of day {} (the scene has {})", t, Setting.size()));
    }
  }
  switch (static_cast<int>(GlobalValues::Weather)) {
    case 0:
    case 1:
      Show(Rain, false);
      Show(Snow, false);
      break;
    case 2:
    case 3:
      Show(Rain, true);
      Show(Snow, false);
      break;
    case 4:
    case 5:
      Show(Rain, false);
      Show(Snow, true);
      break;
    default:
      break;
  }
}

void GameManager::AttackCounter(GameObject* button) {
  RefButton = button;
  if (!button) return;
  if (auto* b = button->GetComponent<Button>()) b->interactable = false;
  if (auto* img = button->GetComponent<Image>()) img->fillAmount = 0;
  abc = true;
}

}  // namespace bf
