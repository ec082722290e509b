// Pointer-event triggers: per event kind (pointer down, up, click, enter, exit, drag), an event run
// with the pointer's data. Like any handler it takes the press for its object, so a trigger on a
// widget also keeps the press from the 3D world.
#pragma once

#include <deque>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/PointerEventData.h"

namespace bf {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag };

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IDragHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    Event<PointerEventData&> callback;
  };
  // A deque: adding an entry never moves the others (an Event copy would drop its runtime listeners).
  std::deque<Entry> triggers;

  // The entry of this kind, added when missing.
  Event<PointerEventData&>& On(EventTriggerType type);

  void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
  void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
  void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }

 private:
  void Run(EventTriggerType type, PointerEventData& e);
};

}  // namespace bf
