/*
 * Each frame Update settles which screen is in front, then sets the animal's steering, the back
 * key and the attack keys from that one answer, so all three agree within the frame.
 */
#include "gameplay/MissionShortcuts.h"

#include "gameplay/GameManager.h"
#include "core/TriggerOver.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/packages/AnimalController.h"
#include "platform/ui/Button.h"

namespace bf {

bool MissionShortcuts::Click(Button* b) {
  // Null is tested first, so an unset button is refused like a hidden one.
  if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return false;
  b->onClick.Invoke();
  return true;
}

void MissionShortcuts::Update() {
  GameManager* gm = GameManager::Instance.get();
  GameObject* pause = pauseScreen.get();
  GameObject* front = gm ? gm->ScreenInFront() : nullptr;
  // The pause screen counts here only when the manager reports no screen, so another reported
  // screen keeps back from resuming.
  if (!front && pause && pause->activeInHierarchy()) front = pause;

  // The player's animal steers from the keys and the controller during the hunt only.
  if (gm)
    if (GameObject* animal = gm->SpawnedCharacterModel.get())
      if (auto* controller = animal->GetComponent<AnimalController>()) controller->useKeyboard = front == nullptr;

  const InputState* in = Input::state();
  const bool back = Input::GetKeyDown(KeyCode::Escape) || (in && in->padButtonDown(PadButton::Back));
  if (back) {
    if (!front)
      Click(pauseButton.get());
    else if (front == pause)
      Click(resumeButton.get());
  }
  if (front) return;
  static constexpr KeyCode kKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                      KeyCode::Alpha5};
  for (size_t a = 0; a < std::size(kKeys) && a < attackButtons.size(); ++a) {
    if (!Input::GetKeyDown(kKeys[a])) continue;
    TriggerOver* press = attackButtons[a].get();
    // A hidden or empty position is skipped without shifting the rest: with position 1 hidden, key
    // 3 still presses position 2.
    if (!press || !press->gameObject()->activeInHierarchy()) continue;
    PointerEventData e;
    press->OnPointerDown(e);
  }
}

}  // namespace bf
