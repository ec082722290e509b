// Awake, OnEnable and OnDisable as objects are made, activated and deactivated, and the guard
// that logs what a hook throws.
#include "platform/engine/Engine.h"

#include "platform/engine/RectTransform.h"

namespace bf {

// Rethrows the stored exception to tell std::exception, which has a message, from anything else.
void Engine::LogHookFault(Component* c, const char* hook, std::exception_ptr ex) {
  const std::string owner = c && c->gameObject() ? c->gameObject()->name() : std::string("?");
  try {
    std::rethrow_exception(ex);
  } catch (const std::exception& e) {
    Debug::LogError(fmt::format("{} in {} ({}): {}", TypeName(typeid(e)), hook, owner, e.what()));
  } catch (...) {
    Debug::LogError(fmt::format("unknown exception in {} ({})", hook, owner));
  }
}

void Engine::QueueAwake(Component* c) {
  if (batchDepth_ > 0) {
    pendingAwake_.emplace_back(c);
    return;
  }
  // An object that is still inactive is left alone here; Activate calls this again once it becomes
  // active.
  if (c->awoken_ || !c->gameObject()->activeInHierarchy()) return;
  // Set before the hook, so that an Awake which leads back here is not run twice.
  c->awoken_ = true;
  Guard(c, "Awake", [c] { c->Awake(); });
  // Everything is checked again because Awake may have disabled the component, switched its object
  // off or already caused OnEnable to be sent.
  if (c->enabled_ && !c->enableSent_ && c->gameObject() && c->gameObject()->activeInHierarchy()) {
    c->enableSent_ = true;
    ListForPhases(c);
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
  }
}

void Engine::EndBatch() {
  // Batches nest, and only the end of the outermost one releases the waiting components.
  if (--batchDepth_ > 0) return;
  batchDepth_ = 0;
  // Taken out of the member first, since an Awake may open a batch of its own and add to
  // pendingAwake_ during the walk.
  auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (RefBase& r : pending)
    if (auto* c = static_cast<Component*>(r.raw()); c && !c->destroyQueued_) QueueAwake(c);
}

void Engine::Activate(GameObject* g) {
  if (!g->activeInHierarchy()) return;
  g->wasActive_ = true;
  // Walks a copy, because a hook may add components to the object and so change the list.
  auto comps = std::vector<Component*>();
  for (auto& c : g->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!g->activeInHierarchy()) return;  // a hook switched it off again
    if (!c->awoken_) {
      QueueAwake(c);
    } else if (c->enabled_ && !c->enableSent_) {
      c->enableSent_ = true;
      ListForPhases(c);
      Guard(c, "OnEnable", [c] { c->OnEnable(); });
    }
  }
  auto kids = g->transform()->children();
  for (Transform* t : kids)
    if (t->gameObject()->activeSelf_) Activate(t->gameObject());
}

void Engine::Deactivate(GameObject* g) {
  // wasActive_ records that Activate reached this object, so a branch that was already off gets no
  // second round of OnDisable.
  if (!g->wasActive_) return;
  g->wasActive_ = false;
  auto comps = std::vector<Component*>();
  for (auto& c : g->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    c->StopAllCoroutines();
    if (c->enableSent_) {
      c->enableSent_ = false;
      Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
  }
  auto kids = g->transform()->children();
  for (Transform* t : kids) Deactivate(t->gameObject());
}

}  // namespace bf
