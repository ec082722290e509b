// The main menu scene (build index 1): the showroom's 3D set (content/Showroom), the menu manager,
// the main menu's column, the showroom's controls and the coins-and-diamonds bar; the panels they
// open are built by MenuPanels, LevelSelectPanel and SettingsPanel.
//
// Adding a panel of another feature (level selection, settings, ...): write a function
//   void BuildLevelSelectionPanel(MenuScene& menu, const GameContent& content);
// that builds its widgets under `menu.screens` (full-screen views, hidden at first) or
// `menu.overlays` (modals above everything), makes its buttons with kit::MakeButton(...,
// menu.manager, ...) so that they click, and adds its entry to the main menu with
// `menu.AddMainMenuButton(...)`; then call it in the one place marked in BuildMenuScene
// (MenuScene.cpp, AddFeaturePanels). What opens and closes which view is the screen flow's
// (`menu.flow`, menu/MenuFlow).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/Game.h"
#include "content/ui/Kit.h"
#include "platform/sdk/ReleaseSettings.h"

namespace bf {

class AnimalCutomization;
class Button;
class GameObject;
class LevelManager;
class MainMenuManager;
class MenuFlow;
class Scene;
class Transform;

struct MenuScene {
  const GameContent* content = nullptr;
  MainMenuManager* manager = nullptr;
  AnimalCutomization* customization = nullptr;
  GameObject* canvas = nullptr;          // the menu's canvas (1280x720 reference)
  Transform* screens = nullptr;          // full-screen views, drawn under the top bar and the modals
  Transform* overlays = nullptr;         // modal panels, drawn over everything else
  GameObject* mainMenuPanels = nullptr;  // the main menu's panel group (its button column)
  GameObject* animalPanel = nullptr;     // the showroom's panel group (browse controls, details)
  GameObject* customizePanel = nullptr;
  GameObject* skinPanel = nullptr;
  LevelManager* levelManager = nullptr;  // this scene's own (the first one of a run is the catalogue)
  ReleaseSettings::Links links;          // store prefixes, more games and the privacy policy
  MenuFlow* flow = nullptr;              // the screen flow: which view is up, the back key

  // Appends a button to the main menu's column; it clicks, then runs `action`.
  Button* AddMainMenuButton(std::string caption, std::function<void()> action, Color c = kit::colors::neutral);
  int mainMenuButtons = 0;
};

void BuildMenuScene(Scene& scene, const GameContent& content);
// The same, handing back the parts for feature panels and tests.
MenuScene BuildMenu(Scene& scene, const GameContent& content);

}  // namespace bf
