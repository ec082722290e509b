// Keyboard and controller shortcuts for the mission's on-screen buttons. The back key (Escape,
// Android's back, a controller's back button) acts on the screen in front: during the hunt it
// pauses, on the pause screen it resumes, and on every other screen (objective panel, completion,
// failure, loading) it does nothing, since those wait for their own buttons. Keys 1 to 5 press the
// special-attack buttons at positions 0 to 4 through their press filter, as a tap would, and only
// during the hunt. While a screen is in front the player's animal takes no keys or controller.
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
