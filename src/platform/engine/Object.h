// The root of everything the engine owns (game objects, components) and the weak handle Ref<T>
// through which one object refers to another: a Ref reads empty once its target is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace bf {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object& other);  // a copy is a new object: new identity, same name
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  uint64_t GetInstanceID() const { return id_; }
  bool destroyed() const { return *alive_ == false; }

  // The token that handles observe; it reads false from the moment the object is torn down.
  const std::shared_ptr<bool>& lifetime() const { return alive_; }

 protected:
  // Called by owners when the object is about to be deleted, so handles read empty during teardown.
  void MarkDestroyed() { *alive_ = false; }
  friend class Scene;
  friend class GameObject;

 private:
  std::string name_;
  uint64_t id_;
  std::shared_ptr<bool> alive_;
};

// Counts the changes that can alter which objects are active or what a lookup up the parent chain
// finds (active flags, parents, scenes, destruction, components added or removed), so that such
// answers can be kept until the next change. Only ever grows.
struct HierarchyVersion {
  static inline uint64_t value = 1;
};

// Counts tag changes, for answers kept by tag (the main camera). Only ever grows.
struct TagVersion {
  static inline uint64_t value = 1;
};

// A readable class name ("bf::GameObject") for log lines.
std::string TypeName(const std::type_info& type);

// Thrown when code dereferences a handle whose target is gone; the frame loop logs it and goes on.
struct MissingReferenceException : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* o);
  RefBase(const RefBase& other);
  RefBase(RefBase&& other) noexcept;
  RefBase& operator=(const RefBase& other);
  RefBase& operator=(RefBase&& other) noexcept;
  ~RefBase();

  bool alive() const { return obj_ && token_ && *token_; }
  Object* raw() const { return alive() ? obj_ : nullptr; }
  void Reset(Object* o);

 protected:
  Object* obj_ = nullptr;
  std::shared_ptr<bool> token_;
};

// A weak, typed handle. Tests false once the target is destroyed; `->` on an empty handle throws
// MissingReferenceException instead of touching freed memory.
template <typename T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(static_cast<Object*>(const_cast<std::remove_const_t<T>*>(p))) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(static_cast<const RefBase&>(other)) {}

  explicit operator bool() const { return alive(); }
  T* get() const { return alive() ? static_cast<T*>(obj_) : nullptr; }
  T* operator->() const {
    if (!alive()) throw MissingReferenceException("The object of type '" + TypeHint() + "' has been destroyed or was never set");
    return static_cast<T*>(obj_);
  }
  T& operator*() const { return *operator->(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  static std::string TypeHint() { return TypeName(typeid(T)); }
};

template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.get()));
}

// While a clone is being made, every handle that is copied into the clone is recorded so that
// handles pointing inside the copied hierarchy can be re-pointed at the copies afterwards.
class CloneRecorder {
 public:
  CloneRecorder();
  ~CloneRecorder();
  CloneRecorder(const CloneRecorder&) = delete;
  CloneRecorder& operator=(const CloneRecorder&) = delete;

  void Map(const Object* original, Object* copy) { map_[original] = copy; }
  // Re-points every recorded handle whose target was copied.
  void Remap();

  static CloneRecorder* active;

 private:
  friend class RefBase;
  std::unordered_set<RefBase*> refs_;
  std::unordered_map<const Object*, Object*> map_;
  CloneRecorder* previous_;
};

}  // namespace bf
