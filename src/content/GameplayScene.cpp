#include "content/GameplayScene.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "camera/Compass.h"
#include "camera/MyCamera.h"
#include "content/Game.h"
#include "content/art/Canvas.h"
#include "content/art/MeshBuilder.h"
#include "core/AnimalBody.h"
#include "core/Assigner.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "gameplay/AI_Relation.h"
#include "gameplay/AiHealthSystem.h"
#include "gameplay/AttackPress.h"
#include "gameplay/AttackTimer.h"
#include "gameplay/CompassWindow.h"
#include "gameplay/CubFollow.h"
#include "gameplay/GameManager.h"
#include "gameplay/HudSlider.h"
#include "gameplay/InitSpcialAttack.h"
#include "gameplay/IntroFlyover.h"
#include "gameplay/MeatPiece.h"
#include "gameplay/MinimapFollow.h"
#include "gameplay/MissionShortcuts.h"
#include "gameplay/PlayerDeath.h"
#include "gameplay/QuestInfo.h"
#include "gameplay/SlideTween.h"
#include "gameplay/SpecialAttackEffect.h"
#include "gameplay/TouchJoystick.h"
#include "gameplay/VerticalStack.h"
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
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/Scorecounter.h"

namespace bf {
namespace {

// ---------------------------------------------------------------------------------------------
// Map layout

constexpr float kMapHalf = 80;      // the terrain spans -80..80 on x and z
constexpr int kTerrainRes = 65;
constexpr float kPlayArea = 72;     // animals stay within -72..72
constexpr int kMinimapLayer = 9;    // drawn by the minimap camera only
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

// ---------------------------------------------------------------------------------------------
// Animal looks

struct AnimalLook {
  const char* name;
  float length, bodyHeight, legLength, neck, head;
  Color base, second;  // skin colours
  enum class Pattern { Plain, Stripes, Spots, Patches, Mane } pattern;
  bool horns = false, trunk = false, bigEars = false, longTail = true;
};

// Opponents in species order (0 Buffalo .. 10 Zebra), then the playable animals and the cub.
const AnimalLook& LookOf(const std::string& model) {
  static const std::map<std::string, AnimalLook> looks = {
      {"buffalo", {"Buffalo", 2.4f, 1.2f, 0.8f, 0.2f, 0.55f, {0.24f, 0.2f, 0.18f}, {0.15f, 0.12f, 0.1f}, AnimalLook::Pattern::Plain, true}},
      {"cheetah", {"Cheetah", 1.8f, 0.6f, 0.8f, 0.3f, 0.35f, {0.86f, 0.7f, 0.38f}, {0.15f, 0.1f, 0.05f}, AnimalLook::Pattern::Spots}},
      {"elephant", {"Elephant", 3.2f, 2.0f, 1.4f, 0.1f, 0.9f, {0.52f, 0.5f, 0.5f}, {0.42f, 0.4f, 0.4f}, AnimalLook::Pattern::Plain, true, true, true}},
      {"gazelle", {"Gazelle", 1.3f, 0.6f, 0.8f, 0.45f, 0.3f, {0.78f, 0.56f, 0.32f}, {0.95f, 0.92f, 0.85f}, AnimalLook::Pattern::Patches, true}},
      {"giraffe", {"Giraffe", 2.2f, 1.1f, 1.8f, 1.9f, 0.45f, {0.93f, 0.78f, 0.45f}, {0.55f, 0.32f, 0.14f}, AnimalLook::Pattern::Patches}},
      {"hippo", {"Hippo", 2.8f, 1.3f, 0.5f, 0.1f, 0.8f, {0.5f, 0.4f, 0.45f}, {0.62f, 0.48f, 0.5f}, AnimalLook::Pattern::Plain}},
      {"hyena", {"Hyena", 1.5f, 0.75f, 0.75f, 0.3f, 0.4f, {0.62f, 0.55f, 0.42f}, {0.25f, 0.2f, 0.15f}, AnimalLook::Pattern::Spots}},
      {"lion", {"Lion", 2.0f, 0.85f, 0.85f, 0.3f, 0.5f, {0.8f, 0.62f, 0.35f}, {0.48f, 0.3f, 0.14f}, AnimalLook::Pattern::Mane}},
      {"rhino", {"Rhino", 2.8f, 1.4f, 0.8f, 0.15f, 0.7f, {0.55f, 0.54f, 0.52f}, {0.45f, 0.44f, 0.42f}, AnimalLook::Pattern::Plain, true}},
      {"tiger", {"Tiger", 2.1f, 0.85f, 0.8f, 0.3f, 0.5f, {0.92f, 0.5f, 0.15f}, {0.08f, 0.06f, 0.05f}, AnimalLook::Pattern::Stripes}},
      {"zebra", {"Zebra", 1.9f, 0.9f, 1.0f, 0.5f, 0.45f, {0.96f, 0.96f, 0.94f}, {0.06f, 0.06f, 0.06f}, AnimalLook::Pattern::Stripes}},
      {"wolf", {"Wolf", 1.6f, 0.65f, 0.75f, 0.3f, 0.4f, {0.55f, 0.55f, 0.58f}, {0.85f, 0.85f, 0.85f}, AnimalLook::Pattern::Patches}},
      {"fox", {"Fox", 1.2f, 0.45f, 0.5f, 0.25f, 0.32f, {0.9f, 0.42f, 0.12f}, {0.98f, 0.95f, 0.9f}, AnimalLook::Pattern::Patches}},
      {"bear", {"Bear", 2.2f, 1.1f, 0.7f, 0.2f, 0.6f, {0.35f, 0.24f, 0.15f}, {0.25f, 0.17f, 0.1f}, AnimalLook::Pattern::Plain}},
      {"wolf-cub", {"Wolf Cub", 0.8f, 0.35f, 0.35f, 0.15f, 0.28f, {0.6f, 0.6f, 0.62f}, {0.88f, 0.88f, 0.88f}, AnimalLook::Pattern::Patches}},
  };
  auto it = looks.find(model);
  return it != looks.end() ? it->second : looks.at("wolf");
}

const char* kSpeciesModels[LevelManager::kSpeciesCount] = {"buffalo", "cheetah", "elephant", "gazelle", "giraffe", "hippo",
                                                           "hyena",   "lion",    "rhino",    "tiger",   "zebra"};

constexpr Vector2 kDetailUv{0.97f, 0.97f};  // a white corner of every skin: detail faces keep their own colour

// A skin texture: the base colour with the look's pattern, varied by `variant` (the skin index).
std::shared_ptr<Texture> SkinTexture(const AnimalLook& look, int variant) {
  static std::map<std::string, std::shared_ptr<Texture>> cache;
  const std::string key = fmt::format("{}-{}", look.name, variant);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  static const Color tints[] = {{1, 1, 1}, {1.25f, 1.2f, 1.15f}, {0.45f, 0.45f, 0.5f}, {1.1f, 0.8f, 0.6f}, {0.9f, 1.0f, 1.25f}};
  const Color tint = tints[static_cast<size_t>(std::abs(variant)) % std::size(tints)];
  constexpr int N = 64;
  auto tex = std::make_shared<Texture>(N, N);
  tex->name = key;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      float u = x / float(N), v = y / float(N);
      float t = 0;
      switch (look.pattern) {
        case AnimalLook::Pattern::Stripes: t = std::sin(v * 40.0f + 3 * art::ValueNoise(u * 6, v * 6, 3u)) > 0.35f; break;
        case AnimalLook::Pattern::Spots: t = art::Voronoi(u * 9, v * 9, 5u).x < 0.22f; break;
        case AnimalLook::Pattern::Patches: t = art::Voronoi(u * 5, v * 5, 7u).y - art::Voronoi(u * 5, v * 5, 7u).x < 0.08f; break;
        case AnimalLook::Pattern::Mane: t = u < 0.25f ? 1.0f : 0.0f; break;
        case AnimalLook::Pattern::Plain: t = 0; break;
      }
      float grain = 0.9f + 0.2f * art::ValueNoise(u * 24, v * 24, 9u);
      Color c = art::Shade(art::Mix(look.base, look.second, t), grain) * tint;
      c = {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), 1};
      if (x >= N - 4 && y >= N - 4) c = Color::white();
      tex->SetPixel(x, y, c);
    }
  tex->Apply();
  cache[key] = tex;
  return tex;
}

