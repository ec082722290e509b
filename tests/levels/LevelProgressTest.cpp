// What the level selection shows of the player's progress: the stars earned on each open level,
// and the level to play next, marked and selected so that Start plays it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "levels/LevelModeTabs.h"
#include "levels/LevelScreenFixture.h"
#include "levels/LevelStars.h"
#include "platform/ui/Image.h"

namespace bf {
namespace {

using test::LevelScreenFixture;

struct Progress {
  std::vector<int> open;
  std::map<int, int> stars;
  int current;
};

void Store(const Progress& p) {
  for (int i : p.open) PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, i), 1);
  for (auto [level, stars] : p.stars) LevelStars::Keep(level, stars);
  GlobalValues::CurrentLevel = p.current;
}

TEST(NextLevelTest, TheCurrentOpenLevelElseTheFirstOpenOneNotCompleted) {
  struct Case {
    const char* what;
    Progress progress;
    int first, last;
    int next;
  } const cases[] = {
      {"a fresh installation", {{0}, {}, 0}, 0, 14, 0},
      {"moved on by completions", {{0, 1, 2, 3}, {{0, 3}, {1, 2}, {2, 1}}, 3}, 0, 14, 3},
      {"a completed level picked again", {{0, 1, 2, 3}, {{0, 3}, {1, 2}, {2, 1}}, 1}, 0, 14, 1},
      {"a locked current level", {{0, 1}, {{0, 2}}, 5}, 0, 14, 1},
      {"the current level in the other mode", {{0, 1, 2, 15}, {{0, 1}, {1, 1}}, 15}, 0, 14, 2},
      {"progress kept before stars", {{0, 1, 2, 3, 4}, {}, -1}, 0, 14, 4},
      {"a skipped level counts as passed", {{0, 1, 2}, {{0, 3}}, 40}, 0, 14, 2},
      {"the last of a mode with stars", {{13, 14, 15}, {{13, 1}, {14, 1}}, 15}, 13, 14, -1},
      {"the last of a mode without", {{13, 14, 15}, {{13, 1}}, 15}, 13, 14, 14},
      {"the second mode opened by a first completion", {{0, 1, 15}, {{0, 3}}, 1}, 15, 29, 15},
      {"nothing open", {{}, {}, 0}, 15, 29, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto store = PreferenceStore::OpenInMemory();
    PreferenceStore* before = PreferenceStore::current;
    PreferenceStore::current = store.get();
    Store(c.progress);
    EXPECT_EQ(LevelModeTabs::NextLevel(c.first, c.last, GlobalValues::CurrentLevel), c.next);
    PreferenceStore::current = before;
  }
}

class LevelProgressTest : public LevelScreenFixture {
 protected:
  LevelModeTabs* tabs() { return panel->GetComponent<LevelModeTabs>(); }
  // The lit stars of the button at `position` (-1: its star row is hidden).
  int LitStars(size_t position) {
    LevelButton* b = ButtonAt(position);
    if (!b || !b->StarRow->activeSelf()) return -1;
    int lit = 0;
    for (const Ref<Image>& s : b->Stars) lit += s->color == tabs()->starOn ? 1 : 0;
    EXPECT_EQ(b->Stars.size(), 3u);
    return lit;
  }
  void ExpectNext(int position) {
    for (size_t p = 0; p < manager->SpawnedLevels.size(); ++p) {
      const bool next = static_cast<int>(p) == position;
      EXPECT_EQ(ButtonAt(p)->NextIcon->activeSelf(), next) << "NEXT tag at position " << p;
      EXPECT_EQ(ButtonAt(p)->NextGlow->gameObject()->activeSelf(), next) << "glow at position " << p;
    }
  }
};

// Each open level shows its stars, the next level carries the tag and is selected with its start
// armed, on both pages; a locked level shows no stars.
TEST_F(LevelProgressTest, PagesShowStarsAndSelectTheNextLevel) {
  Store({{0, 1, 2, 3, 15, 16}, {{0, 3}, {1, 1}, {2, 2}, {15, 2}}, 3});
  Build(30);
  ASSERT_TRUE(At("FirstMode")->activeSelf()) << "the page of the current level";
  const int firstPage[] = {3, 1, 2, 0, -1, -1};
  for (size_t p = 0; p < std::size(firstPage); ++p) EXPECT_EQ(LitStars(p), firstPage[p]) << "level " << p;
  ExpectNext(3);
  EXPECT_EQ(tabs()->nextLevel(), 3);
  EXPECT_TRUE(ButtonAt(3)->SelectedIcon->activeSelf());
  EXPECT_TRUE(manager->ButtonRace->interactable);
  EXPECT_EQ(manager->TextRaceDetail->text, "Hunt number 3");

  // The second mode's next level, picked for the player: Start plays it.
  Click(At("Mode2Tab"));
  EXPECT_EQ(LitStars(0), 2);
  EXPECT_EQ(LitStars(1), 0);
  EXPECT_EQ(LitStars(2), -1);
  ExpectNext(1);
  EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), 16);
  EXPECT_TRUE(manager->ButtonRace2->interactable);
  Click(At("SecondMode/ButtonRace2"));
  EXPECT_TRUE(playPressed);

  // Stars booked by a completion show the next time the screen opens, on the current level's page.
  LevelStars::Keep(16, 3);
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, 17), 1);
  GlobalValues::CurrentLevel = 17;
  panel->SetActive(false);
  panel->SetActive(true);
  Step();
  ASSERT_TRUE(At("SecondMode")->activeSelf());
  EXPECT_EQ(LitStars(1), 3);
  ExpectNext(2);
  EXPECT_TRUE(ButtonAt(2)->SelectedIcon->activeSelf());
}

// A stored current level outside the catalogue is left as it is (the play button reports it); the
// next level is still marked.
TEST_F(LevelProgressTest, ACurrentLevelOutsideTheCatalogueIsNotReplaced) {
  Store({{0, 1}, {{0, 1}}, 99});
  Build(30);
  ExpectNext(1);
  EXPECT_EQ(static_cast<int>(GlobalValues::CurrentLevel), 99);
  EXPECT_FALSE(manager->ButtonRace->interactable);
}

}  // namespace
}  // namespace bf
