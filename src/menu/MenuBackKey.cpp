#include "menu/MenuBackKey.h"

#include "menu/MainMenuManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace bf {

void MenuBackKey::Update() {
  const InputState* in = Input::state();
  const bool pad = in && (in->padButtonDown(PadButton::East) || in->padButtonDown(PadButton::Back));
  if (!Input::GetKeyDown(KeyCode::Escape) && !pad) return;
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