// A round portrait badge in the skin's colours with the animal's initial.
std::shared_ptr<Sprite> PortraitSprite(const AnimalLook& look, int variant) {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  const std::string key = fmt::format("{}-{}", look.name, variant);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto skin = SkinTexture(look, variant);
  Color base = skin->GetPixel(20, 20);
  art::Canvas c(128, 128);
  c.RadialBadge({64, 64}, 60, art::Shade(base, 1.25f), art::Shade(base, 0.7f), {1, 1, 1, 1}, 5);
  const std::string letter(1, look.name[0]);
  float w = art::Canvas::MeasureText(letter, 70);
  c.Text(letter, 64 - w / 2, 90, 70, {1, 1, 1, 0.95f});
  auto sprite = Sprite::Create(c.ToTexture(key + "-portrait"), key);
  cache[key] = sprite;
  return sprite;
}

// A low-poly four-legged animal facing +Z with its feet at y = 0.
std::shared_ptr<Mesh> AnimalMesh(const AnimalLook& a, bool victory = false) {
  static std::map<std::string, std::shared_ptr<Mesh>> cache;
  const std::string key = std::string(a.name) + (victory ? "-victory" : "");
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  art::MeshBuilder b;
  const float L = a.length, H = a.bodyHeight, leg = a.legLength, W = H * 0.85f;
  const float bodyY = leg + H * 0.45f;
  b.SetColor(Color::white());
  b.Ellipsoid({0, bodyY, 0}, {W * 0.5f, H * 0.5f, L * 0.5f}, 10, 6);
  // Neck and head, raised for the victory pose.
  const float lift = victory ? a.head * 0.6f : 0.0f;
  Vector3 neckBase{0, bodyY + H * 0.2f, L * 0.38f};
  Vector3 headC{0, bodyY + H * 0.25f + a.neck + lift, L * 0.5f + a.head * 0.8f + a.neck * 0.25f};
  b.Loft({{neckBase, W * 0.28f, H * 0.3f}, {headC - Vector3(0, a.head * 0.2f, a.head * 0.3f), a.head * 0.35f, a.head * 0.4f}}, 6);
  b.Ellipsoid(headC, {a.head * 0.45f, a.head * 0.45f, a.head * 0.6f}, 8, 5);
  b.Ellipsoid(headC + Vector3(0, -a.head * 0.12f, a.head * 0.55f), {a.head * 0.28f, a.head * 0.24f, a.head * 0.3f}, 6, 4);
  // Legs.
  for (int side = -1; side <= 1; side += 2)
    for (int end = -1; end <= 1; end += 2) {
      float x = side * W * 0.3f, z = end * L * 0.32f;
      b.Loft({{{x, bodyY - H * 0.1f, z}, W * 0.2f, W * 0.2f}, {{x, leg * 0.45f, z}, W * 0.13f, W * 0.13f},
              {{x, 0.02f, z}, W * 0.11f, W * 0.11f}},
             5, false, true);
    }
  // Ears.
  const float ear = a.bigEars ? a.head * 1.1f : a.head * 0.35f;
  for (int side = -1; side <= 1; side += 2) {
    Vector3 base = headC + Vector3(side * a.head * 0.3f, a.head * 0.3f, -a.head * 0.1f);
    b.Blade(base, base + Vector3(0, 0, -a.head * 0.25f), base + Vector3(side * ear * 0.6f, ear, -a.head * 0.1f), 0.03f);
  }
  // Tail.
  if (a.longTail) b.Cone({0, bodyY + H * 0.2f, -L * 0.48f}, {0, bodyY - H * 0.5f, -L * 0.75f}, W * 0.08f, 4);
  if (a.pattern == AnimalLook::Pattern::Mane)
    b.Ellipsoid(headC + Vector3(0, 0, -a.head * 0.3f), {a.head * 0.75f, a.head * 0.75f, a.head * 0.5f}, 8, 5);
  b.SetDetail(true);
  b.SetColor({0.05f, 0.05f, 0.05f});
  for (int side = -1; side <= 1; side += 2) b.Gem(headC + Vector3(side * a.head * 0.3f, a.head * 0.12f, a.head * 0.42f), a.head * 0.08f);
  if (a.horns) {
    b.SetColor({0.92f, 0.88f, 0.78f});
    for (int side = -1; side <= 1; side += 2)
      b.Cone(headC + Vector3(side * a.head * 0.3f, a.head * 0.3f, 0), headC + Vector3(side * a.head * 0.8f, a.head * 0.9f, a.head * 0.2f),
             a.head * 0.1f, 4);
  }
  if (a.trunk) {
    b.SetDetail(false);
    b.SetColor(Color::white());
    Vector3 s = headC + Vector3(0, -a.head * 0.1f, a.head * 0.6f);
    b.Loft({{s, a.head * 0.16f, a.head * 0.16f}, {s + Vector3(0, -leg * 0.6f, a.head * 0.4f), a.head * 0.1f, a.head * 0.1f},
            {s + Vector3(0, -leg * 1.1f, a.head * 0.55f), a.head * 0.07f, a.head * 0.07f}},
           6);
  }
  auto mesh = b.Finish(key.c_str(), Vec3::zero,
                       [&](Vector3 p) { return Vector2(Mathf::Clamp01(p.x / W + 0.5f) * 0.9f, Mathf::Clamp01(p.z / (L * 1.4f) + 0.5f) * 0.9f); },
                       kDetailUv);
  cache[key] = mesh;
  return mesh;
}

