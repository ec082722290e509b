// Typed events with two kinds of listeners: persistent ones, wired by scene builders the way an
// editor wires a button, and runtime ones added by code. RemoveAllListeners drops only the latter.
// A runtime listener may name an owner: it is skipped and dropped once the owner is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Object.h"

namespace bf {

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  // A copy (an instantiated object's event) keeps the wiring, not the listeners added at run time.
  Event(const Event& other) : persistent_(other.persistent_) {}
  Event& operator=(const Event& other) {
    persistent_ = other.persistent_;
    runtime_.clear();
    return *this;
  }

  void AddPersistentListener(Listener l) { persistent_.push_back(std::move(l)); }
  uint64_t AddListener(Listener l) { return AddListener(nullptr, std::move(l)); }
  uint64_t AddListener(Object* owner, Listener l) {
    runtime_.push_back({++nextId_, RefBase(owner), owner != nullptr, std::move(l)});
    return nextId_;
  }
  void RemoveListener(uint64_t id) { std::erase_if(runtime_, [id](const Entry& e) { return e.id == id; }); }
  void RemoveAllListeners() { runtime_.clear(); }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  int GetRuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }

  // Persistent listeners first, then runtime ones, in the order they were added. Listeners added
  // or removed while the event runs take effect from the next call.
  void Invoke(Args... args) {
    auto persistent = persistent_;
    for (auto& l : persistent) l(args...);
    std::erase_if(runtime_, [](const Entry& e) { return e.owned && !e.owner.alive(); });
    auto runtime = runtime_;
    for (auto& e : runtime)
      if (!e.owned || e.owner.alive()) e.fn(args...);
  }

 private:
  struct Entry {
    uint64_t id;
    RefBase owner;
    bool owned;
    Listener fn;
  };
  std::vector<Listener> persistent_;
  std::vector<Entry> runtime_;
  uint64_t nextId_ = 0;
};

}  // namespace bf
