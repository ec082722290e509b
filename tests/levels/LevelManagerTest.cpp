#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/art/AnimalArt.h"
#include "content/art/Species.h"
#include "levels/LevelGrid.h"
#include "levels/LevelManager.h"
#include "levels/LevelScreenFixture.h"
#include "platform/ui/CanvasGroup.h"

namespace bf {
namespace {

using test::LevelScreenFixture;

class LevelScreenTest : public LevelScreenFixture {};

struct ListCase {
  const char* name;
  std::function<void(LevelManager&)> spawn;
  int first;                              // level index of the first button
  std::function<std::string(int)> label;  // expected label of level i ("" keeps the template's)
  bool levelNumSet;
  bool icons;
};

std::string Plain(int i) {
  return "Level " + std::to_string(i + 1);
}

// Every list: its range, label, level number, type icon and lock mark, for a catalogue of 31
// levels where levels 0, 3 and 15 have been opened.
TEST_F(LevelScreenTest, ListsShowLabelsIconsAndLockStates) {
  const ListCase cases[] = {
      {"first mode", &LevelManager::SpawnFirstModeLevels, 0, Plain, true, false},
      {"second mode", &LevelManager::SpawnSecondModeLevels, 15,
       [](int i) { return "Level1 " + std::to_string(i + 1); }, true, false},
      {"first mode with icons", &LevelManager::SpawnLevelsButton, 0,
       [](int i) { return i <= 14 ? Plain(i) : std::string("Level"); }, false, true},
      {"second mode with icons", &LevelManager::SpawnLevelsButton_1, 15,
       [](int i) { return "Level " + std::to_string(i - 14); }, false, true},
  };
  const int expectedCount[] = {15, 14, 31, 16};
  Unlock({0, 3, 15});
  Build(31);
  for (size_t c = 0; c < std::size(cases); ++c) {
    const ListCase& lc = cases[c];
    SCOPED_TRACE(lc.name);
    lc.spawn(*manager);
    ASSERT_EQ(manager->SpawnedLevels.size(), static_cast<size_t>(expectedCount[c]));
    for (size_t p = 0; p < manager->SpawnedLevels.size(); ++p) {
      const int i = lc.first + static_cast<int>(p);
      SCOPED_TRACE("level " + std::to_string(i));
      LevelButton* b = ButtonAt(p);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->LevelNumber->text, lc.label(i));
      EXPECT_EQ(b->levelNum, lc.levelNumSet ? i : 0);
      const auto& level = manager->_Levels[static_cast<size_t>(i)];
      EXPECT_EQ(b->LevelImage->sprite, lc.icons ? manager->LevelTypeIcon(level.LevelType) : nullptr);
      EXPECT_EQ(b->lockedImage->activeSelf(), i != 0 && i != 3 && i != 15);
      EXPECT_EQ(b->transform()->parent(), level.SpawnedPosition.get());
    }
  }
  // The three icons stand for the three kinds of level.
  using LT = LevelManager::LevelType;
  EXPECT_EQ(manager->LevelTypeIcon(LT::TimeAttack), manager->SpriteForTimeRace);
  EXPECT_EQ(manager->LevelTypeIcon(LT::DrinkWater), manager->SpriteForNoramlRace);
  for (LT t : {LT::EatMeal, LT::PickAndDropItem, LT::OpenAttack, static_cast<LT>(9)})
    EXPECT_EQ(manager->LevelTypeIcon(t), manager->SpriteForNoTrafficRace);
}

struct ShortListCase {
  int levels;
  std::function<void(LevelManager&)> spawn;
  size_t buttons;
};

// A list never reaches past the catalogue, however short it is, and each new list replaces the last.
TEST_F(LevelScreenTest, ListsStopAtTheEndOfTheCatalogue) {
  const ShortListCase cases[] = {
      {10, &LevelManager::SpawnFirstModeLevels, 10}, {10, &LevelManager::SpawnSecondModeLevels, 0},
      {10, &LevelManager::SpawnLevelsButton_1, 0},   {20, &LevelManager::SpawnSecondModeLevels, 5},
      {20, &LevelManager::SpawnLevelsButton_1, 5},   {0, &LevelManager::SpawnLevelsButton, 0},
  };
  for (const ShortListCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels");
    Build(c.levels);
    c.spawn(*manager);
    c.spawn(*manager);
    EXPECT_EQ(manager->SpawnedLevels.size(), c.buttons);
    Step();
    size_t placed = 0;  // buttons left in the level slots once the replaced list is gone
    for (const auto& level : manager->_Levels)
      placed += static_cast<size_t>(level.SpawnedPosition->childCount());
    EXPECT_EQ(placed, c.buttons);
  }
}

// The icon list selects the stored current level, if it is in the catalogue; otherwise nothing.
// (The manager's own rule; the panel's pages add the next level's selection on top.)
TEST_F(LevelScreenTest, IconListPreselectsOnlyACurrentLevelThatExists) {
  struct Case {
    int current;
    int selected;  // -1: nothing
  } const cases[] = {{3, 3}, {0, 0}, {20, 20}, {31, -1}, {-1, -1}, {1 << 30, -1}};
  Unlock({0, 3, 20});
  Build(31);
  for (const Case& c : cases) {
    SCOPED_TRACE("current level " + std::to_string(c.current));
    manager->ButtonRace->interactable = false;
    manager->ButtonRace2->interactable = false;
    manager->TextRaceType->text = "";
    GlobalValues::CurrentLevel = c.current;
    manager->SpawnLevelsButton();
    Step();  // the old list goes at the end of the frame
    for (size_t p = 0; p < manager->SpawnedLevels.size(); ++p)
      EXPECT_EQ(ButtonAt(p)->SelectedIcon->activeSelf(), static_cast<int>(p) == c.selected)
          << "position " << p;
    EXPECT_EQ(manager->ButtonRace->interactable, c.selected >= 0);
    EXPECT_FALSE(manager->ButtonRace2->interactable);
    EXPECT_EQ(manager->TextRaceType->text,
              c.selected >= 0 ? "Level # " + std::to_string(c.selected + 1) : "");
    EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), c.current);
  }
}