std::shared_ptr<Material> SkinMaterial(std::shared_ptr<Texture> tex) {
  auto m = std::make_shared<Material>(ShaderKind::Lit);
  m->mainTexture = std::move(tex);
  return m;
}

SkinnedMeshRenderer* AddBody(GameObject* g, const AnimalLook& look, int skin, bool victory = false) {
  auto* r = g->AddComponent<SkinnedMeshRenderer>();
  r->sharedMesh = AnimalMesh(look, victory);
  r->sharedMaterial = SkinMaterial(SkinTexture(look, skin));
  return r;
}

// The template store of the engine keeps every template for the run; each is built once.
template <typename F>
GameObject* CachedTemplate(const std::string& name, F&& build) {
  for (GameObject* g : Engine::Get().templates().GetRootGameObjects())
    if (g->name() == name) return g;
  GameObject* t = GameObject::CreateTemplate(name);
  build(t);
  return t;
}

// ---------------------------------------------------------------------------------------------
// Templates

GameObject* SpecialAttackTemplate() {
  return CachedTemplate("GameplayArt/SpecialAttack", [](GameObject* t) {
    t->AddComponent<MeshFilter>()->sharedMesh = Primitives::Sphere(0.5f, 20, Color::white());
    auto* r = t->AddComponent<MeshRenderer>();
    r->sharedMaterial = std::make_shared<Material>(ShaderKind::Transparent, Color(1.0f, 0.55f, 0.1f, 0.7f));
    r->castShadows = false;
    t->AddComponent<SpecialAttackEffect>();
  });
}

GameObject* OpponentTemplate(int species) {
  const AnimalLook& look = LookOf(kSpeciesModels[species]);
  return CachedTemplate(std::string("GameplayArt/Opponent/") + look.name, [&](GameObject* t) {
    t->SetTag("Opponent");
    auto* ai = t->AddComponent<CreatureAI>();
    ai->ApplyProfile(CreatureProfileFor(look.name));
    ai->herdGroup = species + 1;
    ai->walkArea = {-kPlayArea, -kPlayArea, 2 * kPlayArea, 2 * kPlayArea};
    auto* relation = t->AddComponent<AI_Relation>();
    relation->_Animal = static_cast<LevelManager::OpponentAnimal>(species);
    t->AddComponent<BlobShadow>()->radius = look.length * 0.45f;

    AddBody(GameObject::Create("Body", t->transform()), look, 0);

    // Health bar over the back: a dark frame and a red fill that shrinks towards its left end.
    GameObject* bar = GameObject::Create("HealthBar", t->transform());
    bar->transform()->SetLocalPosition({0, look.legLength + look.bodyHeight + look.neck + 0.6f, 0});
    auto frameMat = std::make_shared<Material>(ShaderKind::Unlit, Color(0.1f, 0.1f, 0.1f));
    auto fillMat = std::make_shared<Material>(ShaderKind::Unlit, Color(0.85f, 0.12f, 0.1f));
    GameObject* frame = GameObject::Create("Frame", bar->transform());
    frame->AddComponent<MeshFilter>()->sharedMesh = Primitives::Cube({1.24f, 0.16f, 0.06f});
    auto* fr = frame->AddComponent<MeshRenderer>();
    fr->sharedMaterial = frameMat;
    fr->castShadows = false;
    GameObject* fill = GameObject::Create("Fill", bar->transform());
    fill->transform()->SetLocalPosition({-0.6f, 0, 0});
    GameObject* fillBox = GameObject::Create("FillBox", fill->transform());
    fillBox->transform()->SetLocalPosition({0.6f, 0, 0});
    fillBox->AddComponent<MeshFilter>()->sharedMesh = Primitives::Cube({1.2f, 0.12f, 0.1f});
    auto* fb = fillBox->AddComponent<MeshRenderer>();
    fb->sharedMaterial = fillMat;
    fb->castShadows = false;
    auto* slider = bar->AddComponent<HudSlider>();
    slider->fillBar = fill->transform();
    bar->AddComponent<AiHealthSystem>()->HealthBAr = slider;

    // The meat left at the carcass.
    GameObject* meat = GameObject::Create("Meat", t->transform());
    meat->transform()->SetLocalPosition({look.bodyHeight * 0.6f + 0.4f, 0.25f, 0});
    meat->AddComponent<MeshFilter>()->sharedMesh = Primitives::Sphere(0.25f, 10);
    meat->AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit, Color(0.7f, 0.12f, 0.12f));
    auto* trigger = meat->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.8f;
    meat->AddComponent<MeatPiece>();
    meat->SetActive(false);

    ai->OnDeath.AddPersistentListener([r = Ref<AI_Relation>(relation)] {
      if (AI_Relation* rel = r.get()) rel->OnDeathEvent();
    });
    ai->OnDeath.AddPersistentListener([m = Ref<GameObject>(meat)] {
      if (GameObject* g = m.get()) g->SetActive(true);
    });
  });
}

