/*
 * Switches the menu's views on and off in answer to its buttons and the back key, and leaves
 * buying, naming and starting play to the manager and the customisation panel. Opening
 * customisation or the skin picker hides the main menu through ShowMain(false), and the closing
 * paths bring it back. The manager keeps two indices, the animal on the stand and the player's
 * own; ShowPlayersAnimal brings the first to the second where a view depends on both. `manager`
 * has to be set before ConnectLevelSelection, which copies it into the start buttons' listeners.
 */
#include "menu/MenuFlow.h"

#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "levels/LevelManager.h"
#include "menu/AnimalCutomization.h"
#include "menu/MainMenuManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/CoinsAndGemUpdate.h"

namespace bf {

// The order of the checks is the priority: the first one that matches uses up the press, so one
// press never closes two things.
void MenuFlow::Update() {
  // "Cancel" is Escape or a controller's east button; the controller's back button counts too.
  const InputState* in = Input::state();
  if (!Input::GetButtonDown("Cancel") && !(in && in->padButtonDown(PadButton::Back))) return;
  MainMenuManager* m = manager.get();
  if (!m) return;
  // The first run's panels and the loading overlay wait for their own buttons.
  for (const Ref<GameObject>& modal : {m->PrivacyPolicyPanel, m->PlayerNamePanel, m->LoadingScreen})
    if (modal && modal->activeInHierarchy()) return;
  if (m->exitpanel && m->exitpanel->activeSelf()) {
    m->No();
    return;
  }
  for (const Ref<GameObject>& screen : screens)
    if (screen && screen->activeInHierarchy()) {
      screen->SetActive(false);
      return;
    }
  // A Back button that is hidden, disabled or not interactable is passed over, and the press goes
  // on to the next one.
  for (const Ref<Button>& b : backButtons)
    if (Button* button = b.get(); button && button->isActiveAndEnabled() && button->IsInteractable()) {
      button->onClick.Invoke();
      return;
    }
  if (m->MainMenuPanels && m->MainMenuPanels->activeSelf()) m->ShowExit();
}

void MenuFlow::Play() {
  if (GameObject* screen = levelSelection.get()) {
    screen->SetActive(true);
    return;
  }
  if (MainMenuManager* m = manager.get()) m->OnPlay();
}

// With null `levels` only the start buttons stay unconnected; the screen is still stored and the
// no-level listener still added. That listener reads `levelSelection` when it fires, so it shows
// whichever screen is set by then.
void MenuFlow::ConnectLevelSelection(GameObject* screen, LevelManager* levels) {
  levelSelection = screen;
  const Ref<MainMenuManager> mr = manager;
  if (levels)
    for (Button* start : {levels->ButtonRace.get(), levels->ButtonRace2.get()})
      if (start) start->onClick.AddPersistentListener([mr] {
          if (mr) mr->OnPlay();
        });
  if (MainMenuManager* m = manager.get())
    m->onNoLevelToPlay.AddListener(this, [this] {
      if (GameObject* s = levelSelection.get()) s->SetActive(true);
    });
}

void MenuFlow::ShowTab(bool upgrade) {
  // The upgrade content is loaded before its view is shown.
  if (upgrade && custom) custom->LoadCustomzationPanel();
  if (infoView) infoView->SetActive(!upgrade);
  if (upgradeView) upgradeView->SetActive(upgrade);
  if (infoTab) infoTab->color = upgrade ? tabOff : tabOn;
  if (upgradeTab) upgradeTab->color = upgrade ? tabOn : tabOff;
}

void MenuFlow::ShowMain(bool on) {
  MainMenuManager* m = manager.get();
  if (m && m->MainMenuPanels) m->MainMenuPanels->SetActive(on);
  if (m && m->AnimalPanel) m->AnimalPanel->SetActive(on);
  // The browser's way back is hidden for either value of `on`, since the browser is neither the
  // main menu nor one of the views that replace it.
  if (animalsBack) animalsBack->SetActive(false);
}

void MenuFlow::OpenAnimals() {
  MainMenuManager* m = manager.get();
  if (m && m->MainMenuPanels) m->MainMenuPanels->SetActive(false);
  if (m && m->AnimalPanel) m->AnimalPanel->SetActive(true);
  if (animalsBack) animalsBack->SetActive(true);
}

void MenuFlow::CloseAnimals() {
  ShowPlayersAnimal();
  ShowMain(true);
}

void MenuFlow::ShowPlayersAnimal() {
  MainMenuManager* m = manager.get();
  if (!m) return;
  const int n = m->_CharacterManager ? static_cast<int>(m->_CharacterManager->Characters.size()) : 0;
  // At most one step per catalogue entry, so with 5 animals the loop ends after 5 steps even if
  // the indices never meet. An empty or unset catalogue takes none.
  for (int step = 0; step < n && m->currentIndex != m->SpawnedCharacterIndex; ++step) m->NextCharacter();
}

void MenuFlow::OpenCustomize() {
  MainMenuManager* m = manager.get();
  // Checked before anything is hidden: without the panel, the main menu would vanish with nothing
  // in its place.
  if (!m || !customizePanel) return;
  ShowMain(false);
  customizePanel->SetActive(true);
  if (customizeCamera) customizeCamera->SetActive(true);
  m->LoadCustomizepanel();
  ShowTab(false);
}

void MenuFlow::CloseCustomize() {
  if (custom) custom->DestroyPanelModel();
  if (customizePanel) customizePanel->SetActive(false);
  if (customizeCamera) customizeCamera->SetActive(false);
  ShowMain(true);
  // Upgrades change what the details panel shows.
  if (MainMenuManager* m = manager.get()) m->ShowCharacterDeatil(m->currentIndex);
}

void MenuFlow::OpenSkins() {
  MainMenuManager* m = manager.get();
  if (!skinPanel || !m) return;
  // The picker prices and sells by the animal on the stand but saves the worn skin under the
  // player's animal, so the two must be the same before it opens.
  ShowPlayersAnimal();
  ShowMain(false);
  m->OpenSkinPicker();
  // The animal stands in the free part of the screen, left of the picker.
  if (auto* cam = m->MyCamera ? m->MyCamera->GetComponent<Camera>() : nullptr) cam->rect = {0, 0, 0.64f, 1};
}

void MenuFlow::SaveName() {
  if (custom) custom->EnterPlayerName();
  if (MainMenuManager* m = manager.get()) m->ShowCharacterDeatil(m->currentIndex);
}

void MenuFlow::BuySkin() {
  if (MainMenuManager* m = manager.get()) m->OnTexturePurchase();
  // The wallet is refreshed after the purchase has taken its diamonds, and also when nothing was
  // bought.
  if (wallet) wallet->UpdateTextsFunc();
}

void MenuFlow::ConfirmName() {
  MainMenuManager* m = manager.get();
  if (!m) return;
  // Read before the handlers run, so that nothing they do to the flag can change the choice.
  // OpenSkins comes last so that its hiding of the main menu has the final say.
  const bool firstSkin = GlobalValues::WolfTexturePanelFirstTime == 0;
  m->EnterPlayerName();
  m->OnButtonConfirm();
  m->ShowCharacterDeatil(m->currentIndex);
  if (firstSkin) OpenSkins();
}

}  // namespace bf
