/*
 * Builds the level-selection screen once and hands its pieces to the LevelManager. Each level gets
 * an empty slot in the grid of its mode, and the button template made here is what the level
 * buttons are copied from. The two pages have their own heading, start button and grid, and share
 * the description card, the legend and the LevelModeTabs component that switches between them.
 * Listeners capture plain pointers, which works because each captured object belongs to the same
 * panel as its button.
 */
#include "content/LevelSelectPanel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/art/Canvas.h"
#include "content/art/PictureLibrary.h"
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
constexpr int kStars = 3;

// A white five-pointed star, tinted by its image: lit for a star earned, dark for one to earn.
std::shared_ptr<Sprite> StarSprite() {
  return art::PaintedSprite("star", "level-star", "star 64", 64, 64, [] {
    // Painted at four times the final size and averaged down, which smooths the slanted edges.
    constexpr int kSuper = 4;
    constexpr float u = kSuper, kPi = 3.14159265f;
    art::Canvas c(64 * kSuper, 64 * kSuper);
    std::vector<Vector2> points;
    // Ten corners 36 degrees apart alternate between radius 31 and 13, starting at the top because
    // y grows downwards. The centre lies at y = 35, not 32: the top point then falls at 35 - 31 =
    // 4 and the two lowest at about 60, leaving equal margins in the 64-pixel picture.
    for (int k = 0; k < 10; ++k) {
      const float a = (-90.0f + 36.0f * static_cast<float>(k)) * kPi / 180.0f, r = (k % 2 == 0 ? 31.0f : 13.0f) * u;
      points.push_back({32 * u + r * std::cos(a), 35 * u + r * std::sin(a)});
    }
    c.FillPolygon(points, Color::white());
    return c.Downsampled(kSuper).ToRgba();
  });
}

// A mode's name as the catalogue gives it: the map its levels are set on, when they share one.
std::string ModeName(const LevelManager& m, int first, int last, std::string fallback) {
  // Clamping first makes a short catalogue end in the fallback: with 10 levels the second mode
  // starts at 15, last becomes 9, and first > last returns "Mode 2" before a level is read. An
  // empty catalogue gives last = -1 for either mode.
  last = std::min(last, static_cast<int>(m._Levels.size()) - 1);
  if (first > last) return fallback;
  const LevelManager::Enironment map = m._Levels[static_cast<size_t>(first)].Enironment;
  // One level on another map is enough to drop the map's name, since the tab would be wrong for
  // that level.
  for (int i = first; i <= last; ++i)
    if (m._Levels[static_cast<size_t>(i)].Enironment != map) return fallback;
  switch (map) {
    case LevelManager::Enironment::Forest:
      return "Forest";
    case LevelManager::Enironment::Snow:
      return "Snow";
  }
  return fallback;
}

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

  // The glow of the level to play next, just outside the button's edge.
  Image* glow = Plain(t->transform(), "NextGlow", kCentre, {0, 0}, {0, 0}, c::accent);
  glow->sprite = FrameSprite(18, 6);
  glow->type = Image::Type::Sliced;
  glow->rectTransform()->Fill();
  // Applied after Fill, because on a stretched rectangle the size delta is added to the parent's
  // size: 14 puts the glow 7 units outside each edge.
  glow->rectTransform()->sizeDelta = {14, 14};
  // The glow, the star row and the Next, Selected and Locked overlays all start hidden, so a fresh
  // copy is a plain button until they are switched on through LevelButton's handles.
  glow->gameObject()->SetActive(false);
  lb->NextGlow = glow;

  lb->LevelImage = Icon(t->transform(), "LevelImage", nullptr, kTopLeft, {38, 38}, {8, -8});

  lb->LevelNumber = Label(t->transform(), "LevelNumber", "Level", kCentre, {0, 0}, {0, 0}, 24,
                          TextAnchor::MiddleCenter, c::text, true);
  RectTransform* number = lb->LevelNumber->rectTransform();
  number->Fill();
  number->anchorMin = {0, 0.3f};
  number->anchorMax = {1, 0.74f};

  GameObject* stars = Node(t->transform(), "Stars", kBottom, {100, 28}, {0, 7});
  // Offsets are -32, 0 and 32, centred because kStars is 3; another count needs a middle other
  // than k - 1. Three 28-unit stars span 92 of the row's 100.
  for (int k = 0; k < kStars; ++k)
    lb->Stars.push_back(Icon(stars->transform(), "Star" + std::to_string(k), StarSprite(), kCentre, {28, 28},
                             {static_cast<float>(k - 1) * 32.0f, 0}));
  stars->SetActive(false);
  lb->StarRow = stars;

  Image* next = Box(t->transform(), "Next", kTopRight, {64, 26}, {-8, -10}, c::accent);
  next->raycastTarget = false;
  Label(next->transform(), "Text", "NEXT", kCentre, {60, 22}, {0, 0}, 15, TextAnchor::MiddleCenter, c::screen, true);
  next->gameObject()->SetActive(false);
  lb->NextIcon = next->gameObject();

  Image* selected = Plain(t->transform(), "Selected", kCentre, {0, 0}, {0, 0}, c::accent);
  selected->sprite = FrameSprite();
  selected->type = Image::Type::Sliced;
  selected->rectTransform()->Fill();
  selected->gameObject()->SetActive(false);
  lb->SelectedIcon = selected->gameObject();

  // Created last so that it lies over the whole face and dims what was added before it; the
  // padlock is its child and stays bright.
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
  // Gaps lie between cells only, hence one fewer than the cells: 5 * 150 + 4 * 22 = 838 wide and 3
  // * 106 + 2 * 22 = 362 high.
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
  // Adding back the arrow's own 52 lines its lower edge up with the grid's: its top is at -178 -
  // 362 + 52 = -488 and its bottom at -540.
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