// The player's animal: children 0 aim origin, 1 minimap marker, 2 the playing body, 3 the victory
// pose (its first child the posed body) and 4 the victory camera.
GameObject* PlayerTemplate(int index, const CharacterManager::Character& c, const std::string& model) {
  const AnimalLook& look = LookOf(model);
  // One template per catalogue entry: two animals may share a model but not their attacks.
  return CachedTemplate(fmt::format("GameplayArt/Player/{}-{}", index, model), [&](GameObject* t) {
    t->SetTag("Player");
    auto* controller = t->AddComponent<AnimalController>();
    controller->stats.stats = {Stat("Stamina", 100, 100, 8), Stat("Health", 100, 100)};
    controller->walkArea = {-kPlayArea, -kPlayArea, 2 * kPlayArea, 2 * kPlayArea};
    controller->radius = look.bodyHeight * 0.6f;
    controller->bite.damage = std::max(10.0f, c.CharacterSkills.Damage);
    controller->bite.range = 1.6f;
    controller->specialAttacks.resize(c.CharacterAttack.size());
    for (size_t a = 0; a < c.CharacterAttack.size(); ++a) {
      controller->specialAttacks[a].name = c.CharacterAttack[a].Name;
      controller->specialAttacks[a].damage = static_cast<float>(std::max(10, c.CharacterAttack[a].Damage * 2));
      controller->specialAttacks[a].range = 2.0f;
    }
    auto* trigger = t->AddComponent<SphereCollider>();
    trigger->isTrigger = true;  // a trigger, so it never blocks its own moves
    trigger->radius = look.bodyHeight * 0.6f;
    trigger->center = {0, look.legLength, 0};
    t->AddComponent<BlobShadow>()->radius = look.length * 0.45f;

    GameObject* aim = GameObject::Create("AimOrigin", t->transform());
    aim->transform()->SetLocalPosition({0, look.legLength, look.length * 0.5f + 1.5f});
    GameObject* marker = GameObject::Create("MinimapMarker", t->transform());
    marker->SetLayer(kMinimapLayer);
    marker->transform()->SetLocalPosition({0, 5, 0});
    marker->AddComponent<MeshFilter>()->sharedMesh = Primitives::Sphere(2.2f, 12, Color::white());
    marker->AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0.85f, 0.1f));

    GameObject* bodyObject = GameObject::Create("Body", t->transform());
    SkinnedMeshRenderer* body = AddBody(bodyObject, look, 0);
    GameObject* pose = GameObject::Create("VictoryPose", t->transform());
    AddBody(GameObject::Create("VictoryBody", pose->transform()), look, 0, true);
    pose->SetActive(false);
    GameObject* camera = GameObject::Create("VictoryCamera", t->transform());
    // Beside and in front of the animal, turned so that the animal stands left of the screen's centre,
    // clear of the completion panel on the right.
    camera->transform()->SetLocalPosition({look.length * 1.6f, look.legLength + 1.0f, look.length * 2.2f});
    camera->transform()->LookAt(Vector3(0, look.legLength + look.bodyHeight * 0.5f, 0));
    camera->transform()->Rotate({0, 24, 0}, true);
    auto* cam = camera->AddComponent<Camera>();
    cam->depth = 4;
    cam->cullingMask = ~(1 << kMinimapLayer);
    camera->SetActive(false);

    t->AddComponent<AnimalBody>()->AnimalBodyMesh = body;
    auto* effect = t->AddComponent<InitSpcialAttack>();
    effect->SpecialAttack = SpecialAttackTemplate();
    effect->m_AimOrigin = aim->transform();
    auto* death = t->AddComponent<PlayerDeath>();
    for (auto& attack : controller->specialAttacks)
      attack.OnAttackEffect.AddPersistentListener([e = Ref<InitSpcialAttack>(effect)] {
        if (InitSpcialAttack* s = e.get()) s->InitSpecialAttack();
      });
    controller->OnDeath.AddPersistentListener([d = Ref<PlayerDeath>(death)] {
      if (PlayerDeath* p = d.get()) p->OnPlayerDeath();
    });
  });
}

// Art names of the catalogue resolved to the generated models, skins and portraits.
void ResolveAnimalArt(CharacterManager& animals) {
  for (size_t i = 0; i < animals.Characters.size(); ++i) {
    auto& c = animals.Characters[i];
    const std::string model = c.CharacterModel.name.empty() ? "wolf" : c.CharacterModel.name;
    // The menu leaves its showroom models here; a mission needs the playable one.
    if (!c.CharacterModel || !c.CharacterModel->GetComponent<AnimalController>())
      c.CharacterModel.value = PlayerTemplate(static_cast<int>(i), c, model);
    const AnimalLook& look = LookOf(model);
    for (size_t k = 0; k < c.CharacterTextures.size(); ++k) {
      auto& skin = c.CharacterTextures[k];
      if (!skin.AnimalTexture) skin.AnimalTexture.value = SkinTexture(look, static_cast<int>(k));
      if (!skin.AnimalSprite) skin.AnimalSprite.value = PortraitSprite(look, static_cast<int>(k));
    }
  }
}

