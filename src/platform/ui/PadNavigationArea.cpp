/*
 * Takes a hold on controller navigation when enabled and releases it when disabled, with holding_
 * pairing the two calls so a hold that was not taken is not released.
 */
#include "platform/ui/PadNavigationArea.h"

#include "platform/ui/EventSystem.h"

namespace bf {

void PadNavigationArea::OnEnable() {
  if (holding_) return;
  if (EventSystem* es = EventSystem::current()) {
    es->HoldPadNavigation(true);
    holding_ = true;
  }
}

void PadNavigationArea::OnDisable() {
  if (!holding_) return;
  holding_ = false;
  if (EventSystem* es = EventSystem::current()) es->HoldPadNavigation(false);
}

}  // namespace bf