// A locked level can be picked (it becomes the current level and shows its hunt) but not started;
// an open one starts with its own time of day and weather, whatever was picked before.
TEST_F(LevelScreenTest, LockedLevelsAreSelectableButNotStartable) {
  Unlock({0, 4});
  GlobalValues::Time = 7;
  GlobalValues::Weather = 7;
  Build(20);
  GameObject* start = At("FirstMode/ButtonRace");

  ClickLevel(2);
  EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), 2);
  EXPECT_EQ(manager->TextRaceDetail->text, "Hunt number 2");
  EXPECT_EQ(manager->TextRaceType->text, "Level # 3");
  EXPECT_TRUE(ButtonAt(2)->SelectedIcon->activeSelf());
  EXPECT_EQ(lastClickSound, 0);
  EXPECT_FALSE(manager->ButtonRace->interactable);
  Click(start);
  EXPECT_FALSE(playPressed);
  EXPECT_EQ(static_cast<int>(GlobalValues::Time), 7);
  EXPECT_FALSE(loading->activeSelf());

  ClickLevel(4);  // night, light snow
  ClickLevel(0);  // day, clear: the start button now starts level 0 only
  EXPECT_FALSE(ButtonAt(4)->SelectedIcon->activeSelf());
  EXPECT_TRUE(ButtonAt(0)->SelectedIcon->activeSelf());
  EXPECT_EQ(manager->ButtonRace->onClick.GetRuntimeListenerCount(), 1)
      << "one start action, for the last pick";
  Click(start);
  EXPECT_TRUE(playPressed);
  EXPECT_EQ(static_cast<int>(GlobalValues::Time), 0);
  EXPECT_EQ(static_cast<int>(GlobalValues::Weather), 0);
  EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), 0);
  EXPECT_TRUE(loading->activeSelf());

  ClickLevel(4);
  Click(start);
  EXPECT_EQ(static_cast<int>(GlobalValues::Time), static_cast<int>(LevelManager::Time::Night));
  EXPECT_EQ(static_cast<int>(GlobalValues::Weather), static_cast<int>(LevelManager::Wheather::LightSnow));
}

// The second mode has its own start button and leaves the first mode's level number on show.
TEST_F(LevelScreenTest, SecondModeSelectionKeepsTheFirstModeNumber) {
  Unlock({0, 1, 15});
  GlobalValues::Weather = 7;
  Build(29);
  ClickLevel(1);
  EXPECT_TRUE(manager->ButtonRace->interactable);

  Click(At("Mode2Tab"));
  EXPECT_FALSE(At("FirstMode")->activeSelf());
  EXPECT_FALSE(manager->ButtonRace->interactable) << "a start button of the hidden page stays armed";
  ASSERT_EQ(manager->SpawnedLevels.size(), 14u);
  EXPECT_EQ(ButtonAt(1)->LevelNumber->text, "Level 2");

  ClickLevel(1);  // level 16, locked
  EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), 16);
  EXPECT_EQ(manager->TextRaceDetail->text, "Hunt number 16");
  EXPECT_EQ(manager->TextRaceType->text, "Level # 2");
  EXPECT_TRUE(ButtonAt(1)->SelectedIcon->activeSelf());
  EXPECT_FALSE(manager->ButtonRace2->interactable);

  ClickLevel(0);  // level 15, open: its own time and weather
  EXPECT_EQ(manager->TextRaceType->text, "Level # 2");
  Click(At("SecondMode/ButtonRace2"));
  EXPECT_TRUE(playPressed);
  EXPECT_EQ(static_cast<int>(GlobalValues::Weather), 15 % 6);
  EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), 15);

  // Back on the first mode, whose levels do not hold the current one, its next level is picked.
  Click(At("Mode1Tab"));
  ASSERT_EQ(manager->SpawnedLevels.size(), 29u);
  EXPECT_FALSE(ButtonAt(15)->SelectedIcon->activeSelf());
  EXPECT_TRUE(ButtonAt(1)->SelectedIcon->activeSelf());
  EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), 1);
  EXPECT_TRUE(manager->ButtonRace->interactable);
}

