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
#include <vector>

namespace bf {

// Whether each object still lives, by slot: an object holds a slot for its life, and a slot's
// generation moves on when its object is torn down, so a handle that kept the slot and the
// generation it saw reads empty from then on. One dense table rather than a separate allocation
// per object, so that the handles to one creature's parts, made together, read a few cache lines.
// Objects are made and destroyed on the main thread only.
class Lifetimes {
 public:
  static uint32_t Acquire();
  // The object in `slot` is being torn down: handles to it read empty from now on.
  static void End(uint32_t slot, uint32_t generation) {
    if (generations_[slot] == generation) ++generations_[slot];
  }
  // The object is gone; its slot may serve the next object, at the new generation.
  static void Release(uint32_t slot) { free_.push_back(slot); }
  static uint32_t Generation(uint32_t slot) { return generations_[slot]; }
  static bool Alive(uint32_t slot, uint32_t generation) { return generations_[slot] == generation; }

 private:
  static inline std::vector<uint32_t> generations_;
  static inline std::vector<uint32_t> free_;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object& other);  // a copy is a new object: new identity, same name
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  uint64_t GetInstanceID() const { return id_; }
  bool destroyed() const { return !Lifetimes::Alive(slot_, generation_); }

 protected:
  // Called by owners when the object is about to be deleted, so handles read empty during teardown.
  void MarkDestroyed() { Lifetimes::End(slot_, generation_); }
  friend class Scene;
  friend class GameObject;
  friend class RefBase;

 private:
  std::string name_;
  uint64_t id_;
  uint32_t slot_;        // in Lifetimes, for the object's life
  uint32_t generation_;  // the slot's generation while the object lives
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

  bool alive() const { return obj_ && Lifetimes::Alive(slot_, generation_); }
  Object* raw() const { return alive() ? obj_ : nullptr; }
  void Reset(Object* o);

 protected:
  Object* obj_ = nullptr;
  uint32_t slot_ = 0;        // the target's, as seen when the handle was set
  uint32_t generation_ = 0;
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
