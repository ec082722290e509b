#include "content/GameplayScene.h"

#include "content/MenuWidgets.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "camera/Compass.h"
#include "camera/MyCamera.h"
#include "content/Game.h"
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
#include "menu/TriggerOver.h"
#include "gameplay/AttackTimer.h"
#include "gameplay/CompassWindow.h"
#include "gameplay/CubFollow.h"
#include "gameplay/GameManager.h"
#include "platform/sdk/BannerSafeArea.h"
#include "platform/ui/PadNavigationArea.h"
#include "platform/ui/Slider.h"
#include "gameplay/InitSpcialAttack.h"
#include "gameplay/IntroFlyover.h"
#include "gameplay/MeatPiece.h"
#include "platform/packages/Minimap.h"
#include "gameplay/MissionShortcuts.h"
#include "gameplay/PlayerDeath.h"
#include "gameplay/HitMarks.h"
#include "gameplay/PlayerVitals.h"
#include "platform/audio/AudioSource.h"
#include "gameplay/QuestInfo.h"
#include "platform/packages/TweenAnimation.h"
#include "gameplay/SpecialAttackEffect.h"
#include "gameplay/TouchJoystick.h"
#include "platform/ui/VerticalLayoutGroup.h"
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
  g->AddComponent<menuui::FitReference>();  // the whole 1280x720 layout on any window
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

// The player's vitals, bottom centre clear of the joystick and the attack buttons: health as a
// bar with its number, stamina under it while it runs, and the red flash of a hit behind the whole
// display.
void BuildVitals(Transform* root) {
  auto* vitals = root->gameObject()->AddComponent<PlayerVitals>();
  GameObject* flash = Box("HurtFlash", root, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.85f, 0.05f, 0.05f, 0});
  flash->rectTransform()->Fill();
  flash->GetComponent<Image>()->raycastTarget = false;
  flash->SetActive(false);
  vitals->HurtFlash = flash->GetComponent<Image>();
  vitals->HurtSound = root->gameObject()->AddComponent<AudioSource>();

  auto bar = [&](const char* name, Vector2 size, float y, Color back, Color fill, Ref<Image>* out, Ref<Image>* trail) {
    GameObject* b = Box(name, root, {0.5f, 0}, size, {0, y}, back);
    b->GetComponent<Image>()->raycastTarget = false;
    if (trail) {
      GameObject* t = Box("Trail", b->transform(), {0.5f, 0.5f}, size - Vector2(6, 6), {0, 0}, {1, 0.85f, 0.6f, 1});
      auto* img = t->GetComponent<Image>();
      img->type = Image::Type::Filled;
      img->fillMethod = Image::FillMethod::Horizontal;
      img->raycastTarget = false;
      *trail = img;
    }
    GameObject* f = Box("Fill", b->transform(), {0.5f, 0.5f}, size - Vector2(6, 6), {0, 0}, fill);
    auto* img = f->GetComponent<Image>();
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->raycastTarget = false;
    *out = img;
    return b;
  };
  GameObject* health = bar("HealthBar", {440, 34}, 78, {0.08f, 0.08f, 0.1f, 0.85f}, {0.85f, 0.18f, 0.16f, 1},
                           &vitals->HealthFill, &vitals->HealthTrail);
  vitals->HealthText = Label("HealthValue", health->transform(), "", 22, {0.5f, 0.5f}, {440, 34}, {0, 0},
                             TextAnchor::MiddleCenter, Color::white(), FontStyle::Bold);
  vitals->HealthText->raycastTarget = false;
  GameObject* stamina = bar("StaminaBar", {440, 16}, 52, {0.08f, 0.08f, 0.1f, 0.85f}, {0.95f, 0.8f, 0.25f, 1},
                            &vitals->StaminaFill, nullptr);
  stamina->SetActive(false);
  vitals->StaminaBar = stamina;
}

