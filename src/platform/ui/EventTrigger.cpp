#include "platform/ui/EventTrigger.h"

namespace bf {

Event<PointerEventData&>& EventTrigger::On(EventTriggerType type) {
  for (Entry& e : triggers)
    if (e.eventID == type) return e.callback;
  triggers.push_back(Entry{type, {}});
  return triggers.back().callback;
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
  // Entries may be added while one runs: walk by index over the ones there now.
  const size_t n = triggers.size();
  for (size_t i = 0; i < n && i < triggers.size(); ++i) {
    if (triggers[i].eventID != type) continue;
    triggers[i].callback.Invoke(e);
  }
}

}  // namespace bf