void ResolveSpeciesIcons(LevelManager& levels) {
  std::shared_ptr<Sprite>* icons[] = {&levels.Buffalo, &levels.Cheetah, &levels.Elephant, &levels.Gazelle,
                                      &levels.Geraffe, &levels.Hippo,   &levels.Hyena,    &levels.Loin,
                                      &levels.Rhino,   &levels.Tiger,   &levels.Zebra};
  for (int s = 0; s < LevelManager::kSpeciesCount; ++s)
    if (!*icons[s]) *icons[s] = PortraitSprite(LookOf(kSpeciesModels[s]), 0);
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

// ---------------------------------------------------------------------------------------------
// Widgets

const Color kPanel{0.06f, 0.08f, 0.1f, 0.78f};
const Vector2 kBiteCentre{-130, 130};  // from the bottom right corner; the attack buttons arc round it
const Color kAccent{0.96f, 0.68f, 0.16f, 1};

GameObject* MakeCanvas(const char* name, int order) {
  GameObject* g = GameObject::CreateUI(name);
  auto* c = g->AddComponent<Canvas>();
  c->sortingOrder = order;
  c->referenceResolution = {1280, 720};
  return g;
}

GameObject* Box(const char* name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos, Color color) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->rectTransform()->Anchor(anchor, size, pos);
  g->AddComponent<Image>()->color = color;
  return g;
}

Text* Label(const char* name, Transform* parent, std::string text, int size, Vector2 anchor, Vector2 box, Vector2 pos,
            TextAnchor align = TextAnchor::MiddleCenter, Color color = Color::white(), FontStyle style = FontStyle::Normal) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->rectTransform()->Anchor(anchor, box, pos);
  auto* t = g->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->fontStyle = style;
  t->raycastTarget = false;
  return t;
}

template <typename F>
Button* MakeButton(const char* name, Transform* parent, const std::string& label, Vector2 anchor, Vector2 size, Vector2 pos,
                   Color color, F&& onClick, int fontSize = 24) {
  GameObject* g = Box(name, parent, anchor, size, pos, color);
  auto* b = g->AddComponent<Button>();
  b->onClick.AddPersistentListener(std::forward<F>(onClick));
  if (!label.empty())
    Label("Label", g->transform(), label, fontSize, {0.5f, 0.5f}, size, {0, 0}, TextAnchor::MiddleCenter, Color::white(),
          FontStyle::Bold);
  return b;
}

std::shared_ptr<Sprite> CircleSprite(Color fill, Color rim) {
  art::Canvas c(96, 96);
  c.FillCircle({48, 48}, 46, rim);
  c.FillCircle({48, 48}, 41, fill);
  return Sprite::Create(c.ToTexture("circle"), "circle");
}

