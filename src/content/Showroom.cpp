#include "content/Showroom.h"

#include <cmath>
#include <memory>

#include "camera/MyCamera.h"
#include "content/art/AnimalArt.h"
#include "content/art/CatalogueArt.h"
#include "content/art/Canvas.h"
#include "content/art/MeshBuilder.h"
#include "core/AnimalBody.h"
#include "camera/CameraRotation.h"
#include "core/Assigner.h"
#include "core/CharacterManager.h"
#include "menu/AnimalCutomization.h"
#include "menu/MainMenuManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf {
namespace {

// Where the showroom stands and where the customisation panel's own stand is, out of the
// showroom camera's sight.
constexpr Vector3 kShowroom{0, 0, 0};
constexpr Vector3 kWorkshop{500, 0, 0};
constexpr float kStandHeight = 0.3f;

// --- the 3D set ---

GameObject* Solid(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vector3 at, Transform* parent = nullptr) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetPosition(at);
  g->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = g->AddComponent<MeshRenderer>();
  r->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit, color);
  return g;
}

std::shared_ptr<Mesh> Finished(const art::MeshBuilder& b, const char* name) {
  return b.Finish(name, Vector3(0), [](Vector3) { return Vector2(0.5f, 0.5f); }, Vector2(0.5f, 0.5f));
}

void BuildStand(Vector3 at, const char* name) {
  art::MeshBuilder ground;
  ground.SetColor({0.36f, 0.52f, 0.27f, 1});
  // Far past the fog's end: the ground's edge would show as a line against the sky below the horizon.
  ground.Box({0, -0.05f, 0}, {400, 0.1f, 400});
  Solid("Ground", Finished(ground, "ground"), Color::white(), at);

  art::MeshBuilder stand;
  const Color stone{0.5f, 0.48f, 0.46f, 1}, trim{0.78f, 0.6f, 0.24f, 1}, top{0.36f, 0.34f, 0.33f, 1};
  stand.Loft({{{0, 0, 0}, 1.7f, 1.7f, stone}, {{0, kStandHeight - 0.06f, 0}, 1.6f, 1.6f, stone}}, 28, false, false,
             Vec3::right);
  stand.Loft({{{0, kStandHeight - 0.06f, 0}, 1.6f, 1.6f, trim}, {{0, kStandHeight, 0}, 1.55f, 1.55f, trim}}, 28, false,
             false, Vec3::right);
  stand.SetColor(top);
  for (int i = 0; i < 28; ++i) {
    const float a0 = 2 * Mathf::PI * i / 28, a1 = 2 * Mathf::PI * (i + 1) / 28;
    stand.TriangleFacingAway({0, kStandHeight, 0}, {std::cos(a0) * 1.55f, kStandHeight, std::sin(a0) * 1.55f},
                             {std::cos(a1) * 1.55f, kStandHeight, std::sin(a1) * 1.55f}, {0, -1, 0});
  }
  Solid(name, Finished(stand, "stand"), Color::white(), at);
}

void BuildScenery() {
  art::MeshBuilder trees;
  for (int i = 0; i < 16; ++i) {
    const float a = (i / 16.0f) * 2 * Mathf::PI + 0.2f * art::Hash01(i, 0, 3);
    const float r = 9 + 5 * art::Hash01(i, 1, 3);
    const Vector3 p{std::cos(a) * r, 0, std::sin(a) * r};
    const float h = 3 + 2.5f * art::Hash01(i, 2, 3);
    trees.SetColor({0.38f, 0.26f, 0.16f, 1});
    trees.Cone(p, p + Vector3(0, h * 0.4f, 0), 0.18f, 5);
    trees.SetColor(art::Mix({0.14f, 0.35f, 0.18f, 1}, {0.24f, 0.45f, 0.2f, 1}, art::Hash01(i, 3, 3)));
    trees.Cone(p + Vector3(0, h * 0.25f, 0), p + Vector3(0, h, 0), 1.1f, 7);
    trees.Cone(p + Vector3(0, h * 0.55f, 0), p + Vector3(0, h * 1.2f, 0), 0.8f, 7);
  }
  art::MeshBuilder rocks;
  rocks.SetColor({0.5f, 0.5f, 0.52f, 1});
  for (int i = 0; i < 6; ++i) {
    const float a = 1.3f * i + 0.4f, r = 4.5f + 1.5f * art::Hash01(i, 4, 3);
    rocks.Ellipsoid({std::cos(a) * r, 0.1f, std::sin(a) * r}, {0.5f, 0.35f, 0.4f}, 6, 4);
  }
  Solid("Trees", Finished(trees, "trees"), Color::white(), kShowroom);
  Solid("Rocks", Finished(rocks, "rocks"), Color::white(), kShowroom);
}

void BuildLightAndSky() {
  // The fog is the sky's horizon colour: fogged ground and sky meet without a seam.
  constexpr Color kHorizon{0.84f, 0.88f, 0.93f, 1};
  auto sky = std::make_shared<Material>(ShaderKind::Sky, Color{0.32f, 0.52f, 0.85f, 1});
  sky->secondaryColor = kHorizon;
  sky->SetFloat("_SunSize", 3);
  RenderSettings::Get().skybox = sky;
  RenderSettings::Get().ambientLight = {0.45f, 0.45f, 0.5f, 1};
  RenderSettings::Get().fog = true;
  RenderSettings::Get().fogMode = FogMode::Linear;
  RenderSettings::Get().fogColor = kHorizon;
  RenderSettings::Get().fogStartDistance = 12;
  RenderSettings::Get().fogEndDistance = 40;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({42, 165, 0});
  sun->AddComponent<Light>()->color = {1, 0.96f, 0.88f, 1};
}

// The cub's size beside the full-grown animal on the stand.
constexpr float kCubScale = 0.7f;

