#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"

namespace bf {

bool CanvasGroup::AllowsInteraction(const Component* c) {
  for (Transform* t = c ? c->transform() : nullptr; t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace bf