std::shared_ptr<Sprite> CompassStrip() {
  // Two turns, two pixels per degree, north at 0.
  art::Canvas c(1440, 40);
  const char* marks[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (int rep = 0; rep < 2; ++rep)
    for (int k = 0; k < 8; ++k) {
      float x = rep * 720 + k * 90.0f;
      float w = art::Canvas::MeasureText(marks[k], 22);
      c.Text(marks[k], x - w / 2, 29, 22, k == 0 ? Color(1, 0.4f, 0.3f) : Color::white());
      c.Line({x + 45, 14}, {x + 45, 26}, 2, {1, 1, 1, 0.6f});
    }
  return Sprite::Create(c.ToTexture("compass"), "compass");
}

using GM = Ref<GameManager>;

// ---------------------------------------------------------------------------------------------
// The display

void BuildHud(GameManager* gm, int attackButtons) {
  GM ref(gm);
  GameObject* main = MakeCanvas("MainCanvas", 0);
  gm->MainCanvas = main;
  Transform* root = main->transform();

  // Player panel, top left.
  GameObject* panel = Box("PlayerPanel", root, {0, 1}, {380, 132}, {16, -16}, kPanel);
  panel->rectTransform()->pivot = {0, 1};
  Transform* p = panel->transform();
  GameObject* portrait = Box("PlayerImage", p, {0, 1}, {104, 104}, {14, -14}, Color::white());
  portrait->rectTransform()->pivot = {0, 1};
  gm->PlayerImage = portrait->GetComponent<Image>();
  gm->PlayerName = Label("PlayerName", p, "", 24, {0, 1}, {240, 30}, {130, -12}, TextAnchor::MiddleLeft, Color::white(), FontStyle::Bold);
  gm->PlayerName->rectTransform()->pivot = {0, 1};
  gm->PlayerLevel = Label("PlayerLevel", p, "", 18, {0, 1}, {120, 26}, {254, -12}, TextAnchor::MiddleRight, kAccent, FontStyle::Bold);
  gm->PlayerLevel->rectTransform()->pivot = {0, 1};
  gm->SliderTextPlayerHealth = Label("HealthText", p, "", 20, {0, 1}, {240, 26}, {130, -46}, TextAnchor::MiddleLeft,
                                     {0.55f, 1, 0.55f});
  gm->SliderTextPlayerHealth->rectTransform()->pivot = {0, 1};
  GameObject* xpBack = Box("XPSlider", p, {0, 1}, {236, 16}, {130, -80}, {0.2f, 0.2f, 0.25f, 1});
  xpBack->rectTransform()->pivot = {0, 1};
  GameObject* xpFill = Box("Fill", xpBack->transform(), {0.5f, 0.5f}, {236, 16}, {0, 0}, {0.3f, 0.65f, 1, 1});
  auto* fillImage = xpFill->GetComponent<Image>();
  fillImage->type = Image::Type::Filled;
  fillImage->fillMethod = Image::FillMethod::Horizontal;
  auto* xp = xpBack->AddComponent<HudSlider>();
  xp->fillImage = fillImage;
  gm->SliderPlayerXP = xp;
  gm->SliderTextPlayerXP = Label("XPText", p, "", 16, {0, 1}, {236, 22}, {130, -100}, TextAnchor::MiddleLeft);
  gm->SliderTextPlayerXP->rectTransform()->pivot = {0, 1};

  // Compass strip, top centre: the compass slides an invisible strip, the window shows the part under the frame.
  GameObject* compassFrame = Box("Compass", root, {0.5f, 1}, {380, 40}, {0, -34}, kPanel);
  GameObject* strip = GameObject::CreateUI("Strip", compassFrame->transform());
  strip->rectTransform()->Anchor({0.5f, 0.5f}, {360, 40});
  GameObject* window = Box("Window", compassFrame->transform(), {0.5f, 0.5f}, {360, 40}, {0, 0}, Color::white());
  window->GetComponent<Image>()->sprite = CompassStrip();
  window->GetComponent<Image>()->raycastTarget = false;
  GameObject* needle = Box("Needle", compassFrame->transform(), {0.5f, 0}, {4, 12}, {0, 0}, kAccent);
  needle->GetComponent<Image>()->raycastTarget = false;
  compassFrame->AddComponent<Compass>()->CompassImage = strip->rectTransform();
  auto* compassWindow = compassFrame->AddComponent<CompassWindow>();
  compassWindow->pixelsPerDegree = 2;
  compassWindow->strip = strip->rectTransform();
  compassWindow->window = window->GetComponent<Image>();

  // Clock of timed missions, under the compass.
  GameObject* timePanel = Box("TimePanel", root, {0.5f, 1}, {220, 48}, {0, -92}, kPanel);
  gm->TimePanel = timePanel;
  gm->TimeText = Label("TimeText", timePanel->transform(), "", 28, {0.5f, 0.5f}, {220, 48}, {0, 0},
                       TextAnchor::MiddleCenter, kAccent, FontStyle::Bold);
  timePanel->SetActive(false);

  // Minimap frame, top right (the minimap camera draws inside it).
  GameObject* mapFrame = Box("Minimap", root, {1, 1}, {236, 236}, {-16, -16}, {0, 0, 0, 0});
  GameObject* rim = Box("Rim", mapFrame->transform(), {0.5f, 0.5f}, {236, 6}, {0, 115}, kAccent);
  rim->GetComponent<Image>()->raycastTarget = false;
  Box("RimB", mapFrame->transform(), {0.5f, 0.5f}, {236, 6}, {0, -115}, kAccent)->GetComponent<Image>()->raycastTarget = false;
  Box("RimL", mapFrame->transform(), {0.5f, 0.5f}, {6, 236}, {-115, 0}, kAccent)->GetComponent<Image>()->raycastTarget = false;
  Box("RimR", mapFrame->transform(), {0.5f, 0.5f}, {6, 236}, {115, 0}, kAccent)->GetComponent<Image>()->raycastTarget = false;
  mapFrame->GetComponent<Image>()->raycastTarget = false;

  // Pause button under the minimap.
  GameObject* pauseCanvas = MakeCanvas("PauseCanvas", 10);
  gm->PauseCanvas = pauseCanvas;
  Button* pause = MakeButton("PauseButton", root, "II", {1, 1}, {64, 64}, {-48, -290}, kPanel, [ref, pc = Ref<GameObject>(pauseCanvas)] {
    if (GameObject* g = pc.get()) g->SetActive(true);
    if (ref) ref->OnPause();
  });

  // The sliding objective list, left, with its open/close button.
  GameObject* quest = Box("QuestPanel", root, {0, 1}, {300, 220}, {-320, -228}, kPanel);
  auto* slide = quest->AddComponent<SlideTween>();
  slide->from = {-320, -228};
  slide->to = {16, -228};
  gm->QuestPanel = quest;
  Label("Title", quest->transform(), "Objectives", 22, {0.5f, 1}, {280, 34}, {0, -20}, TextAnchor::MiddleCenter, kAccent, FontStyle::Bold);
  GameObject* content = GameObject::CreateUI("QuestContent", quest->transform());
  content->rectTransform()->Fill();
  content->rectTransform()->sizeDelta = {0, -44};
  content->rectTransform()->anchoredPosition = {0, -22};
  content->AddComponent<VerticalStack>();
  gm->QuestContent = content->transform();
  Button* questButton = MakeButton("QuestButton", root, "", {0, 1}, {56, 56}, {16, -160}, kPanel, [ref] {
    if (ref) ref->OpenQuestPanel();
  });
  gm->OpenImage = Label("OpenImage", questButton->transform(), ">", 30, {0.5f, 0.5f}, {56, 56}, {0, 0}, TextAnchor::MiddleCenter,
                        Color::white(), FontStyle::Bold)->gameObject();
  gm->CloseImage = Label("CloseImage", questButton->transform(), "<", 30, {0.5f, 0.5f}, {56, 56}, {0, 0}, TextAnchor::MiddleCenter,
                         Color::white(), FontStyle::Bold)->gameObject();
  gm->CloseImage->SetActive(false);

  GameObject* row = GameObject::CreateTemplate("QuestInfo", true);
  row->rectTransform()->sizeDelta = {280, 48};
  row->AddComponent<Image>()->color = {1, 1, 1, 0.08f};
  GameObject* icon = GameObject::CreateUI("AnimalImage", row->transform());
  icon->rectTransform()->Anchor({0, 0.5f}, {40, 40}, {26, 0});
  icon->AddComponent<Image>()->sprite = CircleSprite({0.5f, 0.5f, 0.5f}, Color::white());
  GameObject* rowText = GameObject::CreateUI("KillDescription", row->transform());
  rowText->rectTransform()->Anchor({0, 0.5f}, {200, 40}, {80, 0});
  auto* killText = rowText->AddComponent<Text>();
  killText->fontSize = 22;
  killText->alignment = TextAnchor::MiddleLeft;
  auto* info = row->AddComponent<QuestInfo>();
  info->AnimalImage = icon->GetComponent<Image>();
  info->KillDescription = killText;
  gm->QuestInfoPrefab = row;

  // Special-attack buttons, right, in an arc over the bite button.
  auto* shortcuts = main->AddComponent<MissionShortcuts>();
  shortcuts->pauseButton = pause;
  shortcuts->pauseScreen = pauseCanvas;
  auto ring = CircleSprite({0.85f, 0.35f, 0.1f}, {1, 0.9f, 0.7f});
  for (int a = 0; a < attackButtons; ++a) {
    const float angle = (90.0f + a * (110.0f / std::max(1, attackButtons - 1))) * Mathf::Deg2Rad;
    Vector2 at{kBiteCentre.x + std::cos(angle) * 215, kBiteCentre.y + std::sin(angle) * 215};
    GameObject* button = Box(fmt::format("AttackButton{}", a).c_str(), root, {1, 0}, {84, 84}, at, Color::white());
    button->rectTransform()->pivot = {0.5f, 0.5f};
    auto* img = button->GetComponent<Image>();
    img->sprite = ring;
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    button->AddComponent<Button>();
    auto* timer = button->AddComponent<AttackTimer>();
    timer->AttackIndex = a;
    auto* press = button->AddComponent<AttackPress>();
    press->onPointerDown.AddPersistentListener([a, t = Ref<AttackTimer>(timer)] {
      if (AnimalController* c = PlayerController()) c->SpecialAttack(a);
      if (AttackTimer* timerOf = t.get()) timerOf->AttackCounter();
    });
    Label("Key", button->transform(), std::to_string(a + 1), 30, {0.5f, 0.5f}, {84, 84}, {0, 0}, TextAnchor::MiddleCenter,
          Color::white(), FontStyle::Bold);
    shortcuts->attackButtons.push_back(press);
    gm->AttackButton.push_back(button);
    button->SetActive(false);
  }

  // Pause screen.
  Transform* pr = pauseCanvas->transform();
  GameObject* shade = Box("Shade", pr, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.55f});
  shade->rectTransform()->Fill();
  GameObject* box = Box("Panel", pr, {0.5f, 0.5f}, {420, 300}, {0, 0}, kPanel);
  Label("Title", box->transform(), "Paused", 44, {0.5f, 1}, {400, 70}, {0, -50}, TextAnchor::MiddleCenter, kAccent, FontStyle::Bold);
  Button* resume = MakeButton("ResumeButton", box->transform(), "Resume", {0.5f, 0.5f}, {260, 64}, {0, 0}, {0.2f, 0.55f, 0.25f, 1},
                              [ref, pc = Ref<GameObject>(pauseCanvas)] {
                                if (ref) ref->OnResume();
                                if (GameObject* g = pc.get()) g->SetActive(false);
                              });
  MakeButton("HomeButton", box->transform(), "Home", {0.5f, 0.5f}, {260, 64}, {0, -84}, {0.45f, 0.3f, 0.2f, 1}, [ref, pc = Ref<GameObject>(pauseCanvas)] {
    if (GameObject* g = pc.get()) g->SetActive(false);
    if (ref) ref->OnHome();
  });
  shortcuts->resumeButton = resume;
  pauseCanvas->SetActive(false);
}

