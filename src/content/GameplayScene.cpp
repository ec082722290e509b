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

// ---------------------------------------------------------------------------------------------
// Map layout

constexpr float kMapHalf = 80;      // the terrain spans -80..80 on x and z
constexpr int kTerrainRes = 65;
constexpr float kPlayArea = 72;     // animals stay within -72..72
const Vector3 kPondCentre{26, 0, -22};
constexpr float kPondRadius = 9;

float GroundAt(float x, float z) {
  float h = 2.2f * art::Fbm(x * 0.018f + 3.1f, z * 0.018f + 7.3f, 11u, 4) - 1.1f;
  // A flat clearing round the spawn point and a hollow for the pond.
  float centre = std::sqrt(x * x + z * z);
  h *= Mathf::Clamp01((centre - 6.0f) / 14.0f);
  float pond = Vec3::Distance({x, 0, z}, kPondCentre);
  if (pond < kPondRadius + 4) h = Mathf::Lerp(-0.8f, h, (pond - kPondRadius + 2) / 6.0f);
  return h;
}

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
  t->SetName(name);
  t->SetTag("Opponent");
  auto* ai = t->GetComponent<CreatureAI>();
  ai->walkArea = {-kPlayArea, -kPlayArea, 2 * kPlayArea, 2 * kPlayArea};
  auto* relation = t->AddComponent<AI_Relation>();
  relation->_Animal = static_cast<LevelManager::OpponentAnimal>(species);
  t->AddComponent<BlobShadow>()->radius = art::BodyRadius(s) * 1.2f;

  // The bar drawn over the back is the art's world health bar; the slider holds its value.
  GameObject* bar = GameObject::CreateUI("HealthBar", t->transform());
  auto* slider = bar->AddComponent<Slider>();
  slider->interactable = false;
  bar->AddComponent<AiHealthSystem>()->HealthBAr = slider;

  GameObject* meat = GameObject::Create("Meat", t->transform());
  meat->transform()->SetLocalPosition({art::BodyRadius(s) + 0.6f, 0.25f, 0});
  meat->AddComponent<MeshFilter>()->sharedMesh = Primitives::Sphere(0.25f, 10);
  meat->AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit, Color(0.7f, 0.12f, 0.12f));
  auto* trigger = meat->AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = 0.8f;
  meat->AddComponent<MeatPiece>();
  meat->SetActive(false);

  // Each hit it takes shows its mark and damage number on the display.
  ai->OnDamaged.AddPersistentListener([a = Ref<CreatureAI>(ai)](float amount) {
    if (HitMarks* marks = HitMarks::Instance.get())
      if (CreatureAI* c = a.get()) marks->Show(c->transform()->position(), amount);
  });
  ai->OnDeath.AddPersistentListener([r = Ref<AI_Relation>(relation)] {
    if (AI_Relation* rel = r.get()) rel->OnDeathEvent();
  });
  ai->OnDeath.AddPersistentListener([m = Ref<GameObject>(meat)] {
    if (GameObject* g = m.get()) g->SetActive(true);
  });
  return t;
}

// ---------------------------------------------------------------------------------------------
// The world

void BuildTerrain(bool snow) {
  GameObject* ground = GameObject::Create("Terrain");
  ground->transform()->SetPosition({-kMapHalf, 0, -kMapHalf});
  std::vector<float> heights;
  heights.reserve(kTerrainRes * kTerrainRes);
  const float step = 2 * kMapHalf / (kTerrainRes - 1);
  for (int z = 0; z < kTerrainRes; ++z)
    for (int x = 0; x < kTerrainRes; ++x) heights.push_back(GroundAt(-kMapHalf + x * step, -kMapHalf + z * step));
  ground->AddComponent<TerrainCollider>()->SetHeights(kTerrainRes, kTerrainRes, heights, {2 * kMapHalf, 2 * kMapHalf});

  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Terrain";
  const Color grassA = snow ? Color(0.88f, 0.9f, 0.95f) : Color(0.32f, 0.52f, 0.2f);
  const Color grassB = snow ? Color(0.75f, 0.8f, 0.88f) : Color(0.5f, 0.6f, 0.25f);
  for (int z = 0; z < kTerrainRes - 1; ++z)
    for (int x = 0; x < kTerrainRes - 1; ++x) {
      Vector3 q[4];
      const int ix[4] = {x, x + 1, x + 1, x}, iz[4] = {z, z, z + 1, z + 1};
      for (int k = 0; k < 4; ++k)
        q[k] = {ix[k] * step, heights[static_cast<size_t>(iz[k] * kTerrainRes + ix[k])], iz[k] * step};
      float n = art::Fbm(x * 0.21f, z * 0.21f, 4u, 3);
      Color c = art::Mix(grassA, grassB, n);
      const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
      for (int k = 0; k < 4; ++k) {
        mesh->vertices.push_back(q[k]);
        mesh->colors.push_back(c);
        mesh->uv.push_back({0, 0});
      }
      for (uint32_t idx : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->triangles.push_back(base + idx);
    }
  mesh->RecalculateNormals();
  ground->AddComponent<MeshFilter>()->sharedMesh = mesh;
  ground->AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit);
}

