// The menu's screen flow: which view is up (the main menu with the showroom, the animal browser,
// the customisation panel with its info and upgrade tabs, the skin picker, the level selection),
// what each menu control opens or closes between the manager's own handlers, the first run's name
// then skin, and the back key (Escape on the desktop, the Android back button, a controller's east
// or back button), which closes the screen on top and on the main menu itself asks whether to
// leave (the exit panel). The menu builder creates it with the menu manager and hands it the views.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace bf {

class AnimalCutomization;
class Button;
class CoinsAndGemUpdate;
class Image;
class LevelManager;
class MainMenuManager;

class MenuFlow : public Component {
 public:
  Ref<MainMenuManager> manager;
  Ref<AnimalCutomization> custom;
  Ref<GameObject> customizePanel, skinPanel, customizeCamera, infoView, upgradeView;
  Ref<CoinsAndGemUpdate> wallet;
  // The customisation panel's tabs, tinted `tabOn` while their view is up and `tabOff` otherwise.
  Ref<Image> infoTab, upgradeTab;
  Color tabOn{1, 1, 1, 1}, tabOff{0.5f, 0.5f, 0.5f, 1};
  Ref<GameObject> animalsBack;  // the way back from the animal browser
  // Opened by play when present; the menu comes back to it when play finds no level to load.
  Ref<GameObject> levelSelection;
  // Screens the back key closes, the topmost first (an open screen hides the ones after it).
  std::vector<Ref<GameObject>> screens;
  // The Back buttons of the views that replace the main menu (customisation, the animal browser,
  // the skin picker): the back key presses the first one on show, as a tap would.
  std::vector<Ref<Button>> backButtons;

  // The back key.
  void Update() override;

  // The play button: the level selection, or without one the play sequence of the current level.
  void Play();
  // The level selection's start buttons run the play sequence; a play with no level to load shows
  // `screen` again.
  void ConnectLevelSelection(GameObject* screen, LevelManager* levels);

  void ShowTab(bool upgrade);
  void ShowMain(bool on);
  // The animal browser: the showroom alone, its details and shop, with a way back to the menu.
  void OpenAnimals();
  // Back from the browser: the player's animal takes the stand again.
  void CloseAnimals();
  // Steps the showroom to the player's animal (the one chosen), if another is on show.
  void ShowPlayersAnimal();
  void OpenCustomize();
  void CloseCustomize();
  // The skin picker sells the player's animal's skins, so that animal takes the stand again.
  void OpenSkins();
  void SaveName();
  void BuySkin();
  // A new player picks the first skin right after naming themself.
  void ConfirmName();
};

}  // namespace bf
