/*
 * Creates, finds, copies and tears down the objects of a scene and keeps their active state. A
 * Scene makes the objects; an object in turn owns its transform and components. Changes to the
 * tree or to a component list call HierarchyChanged, so that activeInHierarchy works out its
 * cached answer afresh. The Engine is told of new components and of objects that turn active or
 * inactive, but not of those in the templates scene. Instantiate runs in a strict order: copy the
 * tree, remap references, place the copy, register its components, activate it.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"

namespace bf {

GameObject::GameObject(std::string name, bool rect)
    : transform_(rect ? std::make_unique<RectTransform>() : std::make_unique<Transform>()) {
  SetName(std::move(name));
  transform_->gameObject_ = this;
  // The transform is its own transform(), so code that goes through any component's transform
  // works on it too.
  transform_->transform_ = transform_.get();
  transform_->SetName(this->name());
}

// Everything is marked destroyed before the members are freed, so no component is deleted while a
// sibling is still unmarked.
GameObject::~GameObject() {
  MarkDestroyed();
  for (auto& c : components_) c->MarkDestroyed();
  transform_->MarkDestroyed();
}

// A parent decides the scene, so a child made under a template is a template as well.
GameObject* GameObject::Create(std::string name, Transform* parent) {
  Scene& s = parent && parent->gameObject() ? *parent->gameObject()->scene() : Engine::Get().TargetScene();
  GameObject* g = s.NewObject(std::move(name), false);
  if (parent) g->transform()->SetParent(parent, false);
  return g;
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
  Scene& s = parent && parent->gameObject() ? *parent->gameObject()->scene() : Engine::Get().TargetScene();
  GameObject* g = s.NewObject(std::move(name), true);
  if (parent) g->transform()->SetParent(parent, false);
  return g;
}

// Being in the templates scene keeps the object inactive whatever its own flag says, and out of
// the reach of Find and the tag searches.
GameObject* GameObject::CreateTemplate(std::string name, bool rect) {
  return Engine::Get().templates().NewObject(std::move(name), rect);
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(transform_.get()); }

bool GameObject::isTemplate() const { return scene_ && scene_->kind() == Scene::Kind::Templates; }

// The cached answer holds while its version matches the global one. Otherwise the walk goes up to
// the root, and one ancestor that is switched off or queued for destruction makes the whole branch
// below it inactive.
bool GameObject::activeInHierarchy() const {
  if (activeVersion_ == HierarchyVersion::value) return activeCached_;
  bool active = !isTemplate();
  for (const Transform* t = transform_.get(); t && active; t = t->parent())
    if (!t->gameObject()->activeSelf_ || t->gameObject()->destroyQueued_) active = false;
  activeCached_ = active;
  activeVersion_ = HierarchyVersion::value;
  return active;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // Must come before the engine is called, or activeInHierarchy could still give the answer cached
  // under the old flag.
  HierarchyChanged();
  if (isTemplate() || !Engine::current()) return;
  if (on) {
    Engine::Get().Activate(this);
  } else {
    Engine::Get().Deactivate(this);
  }
}

void GameObject::OnParentChanged() {
  Transform* p = transform_->parent();
  // The object follows its new parent's scene. This comes before the template test below, which
  // depends on scene_.
  if (p && p->gameObject()->scene_ != scene_) p->gameObject()->scene_->Adopt(this);
  if (isTemplate() || !Engine::current()) return;
  // wasActive_ holds the state last acted on, so a move between two active parents calls neither
  // Activate nor Deactivate.
  if (activeInHierarchy() && !wasActive_) Engine::Get().Activate(this);
  if (!activeInHierarchy() && wasActive_) Engine::Get().Deactivate(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->transform_ = transform_.get();
  raw->SetName(name());
  components_.push_back(std::move(c));
  HierarchyChanged();
  if (isTemplate() || !Engine::current()) return;
  Engine& e = Engine::Get();
  e.Register(raw);
  // On an inactive object the component is registered but its Awake is not queued here.
  if (activeInHierarchy()) e.QueueAwake(raw);
}

void GameObject::RemoveComponent(Component* c) {
  std::erase_if(components_, [c](const std::unique_ptr<Component>& p) {
    if (p.get() != c) return false;
    // Marked while still allocated; the erase then frees it, and the caller's pointer is dead
    // afterwards.
    p->MarkDestroyed();
    return true;
  });
  HierarchyChanged();
}

// Parents come before their children. Without includeInactive, an inactive object cuts off its
// whole subtree.
void GameObject::CollectTree(std::vector<GameObject*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  out.push_back(const_cast<GameObject*>(this));
  for (Transform* c : transform_->children()) c->gameObject()->CollectTree(out, includeInactive);
}

void GameObject::ForEachInTree(const std::function<void(GameObject*)>& f) {
  f(this);
  // A copy of the list, taken after f has run on this object, so f may add or move children
  // without upsetting the loop.
  auto kids = transform_->children();
  for (Transform* c : kids) c->gameObject()->ForEachInTree(f);
}

namespace {
std::vector<Scene*> LoadedScenes() {
  Engine& e = Engine::Get();
  std::vector<Scene*> out;
  // There may be no active scene yet. It goes first, so its objects win over persistent ones of
  // the same name or tag.
  if (e.activeScene()) out.push_back(e.activeScene());
  out.push_back(&e.persistentScene());
  return out;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  const bool path = nameOrPath.find('/') != std::string_view::npos;
  for (Scene* s : LoadedScenes()) {
    for (auto& g : s->objects()) {
      if (!g->activeInHierarchy()) continue;
      if (!path && g->name() == nameOrPath) return g.get();
      // A path starts at a root object: "A/B/C" needs a root named A, whose transform then looks
      // up "B/C". If that fails, the search goes on to other roots named A.
      if (path && !g->transform()->parent()) {
        const size_t slash = nameOrPath.find('/');
        if (g->name() != nameOrPath.substr(0, slash)) continue;
        if (Transform* t = g->transform()->Find(nameOrPath.substr(slash + 1)); t && t->gameObject()->activeInHierarchy())
          return t->gameObject();
      }
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (Scene* s : LoadedScenes())
    for (auto& g : s->objects())
      if (g->tag_ == tag && g->activeInHierarchy()) return g.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : LoadedScenes())
    for (auto& g : s->objects())
      if (g->tag_ == tag && g->activeInHierarchy()) out.push_back(g.get());
  return out;
}

std::vector<Component*> LiveComponents() {
  std::vector<Component*> out;
  // Empty places in the engine's list are skipped; components of inactive objects are included.
  for (Component* c : Engine::Get().components())
    if (c && c->gameObject() && !c->gameObject()->isTemplate()) out.push_back(c);
  return out;
}

// --- Cloning ---

GameObject* CloneTree(const GameObject& original, Transform* parent, CloneRecorder& rec) {
  // Copies one object, then its children depth first. Nothing is registered or woken here, because
  // references still point into the original until the caller remaps them.
  Scene& target = parent && parent->gameObject() ? *parent->gameObject()->scene() : Engine::Get().TargetScene();
  const bool rect = original.rectTransform() != nullptr;
  GameObject* copy = target.NewObject(original.name(), rect);
  rec.Map(&original, copy);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  GameObject::HierarchyChanged();
  // Copy the local layout (and a RectTransform's anchors) in place so the hierarchy links stay.
  Transform* t = copy->transform();
  if (rect) {
    auto* r = copy->rectTransform();
    const auto* o = original.rectTransform();
    r->anchorMin = o->anchorMin;
    r->anchorMax = o->anchorMax;
    r->pivot = o->pivot;
    r->anchoredPosition = o->anchoredPosition;
    r->sizeDelta = o->sizeDelta;
  }
  t->SetLocalPosition(original.transform()->localPosition());
  t->SetLocalRotation(original.transform()->localRotation());
  t->SetLocalScale(original.transform()->localScale());
  rec.Map(original.transform(), t);
  if (parent) {
    // Linked by hand rather than through SetParent, as the copy has no components yet and must not
    // be activated. Appending keeps the siblings in their original order.
    t->parent_ = parent;
    parent->children_.push_back(t);
    t->MarkStale();
    GameObject::HierarchyChanged();
  }
  // The copy has not been through activation, even if the original has.
  copy->wasActive_ = false;
  for (auto& c : original.components()) {
    if (c->destroyQueued_) continue;
    // A component with no cloner, or whose cloner returns null, is logged and left out; the rest
    // of the tree is still copied.
    std::unique_ptr<Component> cc = c->cloner_ ? c->cloner_(*c) : nullptr;
    if (!cc) {
      Debug::LogError(fmt::format("Instantiate: component of '{}' cannot be copied; skipped", original.name()));
      continue;
    }
    rec.Map(c.get(), cc.get());
    cc->gameObject_ = copy;
    cc->transform_ = copy->transform();
    copy->components_.push_back(std::move(cc));
  }
  for (Transform* child : original.transform()->children()) CloneTree(*child->gameObject(), t, rec);
  return copy;
}

namespace {
GameObject* InstantiateImpl(const GameObject* original, Transform* parent, const Vector3* pos, const Quaternion* rot,
                            bool worldSpace = false) {
  if (!original) {
    Debug::LogError("Instantiate: the object to instantiate is null");
    return nullptr;
  }
  Engine& e = Engine::Get();
  // Holds back Awake until EndBatch, so that it sees remapped references and the final position.
  e.BeginBatch();
  GameObject* copy = nullptr;
  {
    CloneRecorder rec;
    copy = CloneTree(*original, parent, rec);
    // Needs the whole tree recorded first, since a component may refer to an object copied after
    // it.
    rec.Remap();
  }
  copy->SetName(original->name() + "(Clone)");
  for (auto& c : copy->components()) c->SetName(copy->name());
  copy->transform()->SetName(copy->name());
  Transform* t = copy->transform();
  if (worldSpace && parent) {
    const Transform* o = original->transform();
    t->SetPosition(o->position());
    t->SetRotation(o->rotation());
    const Vector3 ws = o->lossyScale(), ps = parent->lossyScale();
    // Divides out the parent's scale per axis: a world scale of 2 under a parent of 4 gives a
    // local 0.5. Where the parent's scale is 0, the world value is used as it is.
    t->SetLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
  }
  if (pos) t->SetPosition(*pos);
  if (rot) t->SetRotation(*rot);
  // Inactive children are registered too, so the engine knows them before they are first switched
  // on.
  copy->ForEachInTree([&](GameObject* g) {
    for (auto& c : g->components()) e.Register(c.get());
  });
  if (copy->activeInHierarchy()) e.Activate(copy);
  e.EndBatch();
  return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
  return InstantiateImpl(original, parent, nullptr, nullptr, instantiateInWorldSpace);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  return InstantiateImpl(original, parent, &position, &rotation);
}

// Only queues the object, so the caller's pointer is not freed by this call.
void Destroy(Object* object, float delay) {
  if (!object) return;
  Engine::Get().QueueDestroy(object, delay);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The topmost ancestor is moved: for a Sword under Hero/Arm, Hero is the one adopted.
  GameObject* root = object->transform()->root()->gameObject();
  Engine::Get().persistentScene().Adopt(root);
}

void DontDestroyOnLoad(Component* component) {
  if (component) DontDestroyOnLoad(component->gameObject());
}

}  // namespace bf
