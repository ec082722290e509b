/*
 * Assembles the mission's scene in one straight pass and hangs its pieces on a single GameManager.
 * The mission and its look come first, since sky, weather, terrain and props are chosen from that
 * look; spawn points, opponent templates, cameras and the display follow. Parts that need the
 * player's animal, which is not there yet, subscribe to the manager's onAnimalSpawned.
 * OpponentTemplate makes one reusable opponent per species with its health bar, meat and event
 * listeners attached, and a later build of the scene finds it again by name.
 */
#include "content/GameplayScene.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "camera/MyCamera.h"
#include "content/Game.h"
#include "content/MissionHud.h"
#include "content/MissionWorld.h"
#include "content/art/AnimalArt.h"
#include "content/art/AnimalTemplates.h"
#include "content/art/Canvas.h"
#include "content/art/CatalogueArt.h"
#include "content/art/MeshBuilder.h"
#include "core/AnimalBody.h"
#include "core/Assigner.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "gameplay/AI_Relation.h"
#include "gameplay/AiHealthSystem.h"
#include "gameplay/Carcass.h"
#include "gameplay/CubFollow.h"
#include "gameplay/GameManager.h"
#include "platform/ui/Slider.h"
#include "gameplay/InitSpcialAttack.h"
#include "gameplay/IntroFlyover.h"
#include "gameplay/MeatPiece.h"
#include "gameplay/PlayerDeath.h"
#include "gameplay/HitMarks.h"
#include "gameplay/SpecialAttackEffect.h"
#include "levels/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "shell/SaveNotice.h"

