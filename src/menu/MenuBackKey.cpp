#include "menu/MenuBackKey.h"

#include "menu/MainMenuManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace bf {

void MenuBackKey::Update() {
  // "Cancel" is Escape or a controller's east button; the controller's back button counts too.
  const InputState* in = Input::state();
  if (!Input::GetButtonDown("Cancel") && !(in && in->padButtonDown(PadButton::Back))) return;
  MainMenuManager* m = menu.get();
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
  for (const Ref<Button>& b : backButtons)
    if (Button* button = b.get(); button && button->isActiveAndEnabled() && button->IsInteractable()) {
      button->onClick.Invoke();
      return;
    }
  if (m->MainMenuPanels && m->MainMenuPanels->activeSelf()) m->ShowExit();
}

}  // namespace bf