void BuildScenery(bool snow) {
  art::MeshBuilder tree;
  tree.SetColor({0.4f, 0.27f, 0.15f});
  const Color bark{0.4f, 0.27f, 0.15f};
  tree.Loft({{{0, 0, 0}, 0.28f, 0.28f, bark}, {{0, 2.2f, 0}, 0.2f, 0.2f, bark}}, 6, false, false);
  const Color leaf = snow ? Color(0.25f, 0.4f, 0.32f) : Color(0.16f, 0.38f, 0.16f);
  tree.SetColor(leaf);
  tree.Cone({0, 1.6f, 0}, {0, 4.4f, 0}, 1.6f, 7);
  tree.SetColor(art::Shade(leaf, 1.15f));
  tree.Cone({0, 3.0f, 0}, {0, 5.6f, 0}, 1.15f, 7);
  if (snow) {
    tree.SetColor({0.95f, 0.96f, 1.0f});
    tree.Cone({0, 4.7f, 0}, {0, 5.65f, 0}, 0.45f, 7);
  }
  auto treeMesh = tree.Finish("Tree", Vec3::zero, [](Vector3) { return Vector2(0, 0); }, {0, 0});
  art::MeshBuilder rock;
  rock.SetColor({0.5f, 0.5f, 0.52f});
  rock.Ellipsoid({0, 0.3f, 0}, {1.0f, 0.75f, 0.85f}, 7, 4);
  auto rockMesh = rock.Finish("Rock", Vec3::zero, [](Vector3) { return Vector2(0, 0); }, {0, 0});

  auto place = [](const char* name, const std::shared_ptr<Mesh>& mesh, Vector3 at, float scale, float yaw, Vector3 box) {
    GameObject* g = GameObject::Create(name);
    g->SetTag("obstacle");
    g->transform()->SetPosition(at);
    g->transform()->SetLocalScale(Vec3::one * scale);
    g->transform()->SetEulerAngles({0, yaw, 0});
    g->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto* r = g->AddComponent<MeshRenderer>();
    r->sharedMaterial = std::make_shared<Material>(ShaderKind::Obstacle);
    r->sharedMaterial->SetFloat("_Transparency", 1.0f);
    auto* c = g->AddComponent<BoxCollider>();
    c->size = box;
    c->center = {0, box.y / 2, 0};
  };
  int placed = 0;
  for (int i = 0; i < 400 && placed < 70; ++i) {
    float x = (art::Hash01(i, 1, 17u) * 2 - 1) * (kMapHalf - 4);
    float z = (art::Hash01(i, 2, 17u) * 2 - 1) * (kMapHalf - 4);
    if (std::sqrt(x * x + z * z) < 14 || Vec3::Distance({x, 0, z}, kPondCentre) < kPondRadius + 3) continue;
    const bool isTree = art::Hash01(i, 3, 17u) < 0.72f;
    const float s = 0.8f + 0.6f * art::Hash01(i, 4, 17u);
    place(isTree ? "Tree" : "Rock", isTree ? treeMesh : rockMesh, {x, GroundAt(x, z) - 0.05f, z}, s, 360 * art::Hash01(i, 5, 17u),
          isTree ? Vector3(0.7f, 5.5f, 0.7f) : Vector3(1.8f, 1.2f, 1.6f));
    ++placed;
  }

  GameObject* water = GameObject::Create("Water");
  water->transform()->SetPosition({kPondCentre.x, -0.35f, kPondCentre.z});
  water->AddComponent<MeshFilter>()->sharedMesh = Primitives::Cylinder(kPondRadius, 0.05f, 28);
  auto* wr = water->AddComponent<MeshRenderer>();
  wr->sharedMaterial = std::make_shared<Material>(ShaderKind::Transparent,
                                                  snow ? Color(0.7f, 0.82f, 0.95f, 0.85f) : Color(0.15f, 0.4f, 0.65f, 0.8f));
  wr->castShadows = false;
}

