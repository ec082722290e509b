// The two mode pages of the level selection: showing a page makes that mode's list (with type
// icons), after closing the other page and making both start buttons wait for a new selection.
// Each time the screen opens it shows the page of the stored current level (the page shown last
// when that level is not in the catalogue), with its lock states read afresh. Each page shows the stars earned on every open level and marks the level to play next (a "NEXT"
// tag and a pulsing glow), which it selects, so that Start plays it at once.
#pragma once

#include "levels/LevelManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {

class LevelModeTabs : public Component {
 public:
  Ref<LevelManager> manager;
  Ref<GameObject> firstModePage, secondModePage;
  Ref<Button> firstModeTab, secondModeTab;  // the tab of the page on show takes activeTabColor
  Color activeTabColor{0.93f, 0.62f, 0.16f, 1};
  Color idleTabColor{0.34f, 0.31f, 0.27f, 1};
  std::string noSelectionText;  // the description before a level is picked
  Color starOn{0.98f, 0.72f, 0.16f, 1};  // an earned star
  Color starOff{0.02f, 0.03f, 0.05f, 0.55f};

  // The level to play next among `first`..`last`: the stored current level `current` when it is
  // one of them and open (the game moves it on after each completion), else the first open level
  // that is not completed; -1 when there is none.
  static int NextLevel(int first, int last, int current);
  // A level counts as completed once it has stars, or once the level after it in the same mode
  // (up to `last`) is open: progress saved before stars were kept, and a skipped level, count too.
  static bool Completed(int level, int last);
  // The level marked next on the page on show (-1: none).
  int nextLevel() const { return next_; }

  void ShowFirstMode() { ShowMode(true); }
  void ShowSecondMode() { ShowMode(false); }
  bool showingFirstMode() const { return firstMode_; }

  void Start() override;
  void OnEnable() override;
  void Update() override;  // the glow of the next level pulses

 private:
  void ShowMode(bool first);
  // Whether the current level lies on the first page; `otherwise` when it is not in the catalogue.
  bool CurrentLevelsPage(bool otherwise) const;
  // Lights the stars and the next-level mark on the buttons on show (levels `first`..`last`).
  void MarkLevels(int first, int last);
  int next_ = -1;
  Ref<Image> glow_;
  float glowClock_ = 0;
  bool firstMode_ = true;
  bool startDone_ = false;
};

}  // namespace bf
