#include "gameplay/MissionShortcuts.h"

#include "menu/TriggerOver.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace bf {

bool MissionShortcuts::Click(Button* b) {
  if (!b || !b->IsInteractable()) return false;
  b->onClick.Invoke();
  return true;
}

void MissionShortcuts::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) {
    GameObject* screen = pauseScreen.get();
    if (screen && screen->activeInHierarchy())
      Click(resumeButton.get());
    else
      Click(pauseButton.get());
  }
  static constexpr KeyCode kKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                      KeyCode::Alpha5};
  for (size_t a = 0; a < std::size(kKeys) && a < attackButtons.size(); ++a) {
    if (!Input::GetKeyDown(kKeys[a])) continue;
    TriggerOver* press = attackButtons[a].get();
    if (!press || !press->gameObject()->activeInHierarchy()) continue;
    PointerEventData e;
    press->OnPointerDown(e);
  }
}

}  // namespace bf
