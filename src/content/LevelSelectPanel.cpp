/*
 * Builds the level-selection screen in one pass and stores its widgets in the level manager's
 * fields. Each mode gets a page with its own grid and start button, while the description card and
 * the legend sit beside the pages and stay visible in both modes. The levels get empty slots here,
 * in catalogue order, so the manager's level list must be filled before the call. The icons come
 * first because the legend shares them, and the tabs come last because they point at the finished
 * pages.
 */
#include "content/LevelSelectPanel.h"

#include <string>

#include "content/MenuWidgets.h"
#include "content/PanelKit.h"
#include "levels/LevelButton.h"
#include "levels/LevelGrid.h"
#include "levels/LevelModeTabs.h"
#include "platform/ui/CanvasGroup.h"

namespace bf {

namespace {

using namespace panelkit;

constexpr int kColumns = 5;
constexpr Vector2 kCell{150, 106};
constexpr Vector2 kSpacing{22, 22};
// Sets the height of the visible grid, not a limit on levels; further rows are reached with the
// arrows or by dragging.
constexpr int kRowsInView = 3;

// The template every level button is copied from; its LevelButton points at its own children.
GameObject* MakeLevelButtonTemplate() {
  GameObject* t = GameObject::CreateTemplate("LevelButton", true);
  // Stretches over its parent, so a copy takes its size from the slot it is placed in.
  t->rectTransform()->Fill();
  AddImage(t, Color(0.30f, 0.24f, 0.15f, 1), RoundedSprite());
  t->AddComponent<Button>();
  auto* lb = t->AddComponent<LevelButton>();

  GameObject* icon = Node("LevelImage", t->transform(), {0, 1}, {38, 38}, {8, -8});
  lb->LevelImage = AddImage(icon, Color::white());
  // The decorations ignore the pointer, so hits land on the button's own image.
  lb->LevelImage->raycastTarget = false;
  lb->LevelImage->preserveAspect = true;

  GameObject* label = FillNode("LevelNumber", t->transform());
  // Covers the lower 72% of the button, about 76 of 106 units in a grid cell, so the centred text
  // sits lower and away from the icon at the top.
  label->rectTransform()->anchorMax = {1, 0.72f};
  lb->LevelNumber = AddText(label, "Level", 24, kInk, TextAnchor::MiddleCenter, FontStyle::Bold);

  GameObject* selected = FillNode("Selected", t->transform());
  AddImage(selected, kAccent, FrameSprite())->raycastTarget = false;
  selected->SetActive(false);
  lb->SelectedIcon = selected;

  GameObject* locked = FillNode("Locked", t->transform());
  // Added after the icon and label so that it dims both. The padlock is its child, so switching
  // this one object shows or hides the whole locked look.
  AddImage(locked, Color(0.02f, 0.02f, 0.02f, 0.6f), RoundedSprite(14, false))->raycastTarget = false;
  AddImage(Node("Padlock", locked->transform(), {1, 1}, {34, 34}, {-8, -8}), Color::white(), PadlockIcon())
      ->raycastTarget = false;
  locked->SetActive(false);
  lb->lockedImage = locked;
  return t;
}

// The root is what the tabs show and hide and what the heading and start button hang on; the
// grid's content receives the level slots.
struct Page {
  GameObject* root;
  LevelGrid* grid;
};

Page MakePage(std::string name, Transform* parent) {
  GameObject* page = FillNode(std::move(name), parent);
  // Five columns give 5 * 150 + 4 * 22 = 838 and three rows give 3 * 106 + 2 * 22 = 362. The
  // arrows are placed from these sums, so they follow a change to the cell constants.
  const float width = kColumns * kCell.x + (kColumns - 1) * kSpacing.x;
  const float height = kRowsInView * kCell.y + (kRowsInView - 1) * kSpacing.y;
  GameObject* view = Node("Grid", page->transform(), {0, 1}, {width, height}, {40, -178});
  AddImage(view, Color::clear());  // catches drags between the buttons
  auto* grid = view->AddComponent<LevelGrid>();
  grid->columns = kColumns;
  grid->cellSize = kCell;
  grid->spacing = kSpacing;
  grid->content = FillNode("Content", view->transform())->rectTransform();

  Button* up =
      MakeButton("ScrollUp", page->transform(), "\u25B2", kIdle, {0, 1}, {52, 52}, {40 + width + 14, -178});
  // Its lower edge lines up with the grid's: the grid ends at -178 - 362 = -540, so a 52-high
  // button starts at -488.
  Button* down = MakeButton("ScrollDown", page->transform(), "\u25BC", kIdle, {0, 1}, {52, 52},
                            {40 + width + 14, -178 - height + 52});
  up->gameObject()->AddComponent<CanvasGroup>();
  down->gameObject()->AddComponent<CanvasGroup>();
  // The grid pointer is captured by value because the local variable is gone by the time of a
  // click.
  up->onClick.AddPersistentListener([grid] { grid->ScrollUp(); });
  down->onClick.AddPersistentListener([grid] { grid->ScrollDown(); });
  grid->upButton = up;
  grid->downButton = down;
  return {page, grid};
}

void LegendEntry(Transform* parent, float x, std::shared_ptr<Sprite> icon, std::string text) {
  AddImage(Node("Icon", parent, {0, 0}, {34, 34}, {x, 30}), Color::white(), std::move(icon))->raycastTarget =
      false;
  // Text starts 42 to the right of the icon's left edge: 34 for the icon and a gap of 8.
  AddText(Node("Text", parent, {0, 0}, {220, 34}, {x + 42, 30}), std::move(text), 20, kMuted,
          TextAnchor::MiddleLeft);
}

}  // namespace

GameObject* BuildLevelSelectionPanel(Transform* canvas, LevelManager* manager, const GameContent& content) {
  (void)content;  // the levels come from the manager, which holds its own copy of the catalogue
  GameObject* root = FillNode("LevelSelection", canvas);
  menuui::ScreenBackdrop(root->transform(), kBackdrop);  // to the screen's edges, under a banner too

  manager->SpriteForTimeRace = ClockIcon();
  manager->SpriteForNoramlRace = DropIcon();
  manager->SpriteForNoTrafficRace = PawIcon();
  // Entry k must be the field for OpponentAnimal value k, because the loop below makes the badge
  // from that number. Swapping two entries would give each animal the other's badge.
  std::shared_ptr<Sprite>* species[LevelManager::kSpeciesCount] = {
      &manager->Buffalo, &manager->Cheetah, &manager->Elephant, &manager->Gazelle,
      &manager->Geraffe, &manager->Hippo,   &manager->Hyena,    &manager->Loin,
      &manager->Rhino,   &manager->Tiger,   &manager->Zebra};
  for (int k = 0; k < LevelManager::kSpeciesCount; ++k)
    *species[k] = SpeciesBadge(k, OpponentAnimalName(static_cast<LevelManager::OpponentAnimal>(k)));
  manager->ButtonPrefabs = MakeLevelButtonTemplate();

  AddText(Node("Title", root->transform(), {0.5f, 1}, {700, 60}, {0, -22}), "Choose your hunt", 40, kInk,
          TextAnchor::MiddleCenter, FontStyle::Bold);
  Button* back = MakeButton("BackButton", root->transform(), "Back", kIdle, {0, 1}, {140, 54}, {24, -24});
  // Hides the panel without destroying it, so the slots stored in the manager stay valid and it
  // can be shown again without a rebuild.
  back->onClick.AddPersistentListener([root] { root->SetActive(false); });
  Button* tab1 = MakeButton("Mode1Tab", root->transform(), "Mode 1", kAccent, {0, 1}, {200, 54}, {40, -104});
  Button* tab2 = MakeButton("Mode2Tab", root->transform(), "Mode 2", kIdle, {0, 1}, {200, 54}, {256, -104});

  // The description card, shared by both modes; each page puts its own heading and start button on it.
  // Narrow enough to leave the grid's scroll arrows clear on the reference width.
  GameObject* info = Node("Info", root->transform(), {1, 1}, {300, 520}, {-24, -104});
  AddImage(info, kCard, RoundedSprite());
  GameObject* detail = Node("TextRaceDetail", info->transform(), {0.5f, 1}, {256, 300}, {0, -96});
  manager->TextRaceDetail = AddText(detail, "", 22, kInk, TextAnchor::UpperLeft);

  auto startButton = [](Transform* page, const char* name) {
    // Belongs to the page, so it goes away with its mode, but is placed to fall on the card. The
    // right inset is the card's 24 plus half the spare width, (300 - 256) / 2 = 22, which makes
    // 46.
    return MakeButton(name, page, "Start", kGo, {1, 1}, {256, 72}, {-46, -530}, 30);
  };
  auto heading = [](Transform* page, const char* name, std::string text) {
    return AddText(Node(name, page, {1, 1}, {256, 56}, {-46, -124}), std::move(text), 32, kAccent,
                   TextAnchor::MiddleLeft, FontStyle::Bold);
  };

  // The pages are created after the card because later siblings draw on top; otherwise the card
  // would cover their headings and start buttons.
  Page first = MakePage("FirstMode", root->transform());
  manager->TextRaceType = heading(first.root->transform(), "TextRaceType", "");
  manager->ButtonRace = startButton(first.root->transform(), "ButtonRace");
  Page second = MakePage("SecondMode", root->transform());
  // This heading is fixed, so its text object is not handed to the manager as the first one is.
  heading(second.root->transform(), "Heading", "Mode 2");
  manager->ButtonRace2 = startButton(second.root->transform(), "ButtonRace2");

  for (int i = 0; i < static_cast<int>(manager->_Levels.size()); ++i) {
    // Must be a reference, since the slot's transform is stored in the manager's own entry below.
    LevelManager::Levels& level = manager->_Levels[static_cast<size_t>(i)];
    const std::string name =
        level.SpawnedPosition.name.empty() ? "LevelSlot" + std::to_string(i) : level.SpawnedPosition.name;
    Page& page = i < LevelManager::kSecondModeFirstLevel ? first : second;
    GameObject* slot = GameObject::CreateUI(name, page.grid->content->transform());
    slot->AddComponent<CanvasGroup>();
    level.SpawnedPosition.value = slot->transform();
  }

  GameObject* legend = FillNode("Legend", root->transform());
  LegendEntry(legend->transform(), 40, manager->SpriteForTimeRace, "Against the clock");
  LegendEntry(legend->transform(), 300, manager->SpriteForNoramlRace, "Find water");
  LegendEntry(legend->transform(), 520, manager->SpriteForNoTrafficRace, "Hunt and feed");

  auto* tabs = root->AddComponent<LevelModeTabs>();
  tabs->manager = manager;
  tabs->firstModePage = first.root;
  tabs->secondModePage = second.root;
  tabs->firstModeTab = tab1;
  tabs->secondModeTab = tab2;
  tabs->activeTabColor = kAccent;
  tabs->idleTabColor = kIdle;
  tabs->noSelectionText = "Pick a level to see its hunt.";
  tab1->onClick.AddPersistentListener([tabs] { tabs->ShowFirstMode(); });
  tab2->onClick.AddPersistentListener([tabs] { tabs->ShowSecondMode(); });
  return root;
}

}  // namespace bf
