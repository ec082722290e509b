#include "content/MenuScene.h"

#include <algorithm>
#include <string>

#include "camera/MyCamera.h"
#include "content/LevelSelectPanel.h"
#include "content/MenuArt.h"
#include "platform/sdk/BannerSafeArea.h"
#include "content/art/CatalogueArt.h"
#include "content/SettingsPanel.h"
#include "content/art/Canvas.h"
#include "content/art/MeshBuilder.h"
#include "core/AnimalBody.h"
#include "core/Assigner.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "core/SpecialAttackButton.h"
#include "levels/LevelManager.h"
#include "menu/AnimalCutomization.h"
#include "gameplay/AttackTimer.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuBackKey.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "menu/SkinPicker.h"
#include "platform/ui/Slider.h"
#include "menu/TriggerOver.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/sdk/ConsentQuestion.h"
#include "platform/sdk/ReleaseSettings.h"
#include "shell/CoinsAndGemUpdate.h"
#include "shell/Setting.h"
#include "shell/SaveNotice.h"

namespace bf {
namespace {

using namespace menuui;
namespace c = menuui::colors;

constexpr Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kCentre{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottom{0.5f, 0}, kBottomLeft{0, 0}, kBottomRight{1, 0};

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

// --- widgets of the menu manager ---

// What the panels' controls do between the manager's own handlers: opening and closing views.
// Held by the controls' listeners, so it lives as long as the scene's buttons.
struct Wiring {
  Ref<MainMenuManager> m;
  Ref<AnimalCutomization> custom;
  Ref<GameObject> mainMenuPanels, animalPanel, customizePanel, skinPanel, customizeCamera, infoView, upgradeView;
  Ref<CoinsAndGemUpdate> wallet;
  Ref<Image> infoTab, upgradeTab;
  Ref<GameObject> animalsBack;  // the way back from the animal browser

  void ShowTab(bool upgrade) {
    if (upgrade && custom) custom->LoadCustomzationPanel();
    if (infoView) infoView->SetActive(!upgrade);
    if (upgradeView) upgradeView->SetActive(upgrade);
    if (infoTab) infoTab->color = upgrade ? menuui::colors::neutral : menuui::colors::accent;
    if (upgradeTab) upgradeTab->color = upgrade ? menuui::colors::accent : menuui::colors::neutral;
  }
  void ShowMain(bool on) {
    if (mainMenuPanels) mainMenuPanels->SetActive(on);
    if (animalPanel) animalPanel->SetActive(on);
    if (animalsBack) animalsBack->SetActive(false);
  }
  // The animal browser: the showroom alone, its details and shop, with a way back to the menu.
  void OpenAnimals() {
    if (mainMenuPanels) mainMenuPanels->SetActive(false);
    if (animalPanel) animalPanel->SetActive(true);
    if (animalsBack) animalsBack->SetActive(true);
  }
  void OpenCustomize() {
    if (!m || !customizePanel) return;
    ShowMain(false);
    customizePanel->SetActive(true);
    if (customizeCamera) customizeCamera->SetActive(true);
    m->LoadCustomizepanel();
    ShowTab(false);
  }
  void CloseCustomize() {
    if (custom) custom->DestroyPanelModel();
    if (customizePanel) customizePanel->SetActive(false);
    if (customizeCamera) customizeCamera->SetActive(false);
    ShowMain(true);
    // Upgrades change what the details panel shows.
    if (m) m->ShowCharacterDeatil(m->currentIndex);
  }
  void OpenSkins() {
    if (!skinPanel || !m) return;
    // The picker sells the player's animal's skins, so that animal takes the stand again.
    const int n = m->_CharacterManager ? static_cast<int>(m->_CharacterManager->Characters.size()) : 0;
    for (int step = 0; step < n && m->currentIndex != m->SpawnedCharacterIndex; ++step) m->NextCharacter();
    ShowMain(false);
    m->OpenSkinPicker();
    // The animal stands in the free part of the screen, left of the picker.
    if (auto* cam = m && m->MyCamera ? m->MyCamera->GetComponent<Camera>() : nullptr) cam->rect = {0, 0, 0.64f, 1};
  }
  void SaveName() {
    if (custom) custom->EnterPlayerName();
    if (m) m->ShowCharacterDeatil(m->currentIndex);
  }
  void BuySkin() {
    if (m) m->OnTexturePurchase();
    if (wallet) wallet->UpdateTextsFunc();
  }
  void ConfirmName() {
    if (!m) return;
    const bool firstSkin = GlobalValues::WolfTexturePanelFirstTime == 0;
    m->EnterPlayerName();
    m->OnButtonConfirm();
    m->ShowCharacterDeatil(m->currentIndex);
    // A new player picks the first skin right after naming themself.
    if (firstSkin) OpenSkins();
  }
};

// A control's action that calls one handler of the manager.
std::function<void()> Call(MainMenuManager* manager, void (MainMenuManager::*f)()) {
  return [m = Ref<MainMenuManager>(manager), f] {
    if (m) (m.get()->*f)();
  };
}

struct Builder {
  MenuScene& menu;
  MainMenuManager* m;
  AnimalCutomization* custom;
  std::shared_ptr<Wiring> w = std::make_shared<Wiring>();
  GameObject* customizeCamera = nullptr;
  GameObject* infoView = nullptr;
  GameObject* upgradeView = nullptr;
  CoinsAndGemUpdate* wallet = nullptr;
  Button* infoTab = nullptr;
  Button* upgradeTab = nullptr;
  GameObject* animalsBack = nullptr;

  Button* Btn(Transform* parent, std::string name, std::string caption, Vector2 at, Vector2 size, Vector2 pos, Color col,
              std::function<void()> action, int fontSize = 24) {
    return MakeButton(parent, std::move(name), std::move(caption), at, size, pos, col, m, std::move(action), fontSize);
  }

  void TopBar(Transform* canvas) {
    GameObject* bar = Node(canvas, "TopBar", kTop, {1280, 64}, {0, 0});
    bar->rectTransform()->anchorMin = {0, 1};
    bar->rectTransform()->anchorMax = {1, 1};
    bar->rectTransform()->sizeDelta = {0, 64};
    Label(bar->transform(), "Title", "BRAKENFELL", kLeft, {360, 48}, {24, 0}, 34, TextAnchor::MiddleLeft, c::accent, true);
    Image* coins = Box(bar->transform(), "Coins", kRight, {190, 46}, {-230, 0}, c::panel);
    Icon(coins->transform(), "Icon", menuart::Coin(), kLeft, {36, 36}, {6, 0});
    Text* coinText = Label(coins->transform(), "Value", "0", kRight, {136, 40}, {-10, 0}, 26, TextAnchor::MiddleRight,
                           c::text, true);
    Image* gems = Box(bar->transform(), "Diamonds", kRight, {190, 46}, {-24, 0}, c::panel);
    Icon(gems->transform(), "Icon", menuart::Diamond(), kLeft, {36, 36}, {6, 0});
    Text* gemText = Label(gems->transform(), "Value", "0", kRight, {136, 40}, {-10, 0}, 26, TextAnchor::MiddleRight,
                          c::text, true);
    wallet = bar->AddComponent<CoinsAndGemUpdate>();
    wallet->coinText = coinText;
    wallet->diamondText = gemText;
    m->TotalCoins = coinText;
  }

  void MainMenu(Transform* screens) {
    GameObject* group = Node(screens, "MainMenuPanels", kLeft, {260, 580}, {24, -20});
    menu.mainMenuPanels = group;
    m->MainMenuPanels = group;
    menu.playAction = std::make_shared<std::function<void()>>([menuRef = Ref<MainMenuManager>(m)] {
      if (menuRef) menuRef->OnPlay();
    });
    menu.AddMainMenuButton("PLAY", [action = menu.playAction] { (*action)(); }, c::go);
    menu.AddMainMenuButton("CUSTOMISE", [w = w] { w->OpenCustomize(); });
    menu.AddMainMenuButton("SKINS", [w = w] { w->OpenSkins(); });
    menu.AddMainMenuButton("ANIMALS", [w = w] { w->OpenAnimals(); });
    menu.AddMainMenuButton("+500 FREE COINS", Call(m, &MainMenuManager::MenuRewardCall), Color{0.62f, 0.45f, 0.1f, 1});
    menu.AddMainMenuButton("RATE US", Call(m, &MainMenuManager::RateUs));
    const std::string moreGames = menu.links.moreGames.empty() ? std::string() : menu.links.moreGames.front();
    menu.AddMainMenuButton("MORE GAMES", [mr = Ref<MainMenuManager>(m), moreGames] {
      if (mr) mr->MoreGames(moreGames);
    });
    menu.AddMainMenuButton("SHARE", Call(m, &MainMenuManager::OnAndroidTextSharingClick));
  }

  void Showroom(Transform* screens) {
    GameObject* panel = Fill(screens, "AnimalPanel");
    menu.animalPanel = panel;
    m->AnimalPanel = panel;
    Transform* p = panel->transform();
    // Browse controls either side of the stand.
    for (bool right : {false, true}) {
      Button* b = Btn(p, right ? "Next" : "Prev", "", kBottom, {70, 70}, {right ? 122.0f : -318.0f, 40}, c::panel,
                      Call(m, right ? &MainMenuManager::NextCharacter : &MainMenuManager::PrevCharacter));
      Icon(b->transform(), "Arrow", menuart::Arrow(right), kCentre, {56, 56});
    }
    Image* plate = Box(p, "Nameplate", kBottom, {290, 70}, {-100, 40}, c::panel);
    auto* nameplate = plate->gameObject()->AddComponent<AnimalNameplate>();
    nameplate->animalName = Label(plate->transform(), "AnimalName", "", kCentre, {280, 40}, {0, 8}, 30,
                                  TextAnchor::MiddleCenter, c::text, true);
    Image* locked = Box(plate->transform(), "Locked", kBottom, {250, 26}, {0, -12}, c::danger);
    Label(locked->transform(), "Text", "LOCKED - VIEW ONLY", kCentre, {240, 24}, {0, 0}, 16, TextAnchor::MiddleCenter,
          c::text, true);
    nameplate->lockedBadge = locked->gameObject();
    Details(p);
    Button* back = Btn(p, "AnimalsBack", "BACK", kTopLeft, {150, 52}, {24, -76}, c::neutral, [w = w] { w->ShowMain(true); });
    back->gameObject()->SetActive(false);
    animalsBack = back->gameObject();
  }

  void Details(Transform* parent) {
    Image* box = Box(parent, "Details", kTopRight, {430, 630}, {-20, -76}, c::panel);
    Transform* d = box->transform();
    m->CharacterName = Label(d, "PlayerName", "", kTopLeft, {300, 40}, {20, -14}, 28, TextAnchor::MiddleLeft, c::accent, true);
    Label(d, "LevelLabel", "LEVEL", kTopRight, {80, 20}, {-20, -10}, 14, TextAnchor::MiddleRight, c::muted);
    m->CharacterLevel = Label(d, "Level", "", kTopRight, {80, 32}, {-20, -28}, 28, TextAnchor::MiddleRight, c::text, true);

    auto statBar = [&](const char* name, const char* caption, float y, Color fill, Ref<Text>& value, Ref<Slider>& bar,
                       Ref<Text>& barText) {
      Label(d, std::string(name) + "Label", caption, kTopLeft, {200, 24}, {20, y}, 18, TextAnchor::MiddleLeft, c::muted);
      value = Label(d, std::string(name) + "Value", "", kTopRight, {160, 24}, {-20, y}, 18, TextAnchor::MiddleRight, c::text, true);
      bar = Bar(d, std::string(name) + "Bar", kTopLeft, {390, 22}, {20, y - 28}, fill);
      barText = Label(bar->transform(), "Caption", "", kCentre, {380, 20}, {0, 0}, 15, TextAnchor::MiddleCenter, c::text, true);
    };
    statBar("Health", "HEALTH", -60, {0.85f, 0.25f, 0.25f, 1}, m->CharacterHealth, m->SliderCharacterHealth,
            m->SliderTextCharacterHealth);
    statBar("XP", "EXPERIENCE", -120, {0.3f, 0.6f, 0.95f, 1}, m->CharacterXP, m->SliderCharacterXP, m->SliderTextCharacterXP);

    struct Attr {
      const char* name;
      const char* caption;
      Ref<Text>* field;
    } attrs[] = {{"AttHealth", "Health", &m->CharacterAttHealth},
                 {"AttDamage", "Damage", &m->CharacterAttDamage},
                 {"AttDefence", "Defence", &m->CharacterAttDefence},
                 {"AttSpeed", "Speed", &m->CharacterAttMovtSpeed}};
    for (int i = 0; i < 4; ++i) {
      const Vector2 pos{20.0f + (i % 2) * 200.0f, -188.0f - (i / 2) * 44.0f};
      Image* cell = Box(d, attrs[i].name, kTopLeft, {190, 38}, pos, c::panelLight);
      Label(cell->transform(), "Label", attrs[i].caption, kLeft, {110, 30}, {12, 0}, 17, TextAnchor::MiddleLeft, c::muted);
      *attrs[i].field = Label(cell->transform(), "Value", "", kRight, {80, 30}, {-12, 0}, 20, TextAnchor::MiddleRight,
                              c::text, true);
    }

    Label(d, "AttacksTitle", "SPECIAL ATTACKS", kTopLeft, {300, 26}, {20, -284}, 18, TextAnchor::MiddleLeft, c::muted, true);
    size_t slots = 0;
    for (const auto& a : menu.content->animals) slots = std::max(slots, a.CharacterAttack.size());
    for (size_t i = 0; i < slots; ++i) {
      const Vector2 pos{20.0f + (i % 3) * 132.0f, -316.0f - static_cast<float>(i / 3) * 112.0f};
      GameObject* slot = Node(d, "Attack" + std::to_string(i), kTopLeft, {126, 104}, pos);
      Image* highlight = Box(slot->transform(), "Selected", kCentre, {126, 104}, {0, 0}, c::accent);
      highlight->raycastTarget = false;
      Image* bg = Box(slot->transform(), "Background", kCentre, {118, 96}, {0, 0}, c::panelLight);
      bg->raycastTarget = true;
      auto* sab = slot->AddComponent<SpecialAttackButton>();
      sab->AttackImage = Icon(slot->transform(), "Icon", nullptr, kTop, {50, 50}, {0, -6});
      sab->AttackName = Label(slot->transform(), "Name", "", kBottom, {116, 22}, {0, 22}, 15, TextAnchor::MiddleCenter,
                              c::text, true);
      GameObject* dmg = Node(slot->transform(), "DamageRow", kBottom, {116, 20}, {0, 4});
      Label(dmg->transform(), "Caption", "DMG", kLeft, {50, 18}, {14, 0}, 13, TextAnchor::MiddleLeft, c::muted);
      sab->AttackDamage = Label(dmg->transform(), "Value", "", kRight, {50, 18}, {-14, 0}, 14, TextAnchor::MiddleRight,
                                c::text, true);
      Image* lock = Icon(slot->transform(), "Padlock", menuart::Padlock(), kTopRight, {30, 30}, {-4, -4});
      sab->LockImage = lock->gameObject();
      sab->SelectedIcon = highlight->gameObject();
      highlight->gameObject()->SetActive(false);
      // A press selects the slot in the shop (the filter forwards it); the slot's button gives the press feedback.
      slot->AddComponent<Image>()->color = Color::clear();
      slot->AddComponent<Button>();
      slot->AddComponent<AttackTimer>()->AttackIndex = static_cast<int>(i);
      slot->AddComponent<TriggerOver>();
      m->Attacks.push_back(slot);
    }

    Label(d, "ShopHint", "Tap an attack to see its price.", kBottomLeft, {390, 22}, {20, 76}, 15, TextAnchor::MiddleLeft,
          c::muted);
    Image* priceBox = Box(d, "PriceBox", kBottomLeft, {200, 52}, {20, 18}, c::panelLight);
    Icon(priceBox->transform(), "Coin", menuart::Coin(), kLeft, {34, 34}, {10, 0});
    m->AbilityPrice = Label(priceBox->transform(), "Price", "-", kRight, {140, 40}, {-14, 0}, 26, TextAnchor::MiddleRight,
                            c::accent, true);
    // The purchase plays its own click, so this button has no click listener of its own.
    Button* buy = MakeButton(d, "BuyButtonSpecialAttack", "BUY ATTACK", kBottomRight, {190, 52}, {-20, 18}, c::go, nullptr);
    m->BuyButtonSpecialAttack = buy->gameObject();
    buy->gameObject()->SetActive(false);
  }

  void NotEnoughCoins(Transform* overlays) {
    Transform* box = nullptr;
    GameObject* panel = Modal(overlays, "NoShopPanel", {520, 270}, &box);
    Icon(box, "Coin", menuart::Coin(), kTop, {64, 64}, {0, -18});
    Label(box, "Title", "Not enough coins", kTop, {480, 44}, {0, -88}, 32, TextAnchor::MiddleCenter, c::text, true);
    Label(box, "Body", "Win missions or watch an advert for 500 free coins.", kTop, {480, 30}, {0, -132}, 19,
          TextAnchor::MiddleCenter, c::muted);
    Btn(box, "Close", "CLOSE", kBottom, {200, 54}, {0, 20}, c::neutral, [panel = Ref<GameObject>(panel)] {
      if (panel) panel->SetActive(false);
    });
    panel->SetActive(false);
    m->NoShopPanel = panel;

    GameObject* gems = Modal(overlays, "NoDiamondPanel", {520, 270}, &box);
    Icon(box, "Diamond", menuart::Diamond(), kTop, {64, 64}, {0, -18});
    Label(box, "Title", "Not enough diamonds", kTop, {480, 44}, {0, -88}, 32, TextAnchor::MiddleCenter, c::text, true);
    Label(box, "Body", "Complete missions to earn diamonds.", kTop, {480, 30}, {0, -132}, 19,
          TextAnchor::MiddleCenter, c::muted);
    Btn(box, "Close", "CLOSE", kBottom, {200, 54}, {0, 20}, c::neutral, [panel = Ref<GameObject>(gems)] {
      if (panel) panel->SetActive(false);
    });
    gems->SetActive(false);
    m->NoDiamondPanel = gems;
  }

  // The customisation panel: the player's animal on its own stand, seen through a second camera on
  // the left; info and upgrade views on the right.
  void Customize(Transform* screens) {
    BuildStand(kWorkshop, "WorkshopStand");
    GameObject* point = GameObject::Create("CharacterSpawnPoint");
    point->transform()->SetPosition(kWorkshop + Vector3(0, kStandHeight, 0));
    point->transform()->SetEulerAngles({0, 35, 0});
    point->transform()->SetLocalScale({1.4f, 1.4f, 1.4f});
    custom->CharacterSpawnPoint = point->transform();
    customizeCamera = GameObject::Create("CustomizeCamera");
    customizeCamera->transform()->SetPosition(kWorkshop + Vector3(0.8f, 1.7f, 4.4f));
    customizeCamera->transform()->LookAt(kWorkshop + Vector3(0, 0.85f, 0));
    auto* cam = customizeCamera->AddComponent<Camera>();
    cam->rect = {0, 0, 0.52f, 1};
    cam->depth = 1;
    cam->farClipPlane = 60;
    customizeCamera->SetActive(false);

    GameObject* panel = Fill(screens, "CustomizePanel");
    menu.customizePanel = panel;
    Transform* p = panel->transform();
    Btn(p, "Back", "BACK", kTopLeft, {150, 52}, {24, -76}, c::neutral, [w = w] { w->CloseCustomize(); });
    Image* box = Box(p, "Panel", kTopRight, {600, 630}, {-20, -76}, c::panel);
    Transform* b = box->transform();
    Label(b, "Title", "CUSTOMISE", kTopLeft, {400, 44}, {24, -14}, 32, TextAnchor::MiddleLeft, c::accent, true);

    Label(b, "NameLabel", "YOUR NAME", kTopLeft, {300, 22}, {24, -66}, 16, TextAnchor::MiddleLeft, c::muted, true);
    custom->InputField_PlayerName = NameField(b, "InputField_PlayerName", kTopLeft, {400, 50}, {24, -92});
    Btn(b, "SaveName", "SAVE", kTopRight, {140, 50}, {-24, -92}, c::go, [w = w] { w->SaveName(); });

    infoTab = Btn(b, "InfoTab", "INFO", kTopLeft, {270, 48}, {24, -164}, c::neutral, [w = w] { w->ShowTab(false); });
    upgradeTab = Btn(b, "UpgradeTab", "UPGRADE", kTopRight, {270, 48}, {-24, -164}, c::neutral, [w = w] { w->ShowTab(true); });

    infoView = Node(b, "InfoView", kBottom, {560, 380}, {0, 24});
    upgradeView = Node(b, "UpgradeView", kBottom, {560, 380}, {0, 24});
    struct Row {
      const char* name;
      const char* caption;
      Ref<Text>* info;
      Ref<Slider>* bar;
      Ref<Text>* value;
      const char* step;
      void (AnimalCutomization::*buy)();
    } rows[] = {
        {"Health", "Health", &custom->HealthInfoValue, &custom->HealthSlider, &custom->CurrentHealthText, "+20",
         &AnimalCutomization::BuyHealth},
        {"Damage", "Damage", &custom->DamageInfoValue, &custom->DamageSlider, &custom->CurrentDamageText, "+20",
         &AnimalCutomization::BuyDamage},
        {"Defence", "Defence", &custom->DefenceInfoValue, &custom->DefenceSlider, &custom->CurrentDefenceText, "+20",
         &AnimalCutomization::BuyDefence},
        {"Movement", "Speed", &custom->MovementSpeedInfoValue, &custom->MovementSlider, &custom->CurrentMovementText,
         "+2", &AnimalCutomization::BuyMovementSpeed},
    };
    for (int i = 0; i < 4; ++i) {
      const float y = -10.0f - i * 92.0f;
      Image* cell = Box(infoView->transform(), rows[i].name, kTop, {560, 80}, {0, y}, c::panelLight);
      Label(cell->transform(), "Label", rows[i].caption, kLeft, {300, 40}, {20, 0}, 26, TextAnchor::MiddleLeft, c::muted);
      *rows[i].info = Label(cell->transform(), "Value", "", kRight, {200, 44}, {-20, 0}, 32, TextAnchor::MiddleRight,
                            c::text, true);

      Image* up = Box(upgradeView->transform(), rows[i].name, kTop, {560, 80}, {0, y}, c::panelLight);
      Label(up->transform(), "Label", rows[i].caption, kTopLeft, {160, 30}, {16, -6}, 20, TextAnchor::MiddleLeft, c::muted);
      *rows[i].value = Label(up->transform(), "Value", "", kTopLeft, {110, 30}, {220, -6}, 20, TextAnchor::MiddleRight,
                             c::text, true);
      *rows[i].bar = Bar(up->transform(), "Bar", kBottomLeft, {314, 20}, {16, 14}, c::go);
      auto buy = rows[i].buy;
      Button* btn = Btn(up->transform(), "Buy", "", kRight, {190, 58}, {-12, 0}, c::go,
                        [w = w, buy] {
                          if (w->custom) (w->custom.get()->*buy)();
                        });
      Label(btn->transform(), "Step", rows[i].step, kLeft, {60, 40}, {14, 0}, 24, TextAnchor::MiddleLeft, c::text, true);
      Icon(btn->transform(), "Coin", menuart::Coin(), kRight, {28, 28}, {-70, 0});
      Label(btn->transform(), "Price", "500", kRight, {60, 40}, {-12, 0}, 22, TextAnchor::MiddleRight, c::text, true);
    }
    upgradeView->SetActive(false);
    panel->SetActive(false);
  }

  Ref<InputField> NameField(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos) {
    Image* bg = Box(parent, std::move(name), at, size, pos, {0.95f, 0.95f, 0.93f, 1});
    auto* field = bg->gameObject()->AddComponent<InputField>();
    field->characterLimit = AnimalCutomization::kNameLimit;
    field->textComponent = Label(bg->transform(), "Text", "", kCentre, size - Vector2(28, 8), {0, 0}, 24,
                                 TextAnchor::MiddleLeft, {0.1f, 0.1f, 0.12f, 1});
    field->placeholder = Label(bg->transform(), "Placeholder", "Type a name", kCentre, size - Vector2(28, 8), {0, 0}, 24,
                               TextAnchor::MiddleLeft, {0.5f, 0.5f, 0.52f, 1});
    return field;
  }

  void Skins(Transform* screens) {
    GameObject* panel = Node(screens, "WolfTexturePanel", kTopRight, {440, 630}, {-20, -76});
    // The showroom camera draws the left 64 % only while the picker is up: the rest of the screen is
    // the picker's backdrop, under the picker's own box.
    Image* box = Fill(panel->transform(), "Frame")->AddComponent<Image>();
    box->sprite = menuart::Rounded();
    box->type = Image::Type::Sliced;
    box->color = c::panel;
    ScreenBackdrop(panel->transform(), {0.07f, 0.09f, 0.11f, 1}, 0.64f);
    menu.skinPanel = panel;
    m->WolfTexturePanel = panel;
    Transform* p = panel->transform();
    Label(p, "Title", "CHOOSE A SKIN", kTopLeft, {270, 44}, {24, -14}, 32, TextAnchor::MiddleLeft, c::accent, true);
    // The way out without a new choice: the saved skin stays.
    Btn(p, "Back", "BACK", kTopRight, {110, 44}, {-20, -14}, c::neutral, Call(m, &MainMenuManager::CloseSkinPicker), 20);
    Label(p, "Hint", "Tap a skin to try it on.", kTopLeft, {400, 26}, {24, -58}, 18, TextAnchor::MiddleLeft, c::muted);
    auto* picker = panel->AddComponent<SkinPicker>();
    size_t skins = 0;
    for (const auto& a : menu.content->animals) skins = std::max(skins, a.CharacterTextures.size());
    for (size_t i = 0; i < skins; ++i) {
      const Vector2 pos{24.0f + (i % 3) * 132.0f, -96.0f - static_cast<float>(i / 3) * 160.0f};
      const int index = static_cast<int>(i);
      Button* tile = Btn(p, "Skin" + std::to_string(i), "", kTopLeft, {124, 150}, pos, c::panelLight,
                         [w = w, index] {
                           if (w->m) w->m->AnimalTextureApply(index);
                         });
      SkinPicker::Tile t;
      t.root = tile->gameObject();
      Image* sel = Box(tile->transform(), "Selected", kCentre, {124, 150}, {0, 0}, c::accent);
      sel->raycastTarget = false;
      Image* inner = Box(tile->transform(), "Inner", kCentre, {114, 140}, {0, 0}, c::panelLight);
      inner->raycastTarget = false;
      t.selected = sel->gameObject();
      t.swatch = Icon(tile->transform(), "Swatch", nullptr, kTop, {96, 96}, {0, -10});
      t.padlock = Icon(tile->transform(), "Padlock", menuart::Padlock(), kTopRight, {32, 32}, {-6, -6})->gameObject();
      t.priceIcon = Icon(tile->transform(), "Diamond", menuart::Diamond(), kBottomLeft, {22, 22}, {14, 10})->gameObject();
      t.price = Label(tile->transform(), "Price", "", kBottomRight, {80, 26}, {-12, 8}, 18, TextAnchor::MiddleRight, c::text, true);
      picker->tiles.push_back(t);
    }
    Image* priceBox = Box(p, "PriceBox", kBottomLeft, {180, 52}, {24, 90}, c::panelLight);
    Icon(priceBox->transform(), "Diamond", menuart::Diamond(), kLeft, {34, 34}, {10, 0});
    m->texturePriceText = Label(priceBox->transform(), "Price", "0", kRight, {120, 40}, {-14, 0}, 26,
                                TextAnchor::MiddleRight, c::diamond, true);
    m->texturePurchaseButton = Btn(p, "Buy", "BUY SKIN", kBottomRight, {200, 52}, {-24, 90}, c::go, [w = w] { w->BuySkin(); });
    // Without the diamonds the button is dimmed and does not click; a press on it says why.
    m->texturePurchaseButton->gameObject()->AddComponent<EventTrigger>()->On(EventTriggerType::PointerClick).AddListener(
        [mr = Ref<MainMenuManager>(m), b = Ref<Button>(m->texturePurchaseButton)](PointerEventData&) {
          if (mr && b && !b->interactable) mr->OnTexturePurchase();
        });
    m->createButton = Btn(p, "Confirm", "CONFIRM", kBottom, {392, 56}, {0, 20}, c::go, Call(m, &MainMenuManager::OnCreateButton));
    Label(p, "ConfirmHint", "Buy the skin, or tap one you own, to confirm.", kBottom, {400, 22}, {0, 152}, 15,
          TextAnchor::MiddleCenter, c::muted);
    panel->SetActive(false);
  }

  void FirstRun(Transform* overlays) {
    Transform* box = nullptr;
    GameObject* name = Modal(overlays, "PlayerNamePanel", {560, 300}, &box);
    Label(box, "Title", "Welcome to Brakenfell", kTop, {520, 44}, {0, -20}, 32, TextAnchor::MiddleCenter, c::accent, true);
    Label(box, "Body", "What should the pack call you?", kTop, {520, 30}, {0, -70}, 20, TextAnchor::MiddleCenter, c::muted);
    m->PlayerName = NameField(box, "PlayerName", kTop, {460, 54}, {0, -116});
    Btn(box, "Confirm", "CONFIRM", kBottom, {240, 56}, {0, 22}, c::go, [w = w] { w->ConfirmName(); });
    name->SetActive(false);
    m->PlayerNamePanel = name;

    GameObject* consent = Modal(overlays, "PrivacyPolicyPanel", {620, 340}, &box);
    Label(box, "Title", "Privacy policy", kTop, {560, 44}, {0, -20}, 32, TextAnchor::MiddleCenter, c::accent, true);
    Text* body = Label(box, "Body",
                       "Brakenfell shows adverts and counts missions played. Do you accept our privacy policy?", kTop,
                       {540, 76}, {0, -70}, 20, TextAnchor::UpperCenter, c::text);
    body->resizeTextForBestFit = false;
    if (const std::string policy = menu.links.privacyPolicy; policy.starts_with("https://")) {
      // A press shows where the policy opens, so that it is seen to do something where no browser
      // comes up in front of the game (a desktop window in full screen, a device without one).
      Text* note = Label(box, "PolicyNote", "", kTop, {580, 26}, {0, -208}, 16, TextAnchor::MiddleCenter, c::muted);
      note->resizeTextForBestFit = true;
      note->resizeTextMinSize = 10;
      Button* read = Btn(box, "ReadPolicy", "Read the privacy policy", kTop, {320, 44}, {0, -156}, c::neutral,
                         [policy, note = Ref<Text>(note)] {
                           Application::OpenURL(policy);
                           if (note) note->text = "Opened in your browser: " + policy;
                         }, 18);
      read->gameObject()->GetComponent<Image>()->color.a = 0.6f;
    }
    Btn(box, "Decline", "DECLINE", kBottomLeft, {240, 56}, {40, 22}, c::danger, Call(m, &MainMenuManager::DeclinePrivacyPolicy));
    Btn(box, "Accept", "ACCEPT", kBottomRight, {240, 56}, {-40, 22}, c::go, Call(m, &MainMenuManager::AcceptPrivacyPolicy));
    consent->AddComponent<ConsentQuestion>();  // no banner while the question is up
    consent->SetActive(false);
    m->PrivacyPolicyPanel = consent;

    GameObject* exit = Modal(overlays, "ExitPanel", {520, 240}, &box);
    Label(box, "Title", "Leave Brakenfell?", kTop, {480, 44}, {0, -30}, 32, TextAnchor::MiddleCenter, c::text, true);
    Btn(box, "No", "STAY", kBottomLeft, {200, 56}, {40, 26}, c::go, Call(m, &MainMenuManager::No));
    Btn(box, "Yes", "LEAVE", kBottomRight, {200, 56}, {-40, 26}, c::danger, Call(m, &MainMenuManager::OnYes));
    exit->SetActive(false);
    m->exitpanel = exit;

    GameObject* loading = Fill(overlays, "LoadingScreen");
    ScreenBackdrop(loading->transform(), {0.05f, 0.07f, 0.09f, 0.97f});
    Label(loading->transform(), "Title", "Loading the hunt...", kCentre, {700, 60}, {0, 40}, 40, TextAnchor::MiddleCenter,
          c::accent, true);
    m->LoadingSlider = Bar(loading->transform(), "LoadingSlider", kCentre, {600, 26}, {0, -30}, c::accent);
    loading->SetActive(false);
    m->LoadingScreen = loading;
  }
};

// Each press of a panel's buttons plays the menu's click, like the menu's own buttons.
void ClickOnEveryButton(GameObject* root, MainMenuManager* manager) {
  for (Button* b : root->GetComponentsInChildren<Button>(true))
    b->onClick.AddPersistentListener([m = Ref<MainMenuManager>(manager)] {
      if (m) m->PlaySoundOnClick(0);
    });
}

// The level selection opens from play; each start button prepares its level (the action that the
// selection attaches) and runs the menu's play sequence. A play with no level to load comes back here.
void AddLevelSelection(MenuScene& menu, const GameContent& content) {
  MainMenuManager* m = menu.manager;
  LevelManager* levels = menu.levelManager;
  if (!levels) return;
  GameObject* root = BuildLevelSelectionPanel(menu.overlays, levels, content);
  root->transform()->SetAsFirstSibling();  // under the modals and the loading overlay
  // A screen of its own: the menu behind it would show through the panel's usual see-through backdrop.
  if (Transform* t = root->transform()->Find("Backdrop"))
    if (auto* backdrop = t->GetComponent<Image>()) backdrop->color.a = 1;
  root->SetActive(false);
  ClickOnEveryButton(root, m);
  const Ref<MainMenuManager> mr(m);
  levels->PlaySoundOnClick = [mr](int clip) {
    if (mr) mr->PlaySoundOnClick(clip);
  };
  levels->LoadingScreen = m->LoadingScreen;
  for (Button* start : {levels->ButtonRace.get(), levels->ButtonRace2.get()})
    if (start) start->onClick.AddPersistentListener([mr] {
        if (mr) mr->OnPlay();
      });
  const Ref<GameObject> screen(root);
  *menu.playAction = [screen] {
    if (screen) screen->SetActive(true);
  };
  m->onNoLevelToPlay.AddListener(m, [screen] {
    if (screen) screen->SetActive(true);
  });
}

void AddSettings(MenuScene& menu) {
  GameObject* root = BuildSettingsPanel(menu.overlays, {menu.links.privacyPolicy, menu.links.moreGames});
  root->transform()->SetSiblingIndex(1);  // above the level selection, under the modals
  ClickOnEveryButton(root, menu.manager);
  if (auto* setting = root->GetComponent<Setting>()) setting->MenuMusic = menu.manager->Music;
  const Ref<GameObject> window(root->transform()->Find("Panel")->gameObject());
  menu.AddMainMenuButton("SETTINGS", [window] {
    if (window) window->SetActive(true);
  });
}

// Panels of the other menu features, one call each.
void AddFeaturePanels(MenuScene& menu, const GameContent& content) {
  AddLevelSelection(menu, content);
  AddSettings(menu);
}

// The release's links; a missing or faulty file leaves the built-in store prefixes and no links.
ReleaseSettings::Links ReadLinks(const GameContent& content) {
  if (content.releaseLoaded) return content.release.links;
  ReleaseSettings release;
  if (content.folder.empty()) return release.links;
  if (const std::string error = LoadReleaseSettings(content.folder / "release.json", release); !error.empty())
    Debug::LogError("The menu's links are not set: " + error);
  return release.links;
}

}  // namespace

Button* MenuScene::AddMainMenuButton(std::string caption, std::function<void()> action, Color c) {
  const int i = mainMenuButtons++;
  const bool first = i == 0;
  const float y = first ? 0.0f : -80.0f - (i - 1) * 54.0f;
  std::string name = "Button" + std::to_string(i) + "_" + caption;
  return MakeButton(mainMenuPanels->transform(), std::move(name), std::move(caption), kTop,
                    {260, first ? 72.0f : 48.0f}, {0, y}, c, manager, std::move(action), first ? 34 : 21);
}

MenuScene BuildMenu(Scene&, const GameContent& content) {
  MenuScene menu;
  menu.content = &content;
  menu.links = ReadLinks(content);

  auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  levels->_Levels = content.levels;
  ResolveLevelArt(*levels);

  // Started on its own (a test, or straight into the menu), the menu stands in for the splash:
  // the catalogue owner with the stored progress.
  // (Its Awake, which publishes Instance, runs only once the scene is built.)
  CharacterManager* animals = CharacterManager::Instance.get();
  if (!animals) {
    animals = GameObject::Create("CharacterManager")->AddComponent<CharacterManager>();
    animals->Characters = content.animals;
    animals->StartProgress();
  }
  menuart::ResolveAnimalArt(animals->Characters);
  menuart::LendShowroomModels(*animals);

  BuildLightAndSky();
  BuildStand(kShowroom, "ShowroomStand");
  BuildScenery();

  GameObject* managerObject = GameObject::Create("MainMenuManager");
  auto* m = managerObject->AddComponent<MainMenuManager>();
  menu.manager = m;
  menu.customization = GameObject::Create("AnimalCutomization")->AddComponent<AnimalCutomization>();

  GameObject* spawn = GameObject::Create("CharacterSpawnPosition");
  spawn->transform()->SetPosition(kShowroom + Vector3(0, kStandHeight, 0));
  spawn->transform()->SetLocalScale({1.4f, 1.4f, 1.4f});  // the showroom presents the animal large
  m->CharacterSpawnPosition = spawn->transform();

  // The cub beside the stand.
  GameObject* cub = Instantiate(menuart::AnimalTemplate("wolf", 0.7f), nullptr);
  cub->SetName("BabyWolf");
  cub->transform()->SetPosition(kShowroom + Vector3(1.9f, 0, 1.2f));
  cub->transform()->SetEulerAngles({0, -25, 0});
  auto* assigner = cub->AddComponent<Assigner>();
  assigner->babyWolf = true;
  if (auto* body = cub->GetComponent<AnimalBody>()) assigner->babyWolfMesh = body->AnimalBodyMesh;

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
  m->MyCamera = camObject;

  auto* click = managerObject->AddComponent<AudioSource>();
  click->playOnAwake = false;
  m->AudioSource = click;
  m->audioClips = {AudioLibrary::Get("click")};
  GameObject* musicObject = GameObject::Create("Music");
  auto* music = musicObject->AddComponent<AudioSource>();
  music->clip = AudioLibrary::Get("music");
  music->loop = true;
  music->volume = 0.5f;
  music->playOnAwake = false;  // the settings start it when music is on
  m->Music = music;

  GameObject* canvas = GameObject::CreateUI("MenuCanvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<FitReference>();
  menu.canvas = canvas;
  menu.screens = Fill(canvas->transform(), "Screens")->transform();

  Builder b{menu, m, menu.customization};
  b.MainMenu(menu.screens);
  b.Showroom(menu.screens);
  b.Customize(menu.screens);
  b.Skins(menu.screens);
  b.TopBar(canvas->transform());
  menu.overlays = Fill(canvas->transform(), "Overlays")->transform();
  // The adaptive banner sits along the top while the menu is up: everything keeps clear of it.
  menu.screens->gameObject()->AddComponent<BannerSafeArea>();
  menu.overlays->gameObject()->AddComponent<BannerSafeArea>();
  if (Transform* bar = canvas->transform()->Find("TopBar")) bar->gameObject()->AddComponent<BannerSafeArea>();
  b.NotEnoughCoins(menu.overlays);
  b.FirstRun(menu.overlays);
  *b.w = Wiring{m, menu.customization, menu.mainMenuPanels, menu.animalPanel, menu.customizePanel, menu.skinPanel,
                b.customizeCamera, b.infoView, b.upgradeView, b.wallet,
                b.infoTab->GetComponent<Image>(), b.upgradeTab->GetComponent<Image>(), b.animalsBack};
  if (!menu.links.storeAppPrefix.empty()) m->storeLinkPrefix = menu.links.storeAppPrefix;
  if (!menu.links.storePagePrefix.empty()) m->storePagePrefix = menu.links.storePagePrefix;

  // The main menu and the showroom appear once the start-up knows whether this is a first run.
  menu.mainMenuPanels->SetActive(false);
  menu.animalPanel->SetActive(false);

  menu.levelManager = levels;
  AddFeaturePanels(menu, content);
  menu.AddMainMenuButton("EXIT", Call(m, &MainMenuManager::ShowExit), c::danger);
  // A controller walks the menu's widgets.
  if (EventSystem* events = EventSystem::current()) events->padNavigation = true;
  auto* back = managerObject->AddComponent<MenuBackKey>();
  back->menu = m;
  for (const char* screen : {"Overlays/NoShopPanel", "Overlays/NoDiamondPanel", "Overlays/Settings/Panel", "Overlays/LevelSelection"})
    if (Transform* t = canvas->transform()->Find(screen)) back->screens.emplace_back(t->gameObject());
  for (const char* button : {"Screens/CustomizePanel/Back", "Screens/AnimalPanel/AnimalsBack", "Screens/WolfTexturePanel/Back"})
    if (Transform* t = canvas->transform()->Find(button)) back->backButtons.emplace_back(t->GetComponent<Button>());
  SaveNotice::Add(530, {-83, 104});  // between the menu column and the details, above the animal's name
  return menu;
}

void BuildMenuScene(Scene& scene, const GameContent& content) { BuildMenu(scene, content); }

}  // namespace bf
