// A push button: runs `onClick` when a press and its release both land on it while it is
// interactable (left mouse button or a touch).
#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace bf {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace bf
