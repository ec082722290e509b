#include "platform/engine/EngineContext.h"

#include <algorithm>
#include <atomic>

namespace bf {

size_t EngineContext::NewKey() {
  static std::atomic<size_t> next{1};  // a key names a type for the whole run; it holds no state
  return next.fetch_add(1, std::memory_order_relaxed);
}

bool EngineContext::EraseAt(size_t key) {
  if (key >= slots_.size() || !slots_[key].value) return false;
  const Slot slot = slots_[key];
  slots_[key] = {};
  std::erase(order_, key);
  slot.destroy(slot.value);  // after unlinking: a destructor may use the context
  return true;
}

void EngineContext::clear() {
  while (!order_.empty()) EraseAt(order_.back());
}

}  // namespace bf
