// The back key of the menu (Escape on the desktop, the Android back button, a controller's east or
// back button): it closes the screen on top, and on the main menu itself asks whether to leave (the
// exit panel), as a player expects.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bf {

class Button;
class MainMenuManager;

class MenuBackKey : public Component {
 public:
  Ref<MainMenuManager> menu;
  // Screens the key closes, the topmost first (an open screen hides the ones after it).
  std::vector<Ref<GameObject>> screens;
  // The Back buttons of the views that replace the main menu (customisation, the animal
  // browser): the key presses the first one on show, as a tap would.
  std::vector<Ref<Button>> backButtons;

  void Update() override;
};

}  // namespace bf
