// The two mode pages of the level selection: showing a page makes that mode's list (with type
// icons), after closing the other page and making both start buttons wait for a new selection.
// The page shown last comes back each time the screen opens, with its lock states read afresh.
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

  void ShowFirstMode() { ShowMode(true); }
  void ShowSecondMode() { ShowMode(false); }
  bool showingFirstMode() const { return firstMode_; }

  void Start() override;
  void OnEnable() override;

 private:
  void ShowMode(bool first);
  bool firstMode_ = true;
  bool startDone_ = false;
};

}  // namespace bf
