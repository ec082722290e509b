/*
 * Decides whether a component may be interacted with by climbing through the canvas groups around
 * it.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"

namespace bf {

bool CanvasGroup::AllowsInteraction(const Component* c) {
  for (Transform* t = c ? c->transform() : nullptr; t; t = t->parent()) {
    for (const auto& comp : t->gameObject()->components()) {
      auto* g = dynamic_cast<CanvasGroup*>(comp.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      // Tested before ignoreParentGroups, so a group that ignores its parents can still refuse.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace bf
