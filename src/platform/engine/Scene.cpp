#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace bf {

Scene::~Scene() {
  // Objects left at shutdown go without hooks; handles to them read empty.
  for (auto& g : objects_) g->destroyQueued_ = true;
  GameObject::HierarchyChanged();
  if (Engine* e = Engine::current())
    for (auto& g : objects_)
      for (auto& c : g->components_) e->Unregister(c.get());
  objects_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& g : objects_)
    if (!g->transform()->parent() && !g->destroyQueued_) out.push_back(g.get());
  return out;
}

GameObject* Scene::NewObject(std::string name, bool rect) {
  auto g = std::make_unique<GameObject>(std::move(name), rect);
  g->scene_ = this;
  g->wasActive_ = kind_ != Kind::Templates;
  GameObject::HierarchyChanged();
  objects_.push_back(std::move(g));
  return objects_.back().get();
}

void Scene::Adopt(GameObject* root) {
  if (!root || root->scene_ == this) return;
  Scene* from = root->scene_;
  std::vector<GameObject*> tree;
  root->ForEachInTree([&](GameObject* g) { tree.push_back(g); });
  for (GameObject* g : tree) {
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                           [g](const std::unique_ptr<GameObject>& p) { return p.get() == g; });
    if (it == from->objects_.end()) continue;
    objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    g->scene_ = this;
    GameObject::HierarchyChanged();
  }
}

void Scene::Sweep() {
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->destroyQueued_; });
}

void Scene::DestroyAll() {
  Engine& e = Engine::Get();
  // Hooks run during the teardown (OnDisable, OnDestroy) may make new objects in this scene;
  // they end with it too.
  for (int round = 0; round < 8 && !objects_.empty(); ++round) {
    for (GameObject* root : GetRootGameObjects()) e.QueueDestroy(root, 0);
    e.FlushDestroyQueue();
  }
  // Whatever is still being made goes without hooks, but never stays registered.
  for (auto& g : objects_) {
    g->destroyQueued_ = true;
    for (auto& c : g->components_) e.Unregister(c.get());
  }
  GameObject::HierarchyChanged();
  objects_.clear();
}

}  // namespace bf
