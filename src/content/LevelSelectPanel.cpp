#include "content/LevelSelectPanel.h"

#include <string>

#include "content/ui/Kit.h"
#include "content/ui/KitArt.h"
#include "levels/LevelButton.h"
#include "levels/LevelGrid.h"
#include "levels/LevelModeTabs.h"
#include "platform/ui/CanvasGroup.h"

namespace bf {

namespace {

using namespace kit;
namespace c = kit::colors;

constexpr int kColumns = 5;
constexpr Vector2 kCell{150, 106};
constexpr Vector2 kSpacing{22, 22};
constexpr int kRowsInView = 3;

// The template every level button is copied from; its LevelButton points at its own children.
GameObject* MakeLevelButtonTemplate() {
  GameObject* t = GameObject::CreateTemplate("LevelButton", true);
  t->rectTransform()->Fill();
  Image* face = t->AddComponent<Image>();
  face->sprite = RoundedSprite();
  face->type = Image::Type::Sliced;
  face->color = c::neutral;
  t->AddComponent<Button>();
  auto* lb = t->AddComponent<LevelButton>();

  lb->LevelImage = Icon(t->transform(), "LevelImage", nullptr, kTopLeft, {38, 38}, {8, -8});

  lb->LevelNumber = Label(t->transform(), "LevelNumber", "Level", kCentre, {0, 0}, {0, 0}, 24,
                          TextAnchor::MiddleCenter, c::text, true);
  RectTransform* number = lb->LevelNumber->rectTransform();
  number->Fill();
  number->anchorMax = {1, 0.72f};

  Image* selected = Plain(t->transform(), "Selected", kCentre, {0, 0}, {0, 0}, c::accent);
  selected->sprite = FrameSprite();
  selected->type = Image::Type::Sliced;
  selected->rectTransform()->Fill();
  selected->gameObject()->SetActive(false);
  lb->SelectedIcon = selected->gameObject();

  Image* shade = Box(t->transform(), "Locked", kCentre, {0, 0}, {0, 0}, {0.02f, 0.02f, 0.02f, 0.6f});
  shade->raycastTarget = false;
  shade->rectTransform()->Fill();
  GameObject* locked = shade->gameObject();
  Padlock(locked->transform(), "Padlock", kTopRight, {34, 34}, {-8, -8});
  locked->SetActive(false);
  lb->lockedImage = locked;
  return t;
}

struct Page {
  GameObject* root;
  LevelGrid* grid;
};

Page MakePage(std::string name, Transform* parent) {
  GameObject* page = Fill(parent, std::move(name));
  const float width = kColumns * kCell.x + (kColumns - 1) * kSpacing.x;
  const float height = kRowsInView * kCell.y + (kRowsInView - 1) * kSpacing.y;
  GameObject* view = Node(page->transform(), "Grid", kTopLeft, {width, height}, {40, -178});
  view->AddComponent<Image>()->color = Color::clear();  // catches drags between the buttons
  auto* grid = view->AddComponent<LevelGrid>();
  grid->columns = kColumns;
  grid->cellSize = kCell;
  grid->spacing = kSpacing;
  grid->content = Fill(view->transform(), "Content")->rectTransform();

  Button* up = MakeButton(page->transform(), "ScrollUp", "\u25B2", kTopLeft, {52, 52}, {40 + width + 14, -178},
                          c::neutral, nullptr, {}, 26);
  Button* down = MakeButton(page->transform(), "ScrollDown", "\u25BC", kTopLeft, {52, 52},
                            {40 + width + 14, -178 - height + 52}, c::neutral, nullptr, {}, 26);
  up->gameObject()->AddComponent<CanvasGroup>();
  down->gameObject()->AddComponent<CanvasGroup>();
  up->onClick.AddPersistentListener([grid] { grid->ScrollUp(); });
  down->onClick.AddPersistentListener([grid] { grid->ScrollDown(); });
  grid->upButton = up;
  grid->downButton = down;
  return {page, grid};
}

void LegendEntry(Transform* parent, float x, std::shared_ptr<Sprite> icon, std::string text) {
  Icon(parent, "Icon", std::move(icon), kBottomLeft, {34, 34}, {x, 30});
  Label(parent, "Text", std::move(text), kBottomLeft, {220, 34}, {x + 42, 30}, 20, TextAnchor::MiddleLeft, c::muted);
}

}  // namespace

GameObject* BuildLevelSelectionPanel(Transform* canvas, LevelManager* manager, const GameContent& content) {
  (void)content;  // the levels come from the manager, which holds its own copy of the catalogue
  GameObject* root = Fill(canvas, "LevelSelection");
  ScreenBackdrop(root->transform(), c::screen);  // to the screen's edges, under a banner too

  manager->SpriteForTimeRace = ClockIcon();
  manager->SpriteForNoramlRace = DropIcon();
  manager->SpriteForNoTrafficRace = PawIcon();
  std::shared_ptr<Sprite>* species[LevelManager::kSpeciesCount] = {
      &manager->Buffalo, &manager->Cheetah, &manager->Elephant, &manager->Gazelle,
      &manager->Geraffe, &manager->Hippo,   &manager->Hyena,    &manager->Loin,
      &manager->Rhino,   &manager->Tiger,   &manager->Zebra};
  for (int k = 0; k < LevelManager::kSpeciesCount; ++k)
    *species[k] = SpeciesBadge(k, OpponentAnimalName(static_cast<LevelManager::OpponentAnimal>(k)));
  manager->ButtonPrefabs = MakeLevelButtonTemplate();

  Label(root->transform(), "Title", "Choose your hunt", kTop, {700, 60}, {0, -22}, 40, TextAnchor::MiddleCenter, c::text,
        true);
  MakeButton(root->transform(), "BackButton", "Back", kTopLeft, {140, 54}, {24, -24}, c::neutral, nullptr,
             [root] { root->SetActive(false); }, 26);
  Button* tab1 = MakeButton(root->transform(), "Mode1Tab", "Mode 1", kTopLeft, {200, 54}, {40, -104}, c::accent,
                            nullptr, {}, 26);
  Button* tab2 = MakeButton(root->transform(), "Mode2Tab", "Mode 2", kTopLeft, {200, 54}, {256, -104}, c::neutral,
                            nullptr, {}, 26);

  // The description card, shared by both modes; each page puts its own heading and start button on it.
  // Narrow enough to leave the grid's scroll arrows clear on the reference width.
  Image* info = Box(root->transform(), "Info", kTopRight, {300, 520}, {-24, -104}, c::panelLight);
  manager->TextRaceDetail =
      Label(info->transform(), "TextRaceDetail", "", kTop, {256, 300}, {0, -96}, 22, TextAnchor::UpperLeft);

  auto startButton = [](Transform* page, const char* name) {
    return MakeButton(page, name, "Start", kTopRight, {256, 72}, {-46, -530}, c::go, nullptr, {}, 30);
  };
  auto heading = [](Transform* page, const char* name, std::string text) {
    return Label(page, name, std::move(text), kTopRight, {256, 56}, {-46, -124}, 32, TextAnchor::MiddleLeft, c::accent,
                 true);
  };

  Page first = MakePage("FirstMode", root->transform());
  manager->TextRaceType = heading(first.root->transform(), "TextRaceType", "");
  manager->ButtonRace = startButton(first.root->transform(), "ButtonRace");
  Page second = MakePage("SecondMode", root->transform());
  heading(second.root->transform(), "Heading", "Mode 2");
  manager->ButtonRace2 = startButton(second.root->transform(), "ButtonRace2");

  for (int i = 0; i < static_cast<int>(manager->_Levels.size()); ++i) {
    LevelManager::Levels& level = manager->_Levels[static_cast<size_t>(i)];
    const std::string name =
        level.SpawnedPosition.name.empty() ? "LevelSlot" + std::to_string(i) : level.SpawnedPosition.name;
    Page& page = i < LevelManager::kSecondModeFirstLevel ? first : second;
    GameObject* slot = GameObject::CreateUI(name, page.grid->content->transform());
    slot->AddComponent<CanvasGroup>();
    level.SpawnedPosition.value = slot->transform();
  }

  GameObject* legend = Fill(root->transform(), "Legend");
  LegendEntry(legend->transform(), 40, manager->SpriteForTimeRace, "Against the clock");
  LegendEntry(legend->transform(), 300, manager->SpriteForNoramlRace, "Find water");
  LegendEntry(legend->transform(), 520, manager->SpriteForNoTrafficRace, "Hunt and feed");

  auto* tabs = root->AddComponent<LevelModeTabs>();
  tabs->manager = manager;
  tabs->firstModePage = first.root;
  tabs->secondModePage = second.root;
  tabs->firstModeTab = tab1;
  tabs->secondModeTab = tab2;
  tabs->activeTabColor = c::accent;
  tabs->idleTabColor = c::neutral;
  tabs->noSelectionText = "Pick a level to see its hunt.";
  tab1->onClick.AddPersistentListener([tabs] { tabs->ShowFirstMode(); });
  tab2->onClick.AddPersistentListener([tabs] { tabs->ShowSecondMode(); });
  return root;
}

}  // namespace bf
