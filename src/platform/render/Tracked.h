// A per-type list of live instances, so the renderer finds its cameras, lights and renderers without
// walking every component each frame. Each engine keeps its own lists (in its context): an instance
// joins the list of the engine current when it is made, and the static accessors read the current
// engine's. Copies (Instantiate clones) join the list like new objects.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/EngineContext.h"

namespace bf {

class Component;
// Enabled, on an active object of a loaded or persistent scene (not the template store).
bool IsLive(const Component* c);

template <typename T>
class Tracked {
 public:
  // Live instances of the current engine in construction order (templates and inactive ones
  // included; callers filter).
  static std::vector<T*> instances() {
    std::vector<T*> out;
    if (const List* l = current()) {
      out.reserve(l->size());
      for (Tracked* t : *l) out.push_back(static_cast<T*>(t));
    }
    return out;
  }
  // The first live instance in construction order for which pred(T*) holds, without a copy of the
  // list (pred must not make or destroy instances).
  template <typename Pred>
  static T* First(Pred&& pred) {
    if (const List* l = current())
      for (Tracked* t : *l)
        if (pred(static_cast<T*>(t))) return static_cast<T*>(t);
    return nullptr;
  }

 protected:
  // The list holds the base pointer: the derived object is not complete yet (nor any more) here.
  Tracked() {
    if (EngineContext* ctx = CurrentEngineContext()) {
      list_ = ctx->emplace<Lists>().list;
      list_->push_back(this);
    }
  }
  Tracked(const Tracked&) : Tracked() {}
  Tracked& operator=(const Tracked&) { return *this; }
  ~Tracked() {
    if (!list_) return;
    // Order matters (the first main camera wins), so erase rather than swap.
    auto it = std::find(list_->begin(), list_->end(), this);
    if (it != list_->end()) list_->erase(it);
  }

 private:
  using List = std::vector<Tracked*>;
  // Shared with the instances, so one that outlives its engine still leaves a list that exists.
  struct Lists {
    std::shared_ptr<List> list = std::make_shared<List>();
  };
  static const List* current() {
    const EngineContext* ctx = CurrentEngineContext();
    const Lists* l = ctx ? ctx->find<Lists>() : nullptr;
    return l ? l->list.get() : nullptr;
  }

  std::shared_ptr<List> list_;  // the list of the engine this instance was made in
};

}  // namespace bf
