#include "content/MenuScene.h"

#include <algorithm>
#include <string>

#include "content/LevelSelectPanel.h"
#include "content/art/MenuIcons.h"
#include "content/MenuPanels.h"
#include "platform/sdk/BannerSafeArea.h"
#include "content/art/CatalogueArt.h"
#include "content/SettingsPanel.h"
#include "content/Showroom.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "core/SpecialAttackButton.h"
#include "levels/LevelManager.h"
#include "menu/AnimalCutomization.h"
#include "menu/AnimalOffer.h"
#include "core/AttackTimer.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuFlow.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "menu/SkinPicker.h"
#include "platform/ui/Slider.h"
#include "core/TriggerOver.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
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

using namespace kit;
namespace c = kit::colors;


// --- widgets of the menu manager ---

constexpr auto Call = ManagerCall;  // a control's action that calls one handler of the manager

struct Builder {
  MenuScene& menu;
  MainMenuManager* m;
  AnimalCutomization* custom;
  Ref<MenuFlow> w;  // the screen flow, which the views' controls drive
  GameObject* customizeCamera = nullptr;
  GameObject* infoView = nullptr;
  GameObject* upgradeView = nullptr;
  CoinsAndGemUpdate* wallet = nullptr;
  Button* infoTab = nullptr;
  Button* upgradeTab = nullptr;
  GameObject* animalsBack = nullptr;

  // Makes a button with the manager passed along, which is what gives it the menu's press sound. A
  // button that must stay silent calls MakeButton itself with a null manager, as BUY ATTACK does.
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
    Icon(coins->transform(), "Icon", art::Coin(), kLeft, {36, 36}, {6, 0});
    Text* coinText = Label(coins->transform(), "Value", "0", kRight, {136, 40}, {-10, 0}, 26, TextAnchor::MiddleRight,
                           c::text, true);
    Image* gems = Box(bar->transform(), "Diamonds", kRight, {190, 46}, {-24, 0}, c::panel);
    Icon(gems->transform(), "Icon", art::Diamond(), kLeft, {36, 36}, {6, 0});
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
    menu.AddMainMenuButton("PLAY", [w = w] { w->Play(); }, c::go);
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
      Icon(b->transform(), "Arrow", art::Arrow(right), kCentre, {56, 56});
    }
    // The name plate says how the animal on show is had; the button above it buys or chooses it.
    Image* plate = Box(p, "Nameplate", kBottom, {290, 70}, {-100, 40}, c::panel);
    auto* nameplate = plate->gameObject()->AddComponent<AnimalNameplate>();
    nameplate->animalName = Label(plate->transform(), "AnimalName", "", kTop, {280, 38}, {0, -4}, 28,
                                  TextAnchor::MiddleCenter, c::text, true);
    auto* offer = plate->gameObject()->AddComponent<AnimalOfferView>();
    offer->unlockText = Label(plate->transform(), "Unlock", "", kBottom, {270, 24}, {0, 6}, 17, TextAnchor::MiddleCenter,
                              c::muted, true);
    Button* offerButton = Btn(p, "AnimalOffer", "CHOOSE", kBottom, {290, 56}, {-100, 120}, c::go,
                              Call(m, &MainMenuManager::OnAnimalOffer), 24);
    offer->button = offerButton;
    offer->caption = offerButton->transform()->Find("Caption")->GetComponent<Text>();
    offer->coinIcon = Icon(offerButton->transform(), "Coin", art::Coin(), kLeft, {34, 34}, {22, 0})->gameObject();
    offer->buyColor = c::accent;
    offer->chooseColor = c::go;
    offer->selectedColor = c::neutral;
    offer->priceText = c::accent;
    offer->ownedText = c::muted;
    BuildAnimalDetails(Context(), p);
    Button* back = Btn(p, "AnimalsBack", "BACK", kTopLeft, {150, 52}, {24, -76}, c::neutral, [w = w] { w->CloseAnimals(); });
    back->gameObject()->SetActive(false);
    animalsBack = back->gameObject();
  }

  void NotEnoughCoins(Transform* overlays) {
    m->NoShopPanel = BuildShortfallPanel(overlays, m, "NoShopPanel", art::Coin(), "Not enough coins",
                                         "Win missions or watch an advert for 500 free coins.");
    m->NoDiamondPanel = BuildShortfallPanel(overlays, m, "NoDiamondPanel", art::Diamond(), "Not enough diamonds",
                                            "Complete missions to earn diamonds.");
  }

  MenuPanelContext Context() const { return {m, custom, menu.content->animals, menu.links.privacyPolicy}; }

  // What the panels' controls do, through the wiring.
  MenuPanelActions Actions() {
    MenuPanelActions a;
    a.closeCustomize = [w = w] { w->CloseCustomize(); };
    a.saveName = [w = w] { w->SaveName(); };
    a.showInfo = [w = w] { w->ShowTab(false); };
    a.showUpgrade = [w = w] { w->ShowTab(true); };
    a.buySkin = [w = w] { w->BuySkin(); };
    a.confirmName = [w = w] { w->ConfirmName(); };
    return a;
  }

  // The customisation panel: the player's animal on its own stand, seen through a second camera on
  // the left; info and upgrade views on the right.
  void Customize(Transform* screens) {
    customizeCamera = BuildWorkshop(*custom);

    const CustomizeViews views = BuildCustomizePanel(Context(), screens, Actions());
    menu.customizePanel = views.panel;
    infoView = views.infoView;
    upgradeView = views.upgradeView;
    infoTab = views.infoTab;
    upgradeTab = views.upgradeTab;
  }

  void Skins(Transform* screens) { menu.skinPanel = BuildSkinPanel(Context(), screens, Actions()); }

  void FirstRun(Transform* overlays) { BuildFirstRunPanels(Context(), overlays, Actions()); }
};

