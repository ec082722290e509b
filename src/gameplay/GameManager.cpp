/*
 * Builds a playable mission from the stored choices, the animal and level catalogues and the
 * scene's references. Awake publishes the instance and reads the store; Start then runs the set-up
 * steps in a fixed order, with the lighting first and the animal next. The later steps read
 * SpawnedCharacterIndex, which spawning the animal may change. Gaps in the catalogues or the scene
 * are mostly logged through ContentError, and the step concerned is skipped or cut short so that
 * the rest of the start still runs.
 */
#include "gameplay/GameManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "ads/FireBaseInit.h"
#include "core/AnimalBody.h"
#include "core/Assigner.h"
#include "core/GlobalValues.h"
#include "camera/MyCamera.h"
#include "platform/packages/Minimap.h"
#include "gameplay/MissionAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {

void GameManager::Show(const Ref<GameObject>& g, bool on) {
  // An empty reference is skipped, so the set-up steps can call this without testing whether the
  // scene has the object.
  if (GameObject* o = g.get()) o->SetActive(on);
}

void GameManager::SetText(const Ref<Text>& t, std::string s) {
  if (Text* w = t.get()) w->text = std::move(s);
}

// ---------------------------------------------------------------------------------------------
// Look-ups guarded against the store and the content

const LevelManager::Levels* GameManager::CurrentLevelRecord() {
  // The pointer leads into this manager's own mission, so it must not be kept once mission is
  // replaced. When the level is not known, the messages below tell an index outside the catalogue
  // from a catalogue that is not loaded.
  if (mission.known) return &mission.level;
  if (LevelManager* levels = LevelManager::Instance.get())
    ContentError(fmt::format("No level at index {} (the catalogue has {})", mission.index, levels->_Levels.size()));
  else
    ContentError("No level catalogue is loaded");
  return nullptr;
}

CharacterManager::Character* GameManager::PlayedCharacter() {
  CharacterManager* animals = _CharacterManager.get();
  // Covers a catalogue that was not yet published when Awake took its reference.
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
  // The order of this table is the numbering of the species, from Buffalo at 0 to Zebra at 10, so
  // moving an entry would spawn the wrong animal. A slot the scene left empty gives null, just as
  // a number out of range does.
  const Ref<GameObject>* table[] = {&Buffalo, &Cheetah, &Elephant, &Gazelle, &Geraffe, &Hippo,
                                    &Hyena,   &Loin,    &Rhino,    &Tiger,   &Zebra};
  if (species < 0 || species >= LevelManager::kSpeciesCount) return nullptr;
  return table[species]->get();
}

void GameManager::ContentError(const std::string& text) {
  // insert tells whether the text is new, so a fault met by several callers is logged once. The
  // whole text is the key: the same fault with another index gets its own entry.
  if (reported_.insert(text).second) Debug::LogError(text);
}

int GameManager::StoredSkinIndex() const {
  return PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterTextureIndex, SpawnedCharacterIndex));
}

const CharacterManager::CharacterTexture* GameManager::PlayedSkin() {
  CharacterManager::Character* c = PlayedCharacter();
  if (!c) return nullptr;
  const int k = StoredSkinIndex();
  // The index comes from the store and may not fit the catalogue, so both ends are checked.
  // Callers get null only when there is no played animal or it has no skins at all.
  if (k >= 0 && k < static_cast<int>(c->CharacterTextures.size())) return &c->CharacterTextures[static_cast<size_t>(k)];
  ContentError(fmt::format("Animal {} has no skin {} (it has {}); its first skin is worn", SpawnedCharacterIndex, k,
                           c->CharacterTextures.size()));
  return c->CharacterTextures.empty() ? nullptr : &c->CharacterTextures.front();
}

