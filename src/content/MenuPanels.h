// The menu's panels, built with the kit under the menu scene's layers: the showroom's details
// panel and attack shop, the customisation panel's widgets, the skin picker, the first-run modals
// (name, privacy consent), the exit question and loading screen, and the messages shown when the
// player is short of coins or diamonds. What their controls do between the manager's own handlers
// (opening and closing views) is wired by the menu scene and handed in as MenuPanelActions.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <vector>

#include "content/ui/Kit.h"
#include "core/CharacterManager.h"

namespace bf {

class Button;
class GameObject;
class MainMenuManager;
class Sprite;
class AnimalCutomization;
class Transform;

// A control's action that calls one handler of the manager.
std::function<void()> ManagerCall(MainMenuManager* manager, void (MainMenuManager::*f)());

// What the panels are built for.
struct MenuPanelContext {
  MainMenuManager* manager = nullptr;
  AnimalCutomization* customization = nullptr;
  const std::vector<CharacterManager::Character>& animals;  // as many attack slots and skin tiles as the most has
  std::string privacyPolicy;                                 // the consent panel's link ("https://" only)
};

struct MenuPanelActions {
  std::function<void()> closeCustomize, saveName, showInfo, showUpgrade;  // the customisation panel
  std::function<void()> buySkin;                                          // the skin picker
  std::function<void()> confirmName;                                      // the first-run name panel
};

// The customisation panel's parts the scene's wiring switches between.
struct CustomizeViews {
  GameObject* panel = nullptr;
  GameObject* infoView = nullptr;
  GameObject* upgradeView = nullptr;
  Button* infoTab = nullptr;
  Button* upgradeTab = nullptr;
};

// The showroom's details (name, level, stats, attack slots and their shop) under `parent`.
void BuildAnimalDetails(const MenuPanelContext& menu, Transform* parent);
// "CustomizePanel" under `screens`, hidden; the stand and its camera are the scene's.
CustomizeViews BuildCustomizePanel(const MenuPanelContext& menu, Transform* screens, const MenuPanelActions& actions);
// "WolfTexturePanel" under `screens`, hidden.
GameObject* BuildSkinPanel(const MenuPanelContext& menu, Transform* screens, const MenuPanelActions& actions);
// The name, privacy-policy and exit modals and the loading screen under `overlays`, hidden.
void BuildFirstRunPanels(const MenuPanelContext& menu, Transform* overlays, const MenuPanelActions& actions);
// A hidden modal "name" saying what the player is short of, with its picture and a way to close it.
GameObject* BuildShortfallPanel(Transform* overlays, MainMenuManager* clicks, std::string name,
                                std::shared_ptr<Sprite> icon, std::string title, std::string body);

}  // namespace bf
