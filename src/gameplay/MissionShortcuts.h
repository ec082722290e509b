// Keyboard shortcuts for the mission's on-screen buttons: Escape pauses (and resumes), keys 1 to 5
// press the special-attack buttons at positions 0 to 4 through their press filter, as a tap would.
#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace bf {

class TriggerOver;
class Button;
class GameObject;

class MissionShortcuts : public Component {
 public:
  Ref<Button> pauseButton;
  Ref<Button> resumeButton;
  Ref<GameObject> pauseScreen;
  std::vector<Ref<TriggerOver>> attackButtons;  // by attack position

  void Update() override;
  // Clicks `b` when it is shown and interactable; false otherwise.
  static bool Click(Button* b);
};

}  // namespace bf
