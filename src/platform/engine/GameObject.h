// A game object: a named node of a scene with a transform, a tag, a layer, an active state and
// components. Also the object-level free functions: Instantiate, Destroy, DontDestroyOnLoad, Find*.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace bf {

class Scene;
class RectTransform;

class GameObject : public Object {
 public:
  // A new active object in the scene being built or played, under `parent` when given.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // The same with a RectTransform, for user-interface elements.
  static GameObject* CreateUI(std::string name, Transform* parent = nullptr);
  // A template: an asset that lives as long as the engine, never runs, and is instantiated from.
  static GameObject* CreateTemplate(std::string name, bool rect = false);

  ~GameObject() override;

  Transform* transform() const { return transform_.get(); }
  RectTransform* rectTransform() const;
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) {
    tag_ = std::move(t);
    ++TagVersion::value;
  }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);
  // A template (an asset to instantiate from) never runs hooks and is not found by scene queries.
  bool isTemplate() const;
  // Every change that can alter an object's activeInHierarchy or what a lookup up the parent chain
  // finds (active flags, parents, scenes, destruction, components added or removed) calls this;
  // the answers cached since are then recomputed on demand.
  static void HierarchyChanged() { ++HierarchyVersion::value; }
  static uint64_t hierarchyVersion() { return HierarchyVersion::value; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->cloner_ = &CloneAs<T>;
    Attach(std::move(c));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    if constexpr (std::is_base_of_v<T, Transform> || std::is_base_of_v<Transform, T>)
      if (auto* t = dynamic_cast<T*>(transform_.get())) return t;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    return out;
  }
  // Depth-first over this object and its descendants; inactive ones only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object and then its ancestors.
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Visits this object and every descendant, parents before children.
  void ForEachInTree(const std::function<void(GameObject*)>& f);

  // Scene queries over the loaded scenes (active objects only, like the engine they model).
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Internal: made by Scene and the cloner.
  GameObject(std::string name, bool rect);

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend GameObject* CloneTree(const GameObject& original, Transform* parent, CloneRecorder& rec);

  template <typename T>
  static std::unique_ptr<Component> CloneAs(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
      return std::make_unique<T>(static_cast<const T&>(c));
    } else {
      return nullptr;
    }
  }
  void Attach(std::unique_ptr<Component> c);
  void OnParentChanged();
  void RemoveComponent(Component* c);
  void CollectTree(std::vector<GameObject*>& out, bool includeInactive) const;

  std::unique_ptr<Transform> transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyQueued_ = false;
  bool wasActive_ = true;  // activeInHierarchy as last delivered to the components
  Scene* scene_ = nullptr;
  // activeInHierarchy is asked for every component in every phase of a frame: the answer is kept
  // until the hierarchy changes anywhere.
  mutable uint64_t activeVersion_ = 0;
  mutable bool activeCached_ = false;
};

// --- Object-level functions ---

// A deep copy of `original` (components, field values, children) under `parent` (keeping the
// original's local layout); references inside the copied hierarchy point at the copies.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// With instantiateInWorldSpace the copy keeps the original's world position, rotation and scale
// under `parent`; without, it keeps the original's local layout (as the overload above).
GameObject* Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <typename T>
T* Instantiate(const T* originalComponent, Transform* parent = nullptr);

// Destroys at the end of the frame (or after `delay` game seconds). Destroying a transform or
// a game object destroys the object and its children; destroying a component removes only it.
void Destroy(Object* object, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* object);
void DontDestroyOnLoad(Component* component);

// The first active component of type T in the loaded scenes, in creation order.
template <typename T>
T* FindObjectOfType();
template <typename T>
std::vector<T*> FindObjectsOfType();

// --- Template definitions ---

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<GameObject*> tree;
  CollectTree(tree, includeInactive);
  for (GameObject* g : tree)
    if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<GameObject*> tree;
  CollectTree(tree, includeInactive);
  std::vector<T*> out;
  for (GameObject* g : tree)
    for (T* t : g->GetComponents<T>()) out.push_back(t);
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_.get(); t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

std::vector<Component*> LiveComponents();  // every component of the loaded scenes, creation order

// GetComponentInParent for a component that asks every frame: the answer is kept until the
// hierarchy changes anywhere.
template <typename T>
class CachedInParent {
 public:
  CachedInParent() = default;
  // A copy (a cloned component) looks again from its own place.
  CachedInParent(const CachedInParent&) {}
  CachedInParent& operator=(const CachedInParent&) {
    found_ = nullptr;
    version_ = 0;
    return *this;
  }

  T* Get(const Component* self) {
    if (version_ != GameObject::hierarchyVersion()) {
      found_ = self->GetComponentInParent<T>();
      version_ = GameObject::hierarchyVersion();
    }
    return found_.get();
  }

 private:
  Ref<T> found_;
  uint64_t version_ = 0;
};

template <typename T>
T* FindObjectOfType() {
  for (Component* c : LiveComponents())
    if (auto* t = dynamic_cast<T*>(c); t && c->isActiveAndEnabled()) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (Component* c : LiveComponents())
    if (auto* t = dynamic_cast<T*>(c); t && c->isActiveAndEnabled()) out.push_back(t);
  return out;
}

template <typename T>
T* Instantiate(const T* originalComponent, Transform* parent) {
  if (!originalComponent || !originalComponent->gameObject()) return nullptr;
  const GameObject* og = originalComponent->gameObject();
  // The copy's component sits at the same position in its object's component list.
  size_t index = 0;
  for (; index < og->components().size(); ++index)
    if (og->components()[index].get() == originalComponent) break;
  GameObject* copy = Instantiate(og, parent);
  if (!copy || index >= copy->components().size()) return nullptr;
  return dynamic_cast<T*>(copy->components()[index].get());
}

}  // namespace bf
