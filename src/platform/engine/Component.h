// A component: behaviour attached to a game object. The frame loop calls its hooks (Awake, OnEnable,
// Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy) in creation order; it can own timed
// routines and delayed calls, which end with it.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/EngineLocal.h"  // Published<T>, for the components that publish an Instance
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace bf {

class GameObject;
class Transform;
class Collider;
class CloneRecorder;
GameObject* CloneTree(const GameObject& original, Transform* parent, CloneRecorder& rec);

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // a clone starts fresh: same fields, no routines, not yet awake
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return transform_; }
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on an object that is active in the hierarchy. Asked for every component in every
  // phase of a frame, so the object's answer is kept here until the hierarchy changes.
  bool isActiveAndEnabled() const {
    if (!enabled_ || destroyQueued_ || !gameObject_) return false;
    if (activeVersion_ != HierarchyVersion::value) RefreshActive();
    return activeCached_;
  }

  // Lifecycle hooks. The defaults of Start, FixedUpdate, Update and LateUpdate tell the frame loop
  // that this type has no such hook, and it stops calling it for any component of the type: an
  // override must not call them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() { LacksHook(kStartHook); }
  virtual void FixedUpdate() { LacksHook(kFixedUpdateHook); }
  virtual void Update() { LacksHook(kUpdateHook); }
  virtual void LateUpdate() { LacksHook(kLateUpdateHook); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Convenience lookups on the own object.
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  // Timed routines. A routine starts at once and runs to its first wait. Starting one on an
  // inactive object logs an error and does nothing.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();
  size_t runningRoutines() const;

  // Delayed calls by member function: Invoke(&Foo::Bar, 2.0f).
  template <typename T>
  void Invoke(void (T::*method)(), float seconds) {
    AddInvoke(InvokeKey(method), [this, method] { (static_cast<T*>(this)->*method)(); }, seconds, -1.0f);
  }
  template <typename T>
  void InvokeRepeating(void (T::*method)(), float first, float interval) {
    AddInvoke(InvokeKey(method), [this, method] { (static_cast<T*>(this)->*method)(); }, first, interval);
  }
  template <typename T>
  void CancelInvoke(void (T::*method)()) {
    CancelInvokeKey(InvokeKey(method));
  }
  void CancelInvoke() {
    if (schedule_) schedule_->invokes.clear();
  }
  template <typename T>
  bool IsInvoking(void (T::*method)()) const {
    return IsInvokingKey(InvokeKey(method));
  }
  bool IsInvoking() const { return hasInvokes(); }

 private:
  friend class GameObject;
  friend class Engine;
  friend GameObject* CloneTree(const GameObject& original, Transform* parent, CloneRecorder& rec);

  struct PendingInvoke {
    std::string key;
    // Shared, so that the engine holds a call while it runs without copying the callable.
    std::shared_ptr<const std::function<void()>> call;
    double due;
    float interval;  // < 0: once
  };

  template <typename T>
  static std::string InvokeKey(void (T::*method)()) {
    std::string key(typeid(T).name());
    char bytes[sizeof(method)];
    std::memcpy(bytes, &method, sizeof(method));
    key.append(bytes, sizeof(method));
    return key;
  }
  void AddInvoke(std::string key, std::function<void()> call, float delay, float interval);
  void CancelInvokeKey(const std::string& key);
  bool IsInvokingKey(const std::string& key) const;

  // Engine bookkeeping.
  static constexpr uint8_t kStartHook = 1, kFixedUpdateHook = 2, kUpdateHook = 4, kLateUpdateHook = 8;
  static constexpr uint8_t kFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
  void LacksHook(uint8_t hook) {
    hooks_ &= static_cast<uint8_t>(~hook);
    if (typeHooks_) *typeHooks_ &= static_cast<uint8_t>(~hook);
  }
  bool Has(uint8_t hooks) const { return (hooks_ & (typeHooks_ ? *typeHooks_ : hooks_) & hooks) != 0; }
  void RefreshActive() const;
  // Timed routines and delayed calls live apart, made on first use: most components have neither,
  // and the frame reads the first lines of every component.
  struct Schedule {
    std::vector<Coroutine> routines;
    std::vector<PendingInvoke> invokes;
  };
  Schedule& schedule() {
    if (!schedule_) schedule_ = std::make_unique<Schedule>();
    return *schedule_;
  }
  bool hasRoutines() const { return schedule_ && !schedule_->routines.empty(); }
  bool hasInvokes() const { return schedule_ && !schedule_->invokes.empty(); }

  // What the frame walk reads of every component comes first, in its first two cache lines.
  uint8_t hooks_ = kStartHook | kFrameHooks;  // the hooks it may have
  uint8_t phasesListed_ = 0;     // the engine's lists it is in (waiting to start, frame hooks)
  bool routinesListed_ = false;  // in the engine's list of components with routines
  bool invokesListed_ = false;   // in the engine's list of components with delayed calls
  mutable bool activeCached_ = false;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableSent_ = false;     // OnEnable delivered and not yet undone by OnDisable
  uint8_t* typeHooks_ = nullptr;  // the hooks its type may have, kept by the engine
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // its object's, which the object keeps for life
  mutable uint64_t activeVersion_ = 0;
  bool started_ = false;
  bool destroyQueued_ = false;
  size_t registryIndex_ = static_cast<size_t>(-1);  // its place in the engine's list, for a quick removal
  std::unique_ptr<Schedule> schedule_;
  std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
};

}  // namespace bf
