// The engine's bridge to the Android runtime, as far as the game uses it: classes with static fields
// and methods, new objects, method calls and the current activity. On the desktop a small model of
// android.content.Intent stands behind it, and a share chooser puts its text on the clipboard and
// shows it as a toast.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace bf {

// A call the bridge cannot serve: unknown class, method or field, or wrong argument types.
struct AndroidJavaException : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct JavaObjectState;

class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;  // null
  // A new object made with the class's no-argument constructor.
  explicit AndroidJavaObject(const std::string& className);

  template <typename R = void, typename... A>
  R Call(std::string_view method, const A&... args) const;

  bool isNull() const { return !state; }
  std::string className() const;

  std::shared_ptr<JavaObjectState> state;
};

using JavaValue = std::variant<std::monostate, bool, int, std::string, AndroidJavaObject>;

struct JavaObjectState {
  std::string className;
  std::map<std::string, JavaValue, std::less<>> values;  // an intent's action, type and extras
};

class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className);

  template <typename R>
  R GetStatic(std::string_view field) const;
  template <typename R = void, typename... A>
  R CallStatic(std::string_view method, const A&... args) const;

  const std::string& className() const { return name_; }

 private:
  std::string name_;
};

struct AndroidRuntime {
  static AndroidJavaObject currentActivity();
};

// --- the untyped calls behind the templates ---
JavaValue CallJava(const AndroidJavaObject& self, std::string_view method, std::vector<JavaValue> args);
JavaValue CallJavaStatic(const std::string& className, std::string_view method, std::vector<JavaValue> args);
JavaValue GetJavaStatic(const std::string& className, std::string_view field);

namespace java_detail {
template <typename A>
JavaValue ToJava(const A& a) {
  if constexpr (std::is_same_v<A, bool>)
    return a;
  else if constexpr (std::is_integral_v<A>)
    return static_cast<int>(a);
  else if constexpr (std::is_convertible_v<const A&, std::string>)
    return std::string(a);
  else
    return JavaValue(a);
}
template <typename R>
R FromJava(JavaValue v, std::string_view what) {
  if constexpr (std::is_void_v<R>) {
    (void)v;
    (void)what;
  } else {
    if (auto* p = std::get_if<R>(&v)) return *p;
    throw AndroidJavaException("java.lang.ClassCastException: " + std::string(what) + " returned another type");
  }
}
}  // namespace java_detail

template <typename R, typename... A>
R AndroidJavaObject::Call(std::string_view method, const A&... args) const {
  return java_detail::FromJava<R>(CallJava(*this, method, {java_detail::ToJava(args)...}), method);
}

template <typename R>
R AndroidJavaClass::GetStatic(std::string_view field) const {
  return java_detail::FromJava<R>(GetJavaStatic(name_, field), field);
}

template <typename R, typename... A>
R AndroidJavaClass::CallStatic(std::string_view method, const A&... args) const {
  return java_detail::FromJava<R>(CallJavaStatic(name_, method, {java_detail::ToJava(args)...}), method);
}

}  // namespace bf
