// Places the active children of a widget one under the other from its top edge (the objective
// rows), each keeping its own height.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/PointerEventData.h"

namespace bf {

class VerticalStack : public Component, public ILayoutController {
 public:
  float spacing = 6;
  float padding = 4;

  void SetLayout() override;
};

}  // namespace bf