namespace {

// The first level's prey stands where a new player finds it: a little past a grazer's sight
// (gazelles see 20 m), straight ahead of the animal, the next ones a few metres to the sides.
// The random draw of a spawn point is still made, so the other levels' draws are unchanged.
void PlaceFirstHunt(Transform* opponent, const Transform* start, int n) {
  if (!start) return;
  constexpr float kAhead = 22.0f, kApart = 3.5f;
  const Vector3 forward = start->forward(), right = start->right();
  // The sides alternate and the distance grows with every pair: n = 0 stands straight ahead, 1 and
  // 2 at 3.5 m to the right and left, 3 and 4 at 7 m.
  const float side = n == 0 ? 0.0f : ((n % 2) ? 1.0f : -1.0f) * kApart * static_cast<float>((n + 1) / 2);
  Vector3 p = start->position() + Vector3(forward.x, 0, forward.z) * kAhead + Vector3(right.x, 0, right.z) * side;
  // Where no terrain height is found, the prey keeps the height of the animal's start point.
  if (float ground = 0; Physics::TerrainHeight(p.x, p.z, ground)) p.y = ground;
  opponent->SetPosition(p);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Mission start-up (the player panel and the objectives are shown by GameManagerHud.cpp)

void GameManager::Awake() {
  MissionAds::Request(AdCall::HideAdaptiveBanner);
  MissionAds::Request(AdCall::HideRectBanner);
  MissionAds::Request(AdCall::ShowBanner);
  Instance = this;
  _CharacterManager = CharacterManager::Instance;
  Debug::Log(std::to_string(mission.index));
  {
    // The mission start's writes are saved as one.
    PreferenceStore::Batch save;
    GlobalValues::Sensitivity = 0.1f;
    // Must be read before the next line writes the key. The answer is kept in introDue_ because
    // Start could no longer get it from the store.
    introDue_ = !PlayerPrefs::HasKey("anim");
    if (introDue_) PlayerPrefs::SetInt("anim", 1);
  }
  Debug::Log(fmt::format("Senstivity is now {}", static_cast<float>(GlobalValues::Sensitivity)));
  // The cub's skin, applied in SpawnedPlayer. The played animal's skin is stored under a key of
  // its own, read by StoredSkinIndex.
  textureIndex = PlayerPrefs::GetInt("TextureIndexNew");
}

void GameManager::Start() {
  if (FireBaseInit* analytics = FireBaseInit::instance.get()) analytics->Custom_Analytics("GamePlay Scense Is Loaded");
  // The sky, the sun and the weather are in place before the player sees the first frame.
  SetupWeatherSystem();
  i = 0;
  // Has to come before the player panel and the attack buttons, which look up their animal by the
  // index chosen here.
  SpawnedPlayer();
  ManipulatePlayerInfo();
  EnableSpecialAttack();
  LevelSetUp();
  SpawnQuestList();
  if (introDue_) {
    Show(cameraanim, true);
    Show(foxeses, true);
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
    // With nothing selected the index is negative, and SpawnedCharacterIndex keeps the value it
    // had.
    if (selected >= 0) SpawnedCharacterIndex = selected;
  }
  CharacterManager::Character* c = PlayedCharacter();
  if (!c) return;
  GameObject* model = c->CharacterModel.get();
  if (!model) {
    ContentError(fmt::format("Animal {} has no model", SpawnedCharacterIndex));
    return;
  }
  // The catalogue's own model is set up here, ahead of the Instantiate below, so the settings stay
  // on the template. Each one is assigned outright from the record instead of being scaled from
  // its old value, so a later mission does not add to an earlier one.
  if (auto* controller = model->GetComponentInChildren<AnimalController>(true)) {
    // A movement speed of 40 plays the animations at normal pace; 50 gives 1.25.
    controller->animatorSpeed = c->CharacterSkills.MovementSpeed / 40.0f;
    // The bought attributes count in the hunt: the bite's damage and the defence against each hit.
    controller->bite.damage = std::max(10.0f, c->CharacterSkills.Damage);
    controller->defence = std::max(0.0f, c->CharacterSkills.Defence);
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
  // Raised once per spawn, after the skin is on. Listeners have to be registered before Start runs
  // to receive the animal.
  onAnimalSpawned.Invoke(spawned->transform());
  if (auto* camera = FindObjectOfType<MyCamera>()) {
    camera->Rotation.targetObject = spawned->transform();
    camera->Rotation.Arrange = true;
  }

  assigner = FindObjectOfType<Assigner>();
  if (Assigner* cub = assigner.get()) {
    // The cub wears a skin of animal 0, whichever animal is played, and textureIndex picks it. An
    // index outside the list is logged and leaves the cub's material as it is.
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

void GameManager::EnableSpecialAttack() {
  CharacterManager::Character* c = PlayedCharacter();
  if (!c) return;
  const int attacks = static_cast<int>(c->CharacterAttack.size());
  // Attacks and buttons are paired by position, and ownership is stored per animal and attack.
  // Buttons beyond the animal's last attack keep the state they had.
  for (int a = 0; a < attacks; ++a) {
    if (a >= static_cast<int>(AttackButton.size())) {
      ContentError(fmt::format("Animal {} has {} attacks but the screen has {} attack buttons", SpawnedCharacterIndex,
                               attacks, AttackButton.size()));
      // The buttons have run out, so the remaining attacks would fail the same test.
      break;
    }
    const bool owned =
        PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterSpecialAttack, SpawnedCharacterIndex, a)) != 0;
    Show(AttackButton[static_cast<size_t>(a)], owned);
  }
}

void GameManager::LevelSetUp() {
  const LevelManager::Levels* level = CurrentLevelRecord();
  // Past the last level there is nothing to set up: the set-up never reads outside the catalogue.
  if (!level) return;
  OnMissionObjectivePanel();
  mission.ResetKills();

  // Each objective spawns the running total of the kills asked up to and including it (as
  // Mission::OpponentsSpawned counts them).
  int spawnCount = 0;
  for (const auto& o : level->Opponents) {
    // Objectives of 2, 3 and 1 kills spawn 2, 5 and 6 animals, 13 in all. The sum grows before the
    // checks below, so an objective that is skipped still counts toward the later ones.
    spawnCount += o.NoOfKills;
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
    for (int n = 0; n < spawnCount; ++n) {
      // The last spawn point is never drawn; with one point every opponent stands on it.
      const int r = Random::Range(0, points - 1);
      Transform* at = MannualAISpawn[static_cast<size_t>(r)].get();
      if (!at) {
        ContentError(fmt::format("Opponent spawn point {} is missing", r));
        continue;
      }
      GameObject* opponent = Instantiate(prefab, at);
      if (mission.index == 0 && opponent) PlaceFirstHunt(opponent->transform(), AnimalSpawnPoint.get(), n);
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
    // Any other type leaves isTimeLevel and the time panel as they were.
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Weather and time of day

void GameManager::SetupWeatherSystem() {
  const int t = GlobalValues::Time;
  currentTime = t;
  // The time of day is also the index into Setting. Any value but 0 or 1 leaves the scene's
  // lighting alone without a log entry; 0 or 1 with no matching entry is reported.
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
  // The values go in pairs, so 2 and 3 both show the rain, with no difference in strength made
  // here. Each case sets both objects, so nothing stays on from the scene's earlier state; an
  // unknown value changes neither.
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
  // RefButton holds one button at a time, the latest one passed in. Null clears it and leaves abc
  // unchanged.
  RefButton = button;
  if (!button) return;
  if (auto* b = button->GetComponent<Button>()) b->interactable = false;
  if (auto* img = button->GetComponent<Image>()) img->fillAmount = 0;
  abc = true;
}

}  // namespace bf
