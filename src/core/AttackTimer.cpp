/*
 * Runs a cool-down on the object's own Button and Image: AttackCounter locks and empties them,
 * then Update counts game time until the button unlocks.
 */
#include "core/AttackTimer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace bf {

void AttackTimer::AttackCounter() {
  if (auto* b = GetComponent<Button>()) b->interactable = false;
  if (auto* img = GetComponent<Image>()) img->fillAmount = 0;
  abc = true;
}

void AttackTimer::Update() {
  if (abc) {
    timer += Time::deltaTime();
    // 2 seconds into 5 gives 0.4; a zero MaxTime counts as full.
    value = MaxTime > 0 ? timer / MaxTime : 1.0f;
    if (auto* img = GetComponent<Image>()) img->fillAmount = Mathf::Clamp01(value);
  }
  if (timer >= MaxTime) {
    abc = false;
    timer = 0;
    if (auto* b = GetComponent<Button>()) b->interactable = true;
  }
}

}  // namespace bf
