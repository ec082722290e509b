// Deferred destruction: objects queued during the frame are torn down (OnDisable, OnDestroy) and
// deleted at its end; delayed destruction waits for its game time.
#include "platform/engine/Engine.h"

#include <algorithm>

namespace bf {

void Engine::QueueDestroy(Object* o, float delay) {
  // A delay of zero or less goes to the next flush; a longer one is measured in scaled game time.
  if (delay > 0) {
    delayedDestroy_.push_back({RefBase(o), time.time + delay});
  } else {
    destroyQueue_.emplace_back(o);
  }
}

void Engine::TeardownComponent(Component* c) {
  if (c->destroyQueued_) return;
  if (c->enableSent_) {
    c->enableSent_ = false;
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
  }
  // Set after OnDisable and before the routines are stopped: what OnDisable started is ended
  // below, and StartCoroutine refuses new routines from here on.
  c->destroyQueued_ = true;
  c->StopAllCoroutines();
  c->CancelInvoke();
  // A component that never had Awake gets no OnDestroy either.
  if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
  Unregister(c);
}

void Engine::TeardownTree(GameObject* root) {
  if (root->destroyQueued_) return;
  std::vector<GameObject*> tree;
  root->ForEachInTree([&](GameObject* g) { tree.push_back(g); });
  // OnDisable goes to the whole tree before any object is marked destroyed, so these hooks still
  // see their neighbours intact. Clearing enableSent_ keeps TeardownComponent from sending it
  // again.
  for (GameObject* g : tree)
    for (auto& c : g->components_)
      if (c->enableSent_) {
        c->enableSent_ = false;
        Guard(c.get(), "OnDisable", [p = c.get()] { p->OnDisable(); });
      }
  for (GameObject* g : tree) {
    g->destroyQueued_ = true;
    g->MarkDestroyed();
  }
  GameObject::HierarchyChanged();
  for (GameObject* g : tree)
    for (auto& c : g->components_) TeardownComponent(c.get());
  // Only the root needs unlinking, as its descendants go with it; the parent would otherwise keep
  // a pointer to a deleted child.
  if (Transform* p = root->transform()->parent()) std::erase(p->children_, root->transform());
  root->transform()->parent_ = nullptr;
  root->transform()->MarkStale();
  GameObject::HierarchyChanged();
}

void Engine::FlushDestroyQueue() {
  for (auto& d : delayedDestroy_)
    if (d.target.alive() && time.time + 1e-6 >= d.at) destroyQueue_.push_back(d.target);
  // Uses the same time test as the loop above, so an entry leaves this list exactly when it has
  // been queued. The tolerance lets a target due at 10.5 go at 10.4999995.
  std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) { return !d.target.alive() || time.time + 1e-6 >= d.at; });
  std::vector<Scene*> touched;
  // Hooks may queue further objects while this runs, so batches are taken until none is left.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (RefBase& r : queue) {
      Object* o = r.raw();
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        touched.push_back(g->scene());
        TeardownTree(g);
      } else if (auto* t = dynamic_cast<Transform*>(o)) {
        touched.push_back(t->gameObject()->scene());
        TeardownTree(t->gameObject());
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        // Read before the teardown, because the owner is still needed to remove the component.
        GameObject* owner = c->gameObject();
        TeardownComponent(c);
        if (owner) owner->RemoveComponent(c);
      }
    }
  }
  // Sweeping waits until the queue is empty, after the last teardown hook has run.
  for (Scene* s : touched) s->Sweep();
  if (componentsDirty_) CompactComponents();
}

}  // namespace bf
