// A per-type list of live instances, so the renderer finds its cameras, lights and renderers without
// walking every component each frame. Copies (Instantiate clones) join the list like new objects.
#pragma once

#include <algorithm>
#include <vector>

namespace bf {

class Component;
// Enabled, on an active object of the current engine's loaded or persistent scene.
bool IsLiveInCurrentEngine(const Component* c);

template <typename T>
class Tracked {
 public:
  // Live instances in construction order (templates and inactive ones included; callers filter).
  static std::vector<T*> instances() {
    std::vector<T*> out;
    out.reserve(list().size());
    for (Tracked* t : list()) out.push_back(static_cast<T*>(t));
    return out;
  }
  // The first live instance in construction order for which pred(T*) holds, without a copy of the
  // list (pred must not make or destroy instances).
  template <typename Pred>
  static T* First(Pred&& pred) {
    for (Tracked* t : list())
      if (pred(static_cast<T*>(t))) return static_cast<T*>(t);
    return nullptr;
  }

 protected:
  // The list holds the base pointer: the derived object is not complete yet (nor any more) here.
  Tracked() { list().push_back(this); }
  Tracked(const Tracked&) : Tracked() {}
  Tracked& operator=(const Tracked&) { return *this; }
  ~Tracked() {
    auto& l = list();
    // Order matters (the first main camera wins), so erase rather than swap.
    auto it = std::find(l.begin(), l.end(), this);
    if (it != l.end()) l.erase(it);
  }

 private:
  // Never destroyed: components may be torn down after static destructors have run at exit.
  static std::vector<Tracked*>& list() {
    static auto* l = new std::vector<Tracked*>();
    return *l;
  }
};

}  // namespace bf
