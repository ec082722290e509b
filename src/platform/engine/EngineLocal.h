// Statics that belong to the current engine. `EngineLocal<T>` is a static-storage handle whose value
// lives in the current engine's context: each engine starts from the declared initial value, and
// the value ends with the engine. `Published<T>` is the published manager (`Instance`): a Ref<T>
// held the same way, read and written like a Ref.
//
//   static inline Published<GameManager> Instance;       // Instance = this; Instance->...; if (Instance)
//   static inline EngineLocal<bool> queriesHitTriggers{true};
#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Object.h"

namespace bf {

template <typename T>
class EngineLocal {
 public:
  template <typename... Args>
  explicit EngineLocal(Args&&... initial) : initial_(std::forward<Args>(initial)...) {}
  EngineLocal(const EngineLocal&) = delete;
  EngineLocal& operator=(const EngineLocal&) = delete;

  // The current engine's value; the initial value when no engine is current.
  const T& get() const {
    const EngineContext* ctx = CurrentEngineContext();
    const T* v = ctx ? ctx->FindAt<T>(key()) : nullptr;
    return v ? *v : initial_;
  }
  operator const T&() const { return get(); }
  // The current engine's value, for writing; throws std::logic_error when no engine is current.
  T& value() { return RequireEngineContext().EmplaceAt<T>(key(), initial_); }
  template <typename U>
  EngineLocal& operator=(U&& v) {
    value() = std::forward<U>(v);
    return *this;
  }
  // The value in a given engine's context, made there if needed.
  T& in(EngineContext& ctx) { return ctx.EmplaceAt<T>(key(), initial_); }
  const T& initial() const { return initial_; }

 private:
  size_t key() const {
    size_t k = key_.load(std::memory_order_acquire);
    if (k != 0) return k;
    size_t fresh = EngineContext::NewKey();
    return key_.compare_exchange_strong(k, fresh, std::memory_order_acq_rel) ? fresh : k;
  }

  T initial_;
  mutable std::atomic<size_t> key_{0};  // handed out at first use
};

template <typename T>
class Published {
 public:
  Published() = default;
  Published(const Published&) = delete;

  Ref<T> ref() const { return slot_.get(); }
  operator Ref<T>() const { return slot_.get(); }
  T* get() const { return slot_.get().get(); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return slot_.get().operator->(); }
  T& operator*() const { return *operator->(); }

  Published& operator=(const Ref<T>& r) {
    // Clearing with no engine current has nothing to clear.
    if (r || CurrentEngineContext()) slot_.value() = r;
    return *this;
  }
  Published& operator=(T* p) { return *this = Ref<T>(p); }
  Published& operator=(std::nullptr_t) { return *this = Ref<T>(); }
  Published& operator=(const Published& other) { return *this = other.ref(); }

  friend bool operator==(const Published& a, const Ref<T>& b) { return a.get() == b.get(); }
  friend bool operator==(const Published& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Published& a, std::nullptr_t) { return !a; }

 private:
  EngineLocal<Ref<T>> slot_;
};

}  // namespace bf