// Each press of a panel's buttons plays the menu's click, like the menu's own buttons.
void ClickOnEveryButton(GameObject* root, MainMenuManager* manager) {
  // The `true` includes inactive buttons, which is needed because the panels are hidden when this
  // runs. Call it once per panel, and not on buttons made with the manager passed along, or a
  // press would click twice.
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
  menu.flow->ConnectLevelSelection(root, levels);
}

void AddSettings(MenuScene& menu) {
  GameObject* root = BuildSettingsPanel(menu.overlays, {menu.links.privacyPolicy, menu.links.moreGames});
  root->transform()->SetSiblingIndex(1);  // above the level selection, under the modals
  ClickOnEveryButton(root, menu.manager);
  if (auto* setting = root->GetComponent<Setting>()) setting->MenuMusic = menu.manager->Music;
  // Only the child named "Panel" is shown and hidden, while the settings root stays as it is. The
  // child must exist, as the result of Find is used directly, and the back key's list in BuildMenu
  // looks it up by the same name.
  const Ref<GameObject> window(root->transform()->Find("Panel")->gameObject());
  menu.AddMainMenuButton("SETTINGS", [window] {
    if (window) window->SetActive(true);
  });
}

// Panels of the other menu features, one call each.
void AddFeaturePanels(MenuScene& menu, const GameContent& content) {
  // The order matters for the drawing order. The level selection becomes the first sibling, and
  // the settings then take index 1, right above it. The other way round, the settings would go in
  // after the coin panel and cover it.
  AddLevelSelection(menu, content);
  AddSettings(menu);
}

// The release's links; a missing or faulty file leaves the built-in store prefixes and no links.
ReleaseSettings::Links ReadLinks(const GameContent& content) {
  // Settings that were already loaded with the content win. With no folder no file is tried and no
  // error is logged. A file that fails to load is logged, and the menu is still built.
  if (content.releaseLoaded) return content.release.links;
  ReleaseSettings release;
  if (content.folder.empty()) return release.links;
  if (const std::string error = LoadReleaseSettings(content.folder / "release.json", release); !error.empty())
    Debug::LogError("The menu's links are not set: " + error);
  return release.links;
}

}  // namespace

Button* MenuScene::AddMainMenuButton(std::string caption, std::function<void()> action, Color c) {
  // The count is never reset, so buttons added later by other features go on below the earlier
  // ones.
  const int i = mainMenuButtons++;
  const bool first = i == 0;
  // The first button is at 0 and 72 high, the second at -80, and the rest follow every 54. With
  // the ten buttons added here the last is at -512 and, being 48 high, ends at -560, within the
  // group's 580.
  const float y = first ? 0.0f : -80.0f - (i - 1) * 54.0f;
  // Built before the caption is moved into MakeButton, since the caption may be empty after that.
  // PLAY becomes "Button0_PLAY".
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
  BuildShowroomSet(*animals);

  GameObject* managerObject = GameObject::Create("MainMenuManager");
  auto* m = managerObject->AddComponent<MainMenuManager>();
  menu.manager = m;
  menu.customization = GameObject::Create("AnimalCutomization")->AddComponent<AnimalCutomization>();

  BuildShowroomStage(*m);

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

  GameObject* canvas = MakeCanvas("MenuCanvas");
  menu.canvas = canvas;
  menu.screens = Fill(canvas->transform(), "Screens")->transform();

  menu.flow = managerObject->AddComponent<MenuFlow>();
  Builder b{menu, m, menu.customization, menu.flow};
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
  MenuFlow* flow = menu.flow;
  flow->manager = m;
  flow->custom = menu.customization;
  flow->customizePanel = menu.customizePanel;
  flow->skinPanel = menu.skinPanel;
  flow->customizeCamera = b.customizeCamera;
  flow->infoView = b.infoView;
  flow->upgradeView = b.upgradeView;
  flow->wallet = b.wallet;
  flow->infoTab = b.infoTab->GetComponent<Image>();
  flow->upgradeTab = b.upgradeTab->GetComponent<Image>();
  flow->tabOn = c::accent;
  flow->tabOff = c::neutral;
  flow->animalsBack = b.animalsBack;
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
  for (const char* screen : {"Overlays/NoShopPanel", "Overlays/NoDiamondPanel", "Overlays/Settings/Panel", "Overlays/LevelSelection"})
    if (Transform* t = canvas->transform()->Find(screen)) flow->screens.emplace_back(t->gameObject());
  for (const char* button : {"Screens/CustomizePanel/Back", "Screens/AnimalPanel/AnimalsBack", "Screens/WolfTexturePanel/Back"})
    if (Transform* t = canvas->transform()->Find(button)) flow->backButtons.emplace_back(t->GetComponent<Button>());
  SaveNotice::Add(530, {-83, 186});  // between the menu column and the details, above the animal's offer
  return menu;
}

// Drops the returned handles. The listeners hold their own shared pointers to the Wiring and the
// play action, so the buttons go on working.
void BuildMenuScene(Scene& scene, const GameContent& content) { BuildMenu(scene, content); }

}  // namespace bf