std::shared_ptr<Material> SkyMaterial(bool night) {
  auto m = std::make_shared<Material>(ShaderKind::Sky);
  m->name = night ? "NightSky" : "DaySky";
  if (night) {
    m->color = {0.02f, 0.03f, 0.09f};
    m->secondaryColor = {0.1f, 0.13f, 0.25f};
    m->SetFloat("_Stars", 0.8f);
  } else {
    m->color = {0.28f, 0.52f, 0.9f};
    m->secondaryColor = {0.78f, 0.87f, 0.96f};
    m->SetFloat("_SunSize", 2.5f);
  }
  return m;
}

}  // namespace

void BuildGameplayScene(Scene&, const GameContent&) {
  CharacterManager* animals = CharacterManager::Instance.get();
  // Catalogues made outside the splash and the menu (tools, tests) are resolved here; resolved
  // entries are left as they are.
  if (animals) ResolveCatalogueArt(*animals);
  if (LevelManager* levels = LevelManager::Instance.get()) ResolveLevelArt(*levels);
  const LevelManager::Levels* level = LevelManager::Instance ? LevelManager::Instance->LevelAt(GlobalValues::CurrentLevel) : nullptr;
  const bool snowMap = level && level->Enironment == LevelManager::Enironment::Snow;

  RenderSettings::Reset();
  RenderSettings::ambientLight = {0.42f, 0.44f, 0.5f, 1};

  GameObject* managerObject = GameObject::Create("GameManager");
  auto* gm = managerObject->AddComponent<GameManager>();
  gm->Setting.resize(2);
  gm->Setting[0] = {GameManager::Times::Day, {"DaySky", SkyMaterial(false)}, 50, -35, 0, {1.0f, 0.96f, 0.88f, 1}};
  gm->Setting[1] = {GameManager::Times::Night, {"NightSky", SkyMaterial(true)}, 35, 150, 0, {0.45f, 0.52f, 0.8f, 1}};
  RenderSettings::skybox = gm->Setting[0]._SkyBox.value;

  GameObject* sun = GameObject::Create("DirectionLight");
  sun->AddComponent<Light>();
  sun->transform()->SetEulerAngles({50, -35, 0});
  gm->DirectionLight = sun;
  GameObject* rain = GameObject::Create("Rain");
  rain->AddComponent<ParticleSystem>()->kind = ParticleKind::Rain;
  rain->SetActive(false);
  GameObject* snow = GameObject::Create("Snow");
  auto* flakes = snow->AddComponent<ParticleSystem>();
  flakes->kind = ParticleKind::Snow;
  flakes->color = {1, 1, 1, 0.9f};
  snow->SetActive(false);
  gm->Rain = rain;
  gm->Snow = snow;

  BuildTerrain(snowMap);
  BuildScenery(snowMap);

  GameObject* spawn = GameObject::Create("AnimalSpawnPoint");
  spawn->transform()->SetPosition({0, GroundAt(0, 0), 0});
  gm->AnimalSpawnPoint = spawn->transform();
  for (int k = 0; k < 9; ++k) {
    const float angle = k * 40.0f * Mathf::Deg2Rad, dist = 16.0f + 7.0f * (k % 3);
    const float x = std::sin(angle) * dist, z = std::cos(angle) * dist;
    GameObject* point = GameObject::Create(fmt::format("AISpawn{}", k));
    point->transform()->SetPosition({x, GroundAt(x, z), z});
    gm->MannualAISpawn.push_back(point->transform());
  }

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

  GameObject* intro = GameObject::Create("cameraanim");
  auto* flyover = intro->AddComponent<IntroFlyover>();
  flyover->centre = {0, GroundAt(0, 5) + 1, 5};
  auto* introCam = intro->AddComponent<Camera>();
  introCam->depth = 2;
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
