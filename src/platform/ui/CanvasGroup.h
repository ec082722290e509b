// Fades, disables or makes click-through a whole subtree of a canvas at once.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether groups on `c`'s object and above allow interaction.
  static bool AllowsInteraction(const Component* c);
};

}  // namespace bf