namespace bf {
namespace {

// The template store of the engine keeps every template for the run; each is built once.
GameObject* FindTemplate(const std::string& name) {
  for (GameObject* g : Engine::Get().templates().GetRootGameObjects())
    if (g->name() == name) return g;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Templates

// The art library's opponent with the mission's parts: its species relation (death wired to the
// kill count), the health bar's value, and the meat left at the carcass.
GameObject* OpponentTemplate(int species) {
  const art::Species s = *art::OpponentSpecies(species);  // the caller's loop stays in 0..10
  const std::string name = fmt::format("GameplayArt/Opponent/{}", art::ModelName(s));
  if (GameObject* t = FindTemplate(name)) return t;
  GameObject* t = art::BuildOpponentTemplate(s);
  // FindTemplate looks for this exact name, so without the rename every build of the scene would
  // add another copy of the template.
  t->SetName(name);
  t->SetTag("Opponent");
  auto* ai = t->GetComponent<CreatureAI>();
  // Corner first, then size: a square centred on the world's origin with sides of twice kPlayArea.
  ai->walkArea = {-kPlayArea, -kPlayArea, 2 * kPlayArea, 2 * kPlayArea};
  auto* relation = t->AddComponent<AI_Relation>();
  // The cast works because species numbers and OpponentAnimal values follow one order; the same
  // number also picks the template's slot in the manager.
  relation->_Animal = static_cast<LevelManager::OpponentAnimal>(species);
  t->AddComponent<BlobShadow>()->radius = art::BodyRadius(s) * 1.2f;
  t->AddComponent<Carcass>();

  // The bar drawn over the back is the art's world health bar; the slider holds its value.
  GameObject* bar = GameObject::CreateUI("HealthBar", t->transform());
  auto* slider = bar->AddComponent<Slider>();
  slider->interactable = false;
  bar->AddComponent<AiHealthSystem>()->HealthBAr = slider;

  GameObject* meat = GameObject::Create("Meat", t->transform());
  // Lies 0.6 beyond the body's radius, clear of the carcass. A body of radius 0.5 puts the meat at
  // x = 1.1, and its trigger of 0.8 then reaches in to 0.3, past the body's edge.
  meat->transform()->SetLocalPosition({art::BodyRadius(s) + 0.6f, 0.25f, 0});
  meat->AddComponent<MeshFilter>()->sharedMesh = Primitives::Sphere(0.25f, 10);
  meat->AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit, Color(0.7f, 0.12f, 0.12f));
  auto* trigger = meat->AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = 0.8f;
  meat->AddComponent<MeatPiece>();
  // Hidden until the death listener below switches it on; an active piece would lie beside a
  // living animal.
  meat->SetActive(false);

  // Each hit it takes shows its mark and damage number on the display.
  ai->OnDamaged.AddPersistentListener([a = Ref<CreatureAI>(ai)](float amount) {
    if (HitMarks* marks = HitMarks::Instance.get())
      if (CreatureAI* c = a.get()) marks->Show(c->transform()->position(), amount);
  });
  // The listeners hold Refs and test them, so an object destroyed before the event is skipped
  // instead of being reached through a dead pointer.
  ai->OnDeath.AddPersistentListener([r = Ref<AI_Relation>(relation)] {
    if (AI_Relation* rel = r.get()) rel->OnDeathEvent();
  });
  ai->OnDeath.AddPersistentListener([m = Ref<GameObject>(meat)] {
    if (GameObject* g = m.get()) g->SetActive(true);
  });
  return t;
}

}  // namespace

// Neither parameter is read: the data comes from the CharacterManager and LevelManager instances,
// and each is tested before its art is resolved.
void BuildGameplayScene(Scene&, const GameContent&) {
  CharacterManager* animals = CharacterManager::Instance.get();
  // Catalogues made outside the splash and the menu (tools, tests) are resolved here; resolved
  // entries are left as they are.
  if (animals) ResolveCatalogueArt(*animals);
  if (LevelManager* levels = LevelManager::Instance.get()) ResolveLevelArt(*levels);
  Mission mission = Mission::FromStore(LevelManager::Instance.get());
  // An unknown mission passes null, which asks for a look without a level. This must stay above
  // the std::move below, after which the local mission can no longer be relied on.
  const MissionLook look = LookOf(mission.known ? &mission.level : nullptr);

  // Reset goes first: run later, it would wipe the ambient light and fog set on the next line and
  // the skybox chosen further down.
  RenderSettings::Reset();
  ApplyAmbientAndFog(look);

  GameObject* managerObject = GameObject::Create("GameManager");
  auto* gm = managerObject->AddComponent<GameManager>();
  gm->mission = std::move(mission);
  gm->Setting.resize(2);
  // Slot 0 is day and slot 1 night. The angles 50, -35, 0 are repeated for the sun below and the
  // skybox is taken from slot 0, so the scene opens in daylight with a matching sun; change them
  // together.
  gm->Setting[0] = {GameManager::Times::Day, {"DaySky", SkyMaterial(false, look.weather)}, 50, -35, 0,
                    SunColour(false, look.weather)};
  gm->Setting[1] = {GameManager::Times::Night, {"NightSky", SkyMaterial(true, look.weather)}, 35, 150, 0,
                    SunColour(true, look.weather)};
  RenderSettings::Get().skybox = gm->Setting[0]._SkyBox.value;

  GameObject* sun = GameObject::Create("DirectionLight");
  sun->AddComponent<Light>();
  sun->transform()->SetEulerAngles({50, -35, 0});
  gm->DirectionLight = sun;
  BuildWeatherEffects(*gm, look);

  BuildTerrain(look.snow);
  BuildScenery(look.snow);
  BuildMissionProps(look);

  GameObject* spawn = GameObject::Create("AnimalSpawnPoint");
  spawn->transform()->SetPosition({0, GroundAt(0, 0), 0});
  gm->AnimalSpawnPoint = spawn->transform();
  // Nine steps of 40 degrees close the circle, while the distance cycles through 16, 23 and 30 so
  // that neighbours stand at different ranges. For k = 4 the angle is 160 degrees and the distance
  // 16 + 7 * 1 = 23, which gives x = 7.9 and z = -21.6.
  for (int k = 0; k < 9; ++k) {
    const float angle = k * 40.0f * Mathf::Deg2Rad, dist = 16.0f + 7.0f * (k % 3);
    const float x = std::sin(angle) * dist, z = std::cos(angle) * dist;
    GameObject* point = GameObject::Create(fmt::format("AISpawn{}", k));
    point->transform()->SetPosition({x, GroundAt(x, z), z});
    gm->MannualAISpawn.push_back(point->transform());
  }

  // Entry s receives the template of species s, so this order has to match
  // LevelManager::OpponentAnimal and the list needs kSpeciesCount entries; two swapped names would
  // spawn the wrong animals.
  Ref<GameObject>* templates[] = {&gm->Buffalo, &gm->Cheetah, &gm->Elephant, &gm->Gazelle, &gm->Geraffe, &gm->Hippo,
                                  &gm->Hyena,   &gm->Loin,    &gm->Rhino,    &gm->Tiger,   &gm->Zebra};
  for (int s = 0; s < LevelManager::kSpeciesCount; ++s) *templates[s] = OpponentTemplate(s);

  // The companion cub near the spawn point, and the intro's camera and foxes.
  GameObject* cub = art::BuildAnimalModel(art::Species::WolfCub, 0);
  cub->SetName("Cub");
  cub->transform()->SetPosition({-2.5f, GroundAt(-2.5f, 1.5f), 1.5f});
  cub->transform()->SetEulerAngles({0, 30, 0});
  cub->AddComponent<Assigner>()->babyWolfMesh = cub->GetComponent<AnimalBody>()->AnimalBodyMesh;
  cub->AddComponent<BlobShadow>()->radius = 0.4f;
  auto* companion = cub->AddComponent<CubFollow>();
  companion->walkArea = {-kPlayArea, -kPlayArea, 2 * kPlayArea, 2 * kPlayArea};
  companion->offset = {-1.5f, 0, 0.4f};  // at the animal's side, in view of the camera behind it
  gm->onAnimalSpawned.AddPersistentListener([c = Ref<CubFollow>(companion)](Transform* animal) {
    if (c) c->SetTarget(animal);
  });

  GameObject* intro = GameObject::Create("cameraanim");
  auto* flyover = intro->AddComponent<IntroFlyover>();
  flyover->centre = {0, GroundAt(0, 5) + 1, 5};
  auto* introCam = intro->AddComponent<Camera>();
  introCam->depth = 2;
  gm->onAnimalSpawned.AddPersistentListener([f = Ref<IntroFlyover>(flyover)](Transform* animal) {
    if (f) f->player = animal;
  });
  intro->SetActive(false);
  GameObject* foxes = GameObject::Create("foxeses");
  for (int k = 0; k < 3; ++k) {
    GameObject* fox = art::BuildAnimalModel(art::Species::Fox, k % art::SkinCount(art::Species::Fox), foxes->transform());
    fox->SetName(fmt::format("Fox{}", k));
    fox->transform()->SetPosition({-2.0f + 2.0f * k, GroundAt(-2.0f + 2.0f * k, 5), 5.0f + (k % 2)});
    fox->transform()->SetEulerAngles({0, 200.0f - 20 * k, 0});
  }
  foxes->SetActive(false);
  gm->cameraanim = intro;
  gm->foxeses = foxes;

  // The follow camera: orbits the player's animal (the mission gives it the spawned animal) and
  // fades the trees and rocks that stand between them.
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0, 4, -8});
  cameraObject->transform()->LookAt(Vector3(0, 1, 0));
  auto* mainCam = cameraObject->AddComponent<Camera>();
  mainCam->farClipPlane = 400;
  auto* follow = cameraObject->AddComponent<MyCamera>();
  follow->Rotation.averageDistance = 7;
  follow->Rotation.DistanceMinMax = {4, 12};
  follow->Rotation.targetOffset = {0, -1.0f, 0};
  follow->Rotation.idleRotation = false;  // no circling by itself: it drifts back behind the animal instead
  follow->Rotation.followBehind = true;
  follow->Rotation.Frame = everyFrameOptions::AfterFrame;  // placed after the animal has moved
  follow->playerSteers = true;
  follow->RaysCaster.refreshrate = 0.25f;

  // The display is sized for the longest attack list, with five as the floor: lists of 3 and 7
  // give 7, lists of 2 and 4 give 5, and without a CharacterManager it stays 5.
  int mostAttacks = 5;
  if (animals)
    for (const auto& c : animals->Characters) mostAttacks = std::max(mostAttacks, static_cast<int>(c.CharacterAttack.size()));
  BuildMissionHud(gm, mostAttacks);
  SaveNotice::Add();
  GameObject* music = GameObject::Create("gameplaymusic");
  music->SetActive(false);
  gm->gameplaymusic = music;
}

}  // namespace bf