// Calls from code with an index outside the catalogue change nothing.
TEST_F(LevelScreenTest, IndicesOutsideTheCatalogueAreRefused) {
  Unlock({0});
  Build(16);
  ClickLevel(0);
  GlobalValues::Time = 7;
  for (int bad : {-1, 16, 1000}) {
    manager->OnClickLevelButton(bad);
    manager->OnClickLevelButton2(bad);
    manager->StartLevel(bad);
  }
  EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), 0);
  EXPECT_EQ(manager->TextRaceType->text, "Level # 1");
  EXPECT_TRUE(manager->ButtonRace->interactable);
  EXPECT_EQ(static_cast<int>(GlobalValues::Time), 7);
}

// On start both start buttons wait for a selection and a slowed clock runs at normal speed again.
TEST_F(LevelScreenTest, StartResetsStartButtonsAndSlowClock) {
  struct Case {
    float before, after;
  } const cases[] = {{0.1f, 1.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {3.0f, 3.0f}};
  for (const Case& c : cases) {
    LoadScene(1, [&](Scene&) {
      manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
      auto* a = GameObject::CreateUI("A")->AddComponent<Button>();
      auto* b = GameObject::CreateUI("B")->AddComponent<Button>();
      manager->ButtonRace = a;
      manager->ButtonRace2 = b;
    });
    Time::SetTimeScale(c.before);
    Step();
    EXPECT_FALSE(manager->ButtonRace->interactable);
    EXPECT_FALSE(manager->ButtonRace2->interactable);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.after) << "from " << c.before;
  }
}

// The objective species are shown as the art's painted portraits, not as letters.
TEST_F(LevelScreenTest, SpeciesIconsArePaintedPortraits) {
  Build(3);
  const std::shared_ptr<Sprite> icons[] = {manager->Buffalo, manager->Cheetah, manager->Elephant, manager->Gazelle,
                                           manager->Geraffe, manager->Hippo,   manager->Hyena,    manager->Loin,
                                           manager->Rhino,   manager->Tiger,   manager->Zebra};
  for (int k = 0; k < 11; ++k) EXPECT_EQ(icons[k], art::SpeciesIcon(*art::OpponentSpecies(k))) << k;
}

// A mode with more rows than the view scrolls by whole rows; rows out of view cannot be pressed.
TEST_F(LevelScreenTest, LongListsScrollByRows) {
  Unlock({0, 15, 35});
  Build(40);  // second mode: 25 levels, five rows of which three fit
  EXPECT_EQ(At("FirstMode/ScrollDown")->GetComponent<CanvasGroup>()->alpha, 0.0f);
  Click(At("Mode2Tab"));
  auto* grid = At("SecondMode/Grid")->GetComponent<LevelGrid>();
  EXPECT_EQ(grid->rowCount(), 5);
  EXPECT_EQ(grid->visibleRows(), 3);
  EXPECT_FALSE(Reachable(ButtonAt(20)->gameObject()));  // level 35, row 5
  Click(ButtonAt(20)->gameObject());
  EXPECT_NE(static_cast<int>(GlobalValues::CurrentLevel), 35);

  GameObject* down = At("SecondMode/ScrollDown");
  Click(down);
  Click(down);
  Click(down);  // already at the end
  EXPECT_EQ(grid->firstRow(), 2);
  EXPECT_FALSE(down->GetComponent<Button>()->interactable);
  EXPECT_FALSE(Reachable(ButtonAt(0)->gameObject()));
  ClickLevel(20);
  EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), 35);
  EXPECT_TRUE(manager->ButtonRace2->interactable);

  Click(At("SecondMode/ScrollUp"));
  Click(At("SecondMode/ScrollUp"));
  EXPECT_EQ(grid->firstRow(), 0);
  EXPECT_TRUE(Reachable(ButtonAt(0)->gameObject()));

  // Dragging the grid up by about a row and a half brings two rows into view; the press does not
  // end on the button it started on, so nothing is selected.
  const int before = GlobalValues::CurrentLevel;
  const Vector2 from = Centre(ButtonAt(10)->gameObject());
  const float pitch = grid->cellSize.y + grid->spacing.y;
  Drag(from, from + Vector2(0, pitch * 1.6f));
  EXPECT_EQ(grid->firstRow(), 2);
  EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), before);
  Step();
  Drag(from, from - Vector2(0, pitch * 0.4f));  // less than half a row: stays
  EXPECT_EQ(grid->firstRow(), 2);
}

}  // namespace
}  // namespace bf