void BuildTouchControls(GameManager* gm) {
  GameObject* mobile = MakeCanvas("MobileCanvas", 1);
  gm->MobileCanvas = mobile;
  GameObject* ring = Box("Joystick", mobile->transform(), {0, 0}, {220, 220}, {170, 150}, {1, 1, 1, 0.9f});
  ring->rectTransform()->pivot = {0.5f, 0.5f};
  ring->GetComponent<Image>()->sprite = CircleSprite({0.1f, 0.1f, 0.12f, 0.35f}, {1, 1, 1, 0.6f});
  GameObject* knob = Box("Knob", ring->transform(), {0.5f, 0.5f}, {96, 96}, {0, 0}, Color::white());
  knob->GetComponent<Image>()->sprite = CircleSprite({0.9f, 0.9f, 0.92f, 0.85f}, {1, 1, 1, 1});
  knob->GetComponent<Image>()->raycastTarget = false;
  ring->AddComponent<TouchJoystick>()->knob = knob->rectTransform();
  Button* bite = MakeButton("BiteButton", mobile->transform(), "Bite", {1, 0}, {130, 130}, kBiteCentre, Color::white(), [] {
    if (AnimalController* c = PlayerController()) c->Bite();
  }, 28);
  bite->gameObject()->rectTransform()->pivot = {0.5f, 0.5f};
  bite->GetComponent<Image>()->sprite = CircleSprite({0.75f, 0.15f, 0.12f}, {1, 0.9f, 0.8f});
}

void BuildObjectivePanel(GameManager* gm) {
  GM ref(gm);
  GameObject* canvas = MakeCanvas("MissionObjectivePanel", 5);
  gm->MissionObjectivePanel = canvas;
  GameObject* shade = Box("Shade", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.45f});
  shade->rectTransform()->Fill();
  GameObject* box = Box("Panel", canvas->transform(), {0.5f, 0.5f}, {640, 340}, {0, 0}, kPanel);
  Label("Title", box->transform(), "Mission", 44, {0.5f, 1}, {600, 64}, {0, -46}, TextAnchor::MiddleCenter, kAccent, FontStyle::Bold);
  gm->MissionObjectiveText =
      Label("MissionObjectiveText", box->transform(), "", 28, {0.5f, 0.5f}, {580, 150}, {0, 10}, TextAnchor::MiddleCenter);
  MakeButton("ContinueButton", box->transform(), "Hunt!", {0.5f, 0}, {240, 64}, {0, 60}, {0.2f, 0.55f, 0.25f, 1}, [ref] {
    if (ref) ref->OnContinue();
  });
  canvas->SetActive(false);
}