// The text begins 8 units after the 34-unit icon. Its box is 220 wide whatever the caption, so a
// caption has to fit before the next entry: "Find water" has 520 - 342 = 178 units.
void LegendEntry(Transform* parent, float x, std::shared_ptr<Sprite> icon, std::string text) {
  Icon(parent, "Icon", std::move(icon), kBottomLeft, {34, 34}, {x, 30});
  Label(parent, "Text", std::move(text), kBottomLeft, {220, 34}, {x + 42, 30}, 20, TextAnchor::MiddleLeft, c::muted);
}

}  // namespace

// The manager's _Levels must be filled before this call: the tab names and the slots are made from
// it once and do not follow later changes.
GameObject* BuildLevelSelectionPanel(Transform* canvas, LevelManager* manager, const GameContent& content) {
  (void)content;  // the levels come from the manager, which holds its own copy of the catalogue
  GameObject* root = Fill(canvas, "LevelSelection");
  ScreenBackdrop(root->transform(), c::screen);  // to the screen's edges, under a banner too

  manager->SpriteForTimeRace = ClockIcon();
  manager->SpriteForNoramlRace = DropIcon();
  manager->SpriteForNoTrafficRace = PawIcon();
  // Listed in the order of OpponentAnimal, as the index k chooses both the field and the name its
  // badge is made from.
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
  // The tabs carry the modes' names, as the catalogue sets their levels.
  const std::string firstName = ModeName(*manager, 0, LevelManager::kSecondModeFirstLevel - 1, "Mode 1");
  const std::string secondName =
      ModeName(*manager, LevelManager::kSecondModeFirstLevel, static_cast<int>(manager->_Levels.size()) - 1, "Mode 2");
  Button* tab1 = MakeButton(root->transform(), "Mode1Tab", firstName, kTopLeft, {200, 54}, {40, -104}, c::accent,
                            nullptr, {}, 26);
  Button* tab2 = MakeButton(root->transform(), "Mode2Tab", secondName, kTopLeft, {200, 54}, {256, -104}, c::neutral,
                            nullptr, {}, 26);

  // The description card, shared by both modes; each page puts its own heading and start button on it.
  // Narrow enough to leave the grid's scroll arrows clear on the reference width.
  Image* info = Box(root->transform(), "Info", kTopRight, {300, 520}, {-24, -104}, c::panelLight);
  manager->TextRaceDetail =
      Label(info->transform(), "TextRaceDetail", "", kTop, {256, 300}, {0, -96}, 22, TextAnchor::UpperLeft);

  // Heading and start button hang on the page, not on the card, so their places are worked out
  // from the card's: right edge -24 - 22 = -46 and width 300 - 2 * 22 = 256. The button spans -530
  // to -602, which leaves 22 above the card's end at -624.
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
  heading(second.root->transform(), "Heading", secondName);
  manager->ButtonRace2 = startButton(second.root->transform(), "ButtonRace2");

  // Slots are added in catalogue order, and the reference writes each slot back into the manager's
  // own level, where SpawnedPosition leads from the level to its place.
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