void BuildHud(GameManager* gm, int attackButtons) {
  GM ref(gm);
  GameObject* main = MakeCanvas("MainCanvas", 0);
  gm->MainCanvas = main;
  Transform* root = main->transform();
  BuildVitals(root);
  GameObject* marks = GameObject::CreateUI("HitMarks", root);
  marks->rectTransform()->Fill();
  marks->AddComponent<HitMarks>();

  // Player panel, top left.
  GameObject* panel = Box("PlayerPanel", root, {0, 1}, {380, 132}, {16, -16}, kPanel);
  panel->rectTransform()->pivot = {0, 1};
  Transform* p = panel->transform();
  GameObject* portrait = Box("PlayerImage", p, {0, 1}, {104, 104}, {14, -14}, Color::white());
  portrait->rectTransform()->pivot = {0, 1};
  gm->PlayerImage = portrait->GetComponent<Image>();
  // The name has the first row to itself (a long one shrinks to fit); the level shares the health row.
  gm->PlayerName = Label("PlayerName", p, "", 24, {0, 1}, {236, 30}, {130, -12}, TextAnchor::MiddleLeft, Color::white(), FontStyle::Bold);
  gm->PlayerName->rectTransform()->pivot = {0, 1};
  gm->PlayerName->resizeTextForBestFit = true;
  gm->PlayerName->resizeTextMinSize = 12;
  gm->PlayerLevel = Label("PlayerLevel", p, "", 18, {0, 1}, {110, 26}, {256, -46}, TextAnchor::MiddleRight, kAccent, FontStyle::Bold);
  gm->PlayerLevel->rectTransform()->pivot = {0, 1};
  gm->SliderTextPlayerHealth = Label("HealthText", p, "", 20, {0, 1}, {124, 26}, {130, -46}, TextAnchor::MiddleLeft,
                                     {0.55f, 1, 0.55f});
  gm->SliderTextPlayerHealth->rectTransform()->pivot = {0, 1};
  GameObject* xpBack = Box("XPSlider", p, {0, 1}, {236, 16}, {130, -80}, {0.2f, 0.2f, 0.25f, 1});
  xpBack->rectTransform()->pivot = {0, 1};
  GameObject* xpFill = Box("Fill", xpBack->transform(), {0.5f, 0.5f}, {236, 16}, {0, 0}, {0.3f, 0.65f, 1, 1});
  auto* fillImage = xpFill->GetComponent<Image>();
  fillImage->type = Image::Type::Filled;
  fillImage->fillMethod = Image::FillMethod::Horizontal;
  auto* xp = xpBack->AddComponent<Slider>();
  xp->fillImage = fillImage;
  xp->interactable = false;  // a display bar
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

  // Minimap, top right: north up round the player's animal, with the objective species as dots.
  GameObject* mapFrame = GameObject::CreateUI("Minimap", root);
  mapFrame->rectTransform()->Anchor({1, 1}, {236, 236}, {-16, -16});
  auto* minimap = mapFrame->AddComponent<Minimap>();
  minimap->worldRadius = 45;
  minimap->raycastTarget = false;
  minimap->panelColor = {0.1f, 0.16f, 0.11f, 1};
  GameObject* rim = Box("Rim", mapFrame->transform(), {0.5f, 0.5f}, {236, 6}, {0, 115}, kAccent);
  rim->GetComponent<Image>()->raycastTarget = false;
  Box("RimB", mapFrame->transform(), {0.5f, 0.5f}, {236, 6}, {0, -115}, kAccent)->GetComponent<Image>()->raycastTarget = false;
  Box("RimL", mapFrame->transform(), {0.5f, 0.5f}, {6, 236}, {-115, 0}, kAccent)->GetComponent<Image>()->raycastTarget = false;
  Box("RimR", mapFrame->transform(), {0.5f, 0.5f}, {6, 236}, {115, 0}, kAccent)->GetComponent<Image>()->raycastTarget = false;

  // Pause button at the top, left of the minimap: clear of the attack buttons whatever the banner.
  GameObject* pauseCanvas = MakeCanvas("PauseCanvas", 10);
  pauseCanvas->AddComponent<PadNavigationArea>();
  gm->PauseCanvas = pauseCanvas;
  Button* pause = MakeButton("PauseButton", root, "II", {1, 1}, {64, 64}, {-264, -16}, kPanel, [ref, pc = Ref<GameObject>(pauseCanvas)] {
    if (GameObject* g = pc.get()) g->SetActive(true);
    if (ref) ref->OnPause();
  });

  // The sliding objective list, left, with its open/close button.
  GameObject* quest = Box("QuestPanel", root, {0, 1}, {300, 220}, {-320, -228}, kPanel);
  TweenConfig open;
  open.id = "Open";
  open.duration = 0.35f;
  open.ease = TweenEase::OutQuad;
  open.fromPosition = {-320, -228};
  open.toPosition = {16, -228};
  quest->AddComponent<TweenAnimation>()->tweens = {open};
  gm->QuestPanel = quest;
  Label("Title", quest->transform(), "Objectives", 22, {0.5f, 1}, {280, 34}, {0, -20}, TextAnchor::MiddleCenter, kAccent, FontStyle::Bold);
  GameObject* content = GameObject::CreateUI("QuestContent", quest->transform());
  content->rectTransform()->Fill();
  content->rectTransform()->sizeDelta = {0, -44};
  content->rectTransform()->anchoredPosition = {0, -22};
  auto* rows = content->AddComponent<VerticalLayoutGroup>();
  rows->padding = {4, 4, 4, 4};
  rows->spacing = 6;
  rows->childControlWidth = true;
  rows->childForceExpandWidth = true;
  rows->childForceExpandHeight = false;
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
    // A radius at which six buttons of 84 stay apart.
    Vector2 at{kBiteCentre.x + std::cos(angle) * 232, kBiteCentre.y + std::sin(angle) * 232};
    GameObject* button = Box(fmt::format("AttackButton{}", a).c_str(), root, {1, 0}, {84, 84}, at, Color::white());
    button->rectTransform()->pivot = {0.5f, 0.5f};
    auto* img = button->GetComponent<Image>();
    img->sprite = ring;
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    button->AddComponent<Button>();
    auto* timer = button->AddComponent<AttackTimer>();
    timer->AttackIndex = a;
    auto* press = button->AddComponent<TriggerOver>();
    press->onPointerDown.AddPersistentListener([a, t = Ref<AttackTimer>(timer)](PointerEventData&) {
      // Only an attack that starts costs its cool-down: a press while another attack plays is lost.
      AnimalController* c = PlayerController();
      if (!c || !c->SpecialAttack(a)) return;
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

  // The mission's banner sits along the top: the displays hanging from the top edge move under it.
  for (int i = 0; i < root->childCount(); ++i) {
    GameObject* child = root->GetChild(i)->gameObject();
    if (RectTransform* rt = child->rectTransform(); rt && rt->anchorMin.y >= 1.0f && rt->anchorMax.y >= 1.0f)
      child->AddComponent<BannerSafeArea>();
  }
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
  canvas->AddComponent<PadNavigationArea>();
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
  // The controls, where every mission starts, for a player who has not found them yet.
  GameObject* controls = Box("Controls", canvas->transform(), {0.5f, 0.5f}, {1080, 76}, {0, -222}, kPanel);
  controls->GetComponent<Image>()->raycastTarget = false;
  Label("ControlsHint", controls->transform(),
        "Move: WASD, arrows, left stick or the on-screen stick   Run: Shift or right shoulder\n"
        "Bite: F, X button or Bite   Special attacks: 1 to 5 or their buttons   Pause: Esc   Zoom: mouse wheel",
        20, {0.5f, 0.5f}, {1060, 68}, {0, 0}, TextAnchor::MiddleCenter, Color(1, 1, 1, 0.95f));
  canvas->SetActive(false);
}

void BuildEndScreens(GameManager* gm) {
  GM ref(gm);
  // Completion.
  GameObject* done = MakeCanvas("CanvasGameCompleted", 20);
  done->AddComponent<PadNavigationArea>();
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
  failed->AddComponent<PadNavigationArea>();
  gm->CanvasGameFailed = failed;
  GameObject* shade = Box("Shade", failed->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.25f, 0, 0, 0.4f});
  shade->rectTransform()->Fill();
  GameObject* fbox = Box("Panel", failed->transform(), {0.5f, 0.5f}, {560, 360}, {0, 0}, kPanel);
  Transform* f = fbox->transform();
  Label("Title", f, "Mission Failed", 44, {0.5f, 1}, {540, 70}, {0, -48}, TextAnchor::MiddleCenter, {1, 0.35f, 0.3f}, FontStyle::Bold);
  gm->FailureReasonText = Label("Reason", f, "", 26, {0.5f, 1}, {540, 40}, {0, -106}, TextAnchor::MiddleCenter, Color::white());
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
  // Catalogues made outside the splash and the menu (tools, tests) are resolved here; resolved
  // entries are left as they are.
  if (animals) ResolveCatalogueArt(*animals);
  if (LevelManager* levels = LevelManager::Instance.get()) ResolveLevelArt(*levels);
  const LevelManager::Levels* level = LevelManager::Instance ? LevelManager::Instance->LevelAt(GlobalValues::CurrentLevel) : nullptr;
  const bool snowMap = level && level->Enironment == LevelManager::Enironment::Snow;

  RenderSettings::Reset();
  RenderSettings::Get().ambientLight = {0.42f, 0.44f, 0.5f, 1};

  GameObject* managerObject = GameObject::Create("GameManager");
  auto* gm = managerObject->AddComponent<GameManager>();
  gm->Setting.resize(2);
  gm->Setting[0] = {GameManager::Times::Day, {"DaySky", SkyMaterial(false)}, 50, -35, 0, {1.0f, 0.96f, 0.88f, 1}};
  gm->Setting[1] = {GameManager::Times::Night, {"NightSky", SkyMaterial(true)}, 35, 150, 0, {0.45f, 0.52f, 0.8f, 1}};
  RenderSettings::Get().skybox = gm->Setting[0]._SkyBox.value;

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
  BuildHud(gm, mostAttacks);
  BuildTouchControls(gm);
  BuildObjectivePanel(gm);
  BuildEndScreens(gm);
  SaveNotice::Add();
  GameObject* music = GameObject::Create("gameplaymusic");
  music->SetActive(false);
  gm->gameplaymusic = music;
}

}  // namespace bf
