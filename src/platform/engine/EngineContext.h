// What one engine owns besides its scenes: plain values keyed by type (the render settings, the
// render lists, the published managers, a package's world), made on first use and destroyed with
// the engine, so that two engines in one process never share them and a new engine starts clean.
// Modelled on EnTT's `registry.ctx()`.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace bf {

std::string TypeName(const std::type_info& type);

class EngineContext;
// The current engine's context; null when no engine is current.
EngineContext* CurrentEngineContext();
// The same, throwing std::logic_error when no engine is current.
EngineContext& RequireEngineContext();

class EngineContext {
 public:
  EngineContext() = default;
  ~EngineContext() { clear(); }
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The value of type T, made from `args` when there is none yet (an existing one is returned
  // as it is). References stay valid until the value is erased or the context cleared.
  template <typename T, typename... Args>
  T& emplace(Args&&... args) {
    return EmplaceAt<T>(KeyOf<T>(), std::forward<Args>(args)...);
  }
  // Replaces the value of type T (or makes it).
  template <typename T, typename... Args>
  T& insert_or_assign(Args&&... args) {
    erase<T>();
    return emplace<T>(std::forward<Args>(args)...);
  }
  template <typename T>
  T* find() const {
    return FindAt<T>(KeyOf<T>());
  }
  // Throws std::logic_error when there is no value of type T.
  template <typename T>
  T& get() const {
    if (T* v = find<T>()) return *v;
    throw std::logic_error("the engine holds no " + TypeName(typeid(T)));
  }
  template <typename T>
  bool contains() const {
    return find<T>() != nullptr;
  }
  template <typename T>
  bool erase() {
    return EraseAt(KeyOf<T>());
  }
  // Destroys every value, the newest first (values made meanwhile included).
  void clear();
  size_t size() const { return order_.size(); }

 private:
  template <typename T>
  friend class EngineLocal;

  // Keys name a type, or one static EngineLocal; they are handed out once per process and index
  // every context's slots.
  static size_t NewKey();
  template <typename T>
  static size_t KeyOf() {
    static const size_t key = NewKey();
    return key;
  }

  struct Slot {
    void* value = nullptr;
    void (*destroy)(void*) = nullptr;
  };

  template <typename T, typename... Args>
  T& EmplaceAt(size_t key, Args&&... args) {
    if (T* v = FindAt<T>(key)) return *v;
    T* made = new T(std::forward<Args>(args)...);  // may itself use the context
    if (slots_.size() <= key) slots_.resize(key + 1);
    slots_[key] = {made, [](void* p) { delete static_cast<T*>(p); }};
    order_.push_back(key);
    return *made;
  }
  template <typename T>
  T* FindAt(size_t key) const {
    return key < slots_.size() ? static_cast<T*>(slots_[key].value) : nullptr;
  }
  bool EraseAt(size_t key);

  std::vector<Slot> slots_;   // by key; empty slots have no value
  std::vector<size_t> order_;  // keys in the order their values were made
};

}  // namespace bf
