// The bot in the menu's level selection: it picks the current level on its mode's page (scrolling
// to it when needed) and presses that page's start button, all through pointer input.
#include "content/Autoplay.h"

#include "content/LevelSelectPanel.h"
#include "levels/LevelButton.h"
#include "levels/LevelManager.h"
#include "menu/MenuFixture.h"

namespace bf::test {
namespace {

class AutoplayLevelSelectionTest : public MenuFixture {
 protected:
  // A returning player's menu with the level selection of 30 levels shown; the bot then plays.
  void OpenSelection(int current) {
    started_.clear();
    content_.levels.assign(30, LevelManager::Levels{});
    for (auto& l : content_.levels) l.Detail = "Hunt.";
    OpenReturning([current] {
      GlobalValues::CurrentLevel = current;
      for (int i = 0; i <= current; ++i) PlayerPrefs::SetInt("Level" + std::to_string(i), 1);
    });
    panel_ = BuildLevelSelectionPanel(menu_.canvas->transform(), LevelManager::Instance.get(), content_);
    panel_->SetActive(true);
    for (const char* race : {"FirstMode/ButtonRace", "SecondMode/ButtonRace2"})
      At("LevelSelection/" + std::string(race))->GetComponent<Button>()->onClick.AddPersistentListener([this, race] {
        started_ = race;
      });
    Step(2);
    AutoplayOptions options;
    options.report = [](const std::string&) {};
    InstallAutoplay(*engine_, options);
  }

  LevelButton* ButtonOf(int level) {
    Transform* slot = LevelManager::Instance->_Levels.at(static_cast<size_t>(level)).SpawnedPosition.get();
    return slot && slot->childCount() > 0 ? slot->GetChild(0)->gameObject()->GetComponent<LevelButton>() : nullptr;
  }

  GameObject* panel_ = nullptr;
  std::string started_;
};

TEST_F(AutoplayLevelSelectionTest, PicksTheCurrentLevelOnItsPageAndStartsIt) {
  struct Case {
    int current;
    const char* start;
  } cases[] = {{0, "FirstMode/ButtonRace"}, {13, "FirstMode/ButtonRace"}, {17, "SecondMode/ButtonRace2"}};
  for (const Case& c : cases) {
    Restart();
    OpenSelection(c.current);
    for (int frame = 0; frame < 60 * 20 && started_.empty(); ++frame) Step();
    EXPECT_EQ(started_, c.start) << "level " << c.current;
    EXPECT_EQ(GlobalValues::CurrentLevel, c.current) << "the level started is the current one";
    LevelButton* picked = ButtonOf(c.current);
    ASSERT_TRUE(picked) << "level " << c.current << " has a button once its page was opened";
    EXPECT_TRUE(picked->SelectedIcon->activeSelf()) << "level " << c.current << " was picked before the start";
  }
}

}  // namespace
}  // namespace bf::test