// Keeps the cub the young of the animal on show. The menu hands the cub the shown animal's body
// mesh and material at every browse; the art's animals are built of parts (body, head, legs,
// tail), so once the body changes the cub's model is built again as the shown species, wearing
// what it was handed.
class ShowroomCub : public Component {
 public:
  void Build(art::Species s, std::shared_ptr<Material> wearing = nullptr) {
    if (model_) Destroy(model_.get());
    GameObject* model = art::BuildAnimalModel(s, 0, transform());
    model_ = model;
    SkinnedMeshRenderer* body = model->GetComponent<AnimalBody>()->AnimalBodyMesh.get();
    if (wearing) body->SetMaterial(std::move(wearing));
    built_ = body->sharedMesh;
    if (auto* own = GetComponent<AnimalBody>()) own->AnimalBodyMesh = body;
    if (auto* assigner = GetComponent<Assigner>()) assigner->babyWolfMesh = body;
  }

  void LateUpdate() override {
    AnimalBody* own = GetComponent<AnimalBody>();
    SkinnedMeshRenderer* body = own ? own->AnimalBodyMesh.get() : nullptr;
    if (!body || body->sharedMesh == built_) return;
    MainMenuManager* menu = MainMenuManager::Instance.get();
    GameObject* shown = menu ? menu->SpawnedCharacterModel.get() : nullptr;
    auto* shape = shown ? shown->GetComponentInChildren<art::AnimalModel>(true) : nullptr;
    if (!shape) return;
    const std::shared_ptr<Material> wearing = body->drawnMaterialPtr();
    const std::shared_ptr<Mesh> handed = body->sharedMesh;
    Build(shape->species, wearing);
    if (auto* rebuilt = GetComponent<AnimalBody>()->AnimalBodyMesh.get()) rebuilt->sharedMesh = built_ = handed;
  }

 private:
  Ref<GameObject> model_;
  std::shared_ptr<Mesh> built_;
};

}  // namespace

void BuildShowroomSet(CharacterManager& animals) {
  // The mission's own templates: their controllers are off until a mission spawns its animal.
  ResolveCatalogueArt(animals);

  BuildLightAndSky();
  BuildStand(kShowroom, "ShowroomStand");
  BuildScenery();
}

void BuildShowroomStage(MainMenuManager& m) {
  GameObject* spawn = GameObject::Create("CharacterSpawnPosition");
  spawn->transform()->SetPosition(kShowroom + Vector3(0, kStandHeight, 0));
  spawn->transform()->SetLocalScale({1.4f, 1.4f, 1.4f});  // the showroom presents the animal large
  m.CharacterSpawnPosition = spawn->transform();

  // The cub beside the stand, the young of the animal on show.
  GameObject* cub = GameObject::Create("BabyWolf");
  cub->transform()->SetPosition(kShowroom + Vector3(2.5f, 0, 1.3f));  // clear of the stand
  cub->transform()->SetEulerAngles({0, -25, 0});
  cub->transform()->SetLocalScale({kCubScale, kCubScale, kCubScale});
  auto* assigner = cub->AddComponent<Assigner>();
  assigner->babyWolf = true;
  cub->AddComponent<AnimalBody>();
  cub->AddComponent<ShowroomCub>()->Build(art::Species::Wolf);
  m.babyWolf = cub;

  // The menu camera orbits a point above the stand.
  GameObject* target = GameObject::Create("CameraTarget");
  target->transform()->SetPosition(kShowroom + Vector3(0, 1.15f, 0));
  GameObject* camObject = GameObject::Create("MyCamera");
  camObject->SetTag("MainCamera");
  const Quaternion view = Quat::Euler(14, 150, 0);
  camObject->transform()->SetRotation(view);
  camObject->transform()->SetPosition(target->transform()->position() - view * Vec3::forward * 4.5f);
  auto* cam = camObject->AddComponent<Camera>();
  cam->farClipPlane = 120;
  auto* orbit = camObject->AddComponent<MyCamera>();
  orbit->Rotation.targetObject = target->transform();
  orbit->Rotation.targetOffset = {0, 0, 0};
  orbit->Rotation.YLimit = {4, 40};
  camObject->AddComponent<AudioListener>();
  m.MyCamera = camObject;
}

GameObject* BuildWorkshop(AnimalCutomization& custom) {
  BuildStand(kWorkshop, "WorkshopStand");
  GameObject* point = GameObject::Create("CharacterSpawnPoint");
  point->transform()->SetPosition(kWorkshop + Vector3(0, kStandHeight, 0));
  point->transform()->SetEulerAngles({0, 35, 0});
  point->transform()->SetLocalScale({1.4f, 1.4f, 1.4f});
  custom.CharacterSpawnPoint = point->transform();
  // The stand's pivot camera: holding the right or middle button and moving turns it round the
  // animal (the menu's main camera is the showroom's, so the pivot does not zoom it).
  GameObject* pivot = GameObject::Create("CustomizePivot");
  pivot->transform()->SetPosition(kWorkshop + Vector3(0, 0.85f, 0));
  pivot->AddComponent<CameraRotation>()->zoom = false;
  GameObject* customizeCamera = GameObject::Create("CustomizeCamera", pivot->transform());
  customizeCamera->transform()->SetPosition(kWorkshop + Vector3(0.8f, 1.7f, 4.4f));
  customizeCamera->transform()->LookAt(kWorkshop + Vector3(0, 0.85f, 0));
  auto* cam = customizeCamera->AddComponent<Camera>();
  cam->rect = {0, 0, 0.52f, 1};
  cam->depth = 1;
  cam->farClipPlane = 60;
  customizeCamera->SetActive(false);
  return customizeCamera;
}

}  // namespace bf