void BuildEndScreens(GameManager* gm) {
  GM ref(gm);
  // Completion.
  GameObject* done = MakeCanvas("CanvasGameCompleted", 20);
  gm->CanvasGameCompleted = done;
  GameObject* box = Box("Panel", done->transform(), {0.72f, 0.5f}, {520, 380}, {0, -20}, kPanel);
  Transform* b = box->transform();
  Label("Title", b, "Mission Completed", 42, {0.5f, 1}, {500, 70}, {0, -48}, TextAnchor::MiddleCenter, kAccent, FontStyle::Bold);
  Label("CoinsLabel", b, "Coins", 26, {0.5f, 0.5f}, {200, 40}, {-120, 50}, TextAnchor::MiddleRight);
  Text* coins = Label("Scorecounter", b, "0", 40, {0.5f, 0.5f}, {220, 50}, {100, 50}, TextAnchor::MiddleLeft, {1, 0.85f, 0.2f}, FontStyle::Bold);
  coins->gameObject()->AddComponent<Scorecounter>();
  Label("DiamondsLabel", b, "Diamonds", 26, {0.5f, 0.5f}, {200, 40}, {-120, -5}, TextAnchor::MiddleRight);
  gm->DiamondText = Label("DiamondText", b, "0", 40, {0.5f, 0.5f}, {220, 50}, {100, -5}, TextAnchor::MiddleLeft, {0.5f, 0.85f, 1}, FontStyle::Bold);
  MakeButton("NextButton", b, "Next", {0.5f, 0}, {200, 64}, {110, 60}, {0.2f, 0.55f, 0.25f, 1}, [ref] {
    if (ref) ref->OnNext();
  });
  MakeButton("HomeButton", b, "Home", {0.5f, 0}, {200, 64}, {-110, 60}, {0.45f, 0.3f, 0.2f, 1}, [ref] {
    if (ref) ref->OnHome();
  });
  done->SetActive(false);

  // Failure.
  GameObject* failed = MakeCanvas("CanvasGameFailed", 20);
  gm->CanvasGameFailed = failed;
  GameObject* shade = Box("Shade", failed->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.25f, 0, 0, 0.4f});
  shade->rectTransform()->Fill();
  GameObject* fbox = Box("Panel", failed->transform(), {0.5f, 0.5f}, {560, 360}, {0, 0}, kPanel);
  Transform* f = fbox->transform();
  Label("Title", f, "Mission Failed", 44, {0.5f, 1}, {540, 70}, {0, -48}, TextAnchor::MiddleCenter, {1, 0.35f, 0.3f}, FontStyle::Bold);
  MakeButton("RestartButton", f, "Restart", {0.5f, 0.5f}, {240, 60}, {-130, 10}, {0.2f, 0.55f, 0.25f, 1}, [ref] {
    if (ref) ref->OnRestart();
  });
  MakeButton("HomeButton", f, "Home", {0.5f, 0.5f}, {240, 60}, {130, 10}, {0.45f, 0.3f, 0.2f, 1}, [ref] {
    if (ref) ref->OnHome();
  });
  MakeButton("SkipButton", f, "Skip Level", {0.5f, 0}, {300, 60}, {0, 60}, {0.25f, 0.35f, 0.6f, 1}, [ref] {
    if (ref) ref->RewardLevel();
  });
  failed->SetActive(false);

  // Loading overlay.
  GameObject* loading = MakeCanvas("LaodingGame", 30);
  gm->LaodingGame = loading;
  GameObject* back = Box("Back", loading->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.04f, 0.05f, 0.06f, 1});
  back->rectTransform()->Fill();
  Label("Text", loading->transform(), "Loading...", 48, {0.5f, 0.5f}, {600, 80}, {0, 0}, TextAnchor::MiddleCenter, kAccent, FontStyle::Bold);
  loading->SetActive(false);
}

}  // namespace

void BuildGameplayScene(Scene&, const GameContent&) {
  CharacterManager* animals = CharacterManager::Instance.get();
  if (animals) ResolveAnimalArt(*animals);
  if (LevelManager* levels = LevelManager::Instance.get()) ResolveSpeciesIcons(*levels);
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
  GameObject* cub = GameObject::Create("Cub");
  cub->transform()->SetPosition({-2.5f, GroundAt(-2.5f, 1.5f), 1.5f});
  cub->transform()->SetEulerAngles({0, 30, 0});
  SkinnedMeshRenderer* cubBody = AddBody(GameObject::Create("Body", cub->transform()), LookOf("wolf-cub"), 0);
  cub->AddComponent<AnimalBody>()->AnimalBodyMesh = cubBody;
  cub->AddComponent<Assigner>()->babyWolfMesh = cubBody;
  cub->AddComponent<BlobShadow>()->radius = 0.4f;
  cub->AddComponent<CubFollow>()->walkArea = {-kPlayArea, -kPlayArea, 2 * kPlayArea, 2 * kPlayArea};

  GameObject* intro = GameObject::Create("cameraanim");
  auto* flyover = intro->AddComponent<IntroFlyover>();
  flyover->centre = {0, GroundAt(0, 5) + 1, 5};
  auto* introCam = intro->AddComponent<Camera>();
  introCam->depth = 2;
  introCam->cullingMask = ~(1 << kMinimapLayer);
  intro->SetActive(false);
  GameObject* foxes = GameObject::Create("foxeses");
  for (int k = 0; k < 3; ++k) {
    GameObject* fox = GameObject::Create(fmt::format("Fox{}", k), foxes->transform());
    fox->transform()->SetPosition({-2.0f + 2.0f * k, GroundAt(-2.0f + 2.0f * k, 5), 5.0f + (k % 2)});
    fox->transform()->SetEulerAngles({0, 200.0f - 20 * k, 0});
    AddBody(fox, LookOf("fox"), 0);
  }
  foxes->SetActive(false);
  gm->cameraanim = intro;
  gm->foxeses = foxes;

  // The follow camera and the minimap camera.
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0, 4, -8});
  cameraObject->transform()->LookAt(Vector3(0, 1, 0));
  auto* mainCam = cameraObject->AddComponent<Camera>();
  mainCam->farClipPlane = 400;
  mainCam->cullingMask = ~(1 << kMinimapLayer);
  cameraObject->AddComponent<MyCamera>();
  GameObject* mapCamera = GameObject::Create("MinimapCamera");
  auto* mapCam = mapCamera->AddComponent<Camera>();
  mapCam->depth = 1;
  mapCam->fieldOfView = 60;
  // Inside the display's minimap frame (236 units square, 16 from the top right corner, 6 of rim).
  mapCam->rect = {1 - (224.0f + 22) / 1280, 1 - (224.0f + 22) / 720, 224.0f / 1280, 224.0f / 720};
  mapCam->clearFlags = CameraClearFlags::SolidColor;
  mapCam->backgroundColor = {0.1f, 0.2f, 0.1f, 1};
  mapCamera->transform()->SetEulerAngles({90, 0, 0});
  mapCamera->AddComponent<MinimapFollow>();

  int mostAttacks = 5;
  if (animals)
    for (const auto& c : animals->Characters) mostAttacks = std::max(mostAttacks, static_cast<int>(c.CharacterAttack.size()));
  BuildHud(gm, mostAttacks);
  BuildTouchControls(gm);
  BuildObjectivePanel(gm);
  BuildEndScreens(gm);
  GameObject* music = GameObject::Create("gameplaymusic");
  music->SetActive(false);
  gm->gameplaymusic = music;
}

}  // namespace bf
