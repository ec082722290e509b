/*
 * Models the small part of Android needed to share text, so the same calls work on the desktop.
 * The header's templates turn arguments into JavaValue and reach CallJava, CallJavaStatic or
 * GetJavaStatic, which select by class name. Intent setters write to a string-keyed map that all
 * copies of an object share, and startActivity later reads that map to find the text and title for
 * Share. Whatever isn't modelled throws AndroidJavaException, its message starting with a Java
 * exception name.
 */
#include "platform/sdk/AndroidBridge.h"

#include <SDL2/SDL.h>

#include "platform/sdk/SdkRuntime.h"

namespace bf {

namespace {

constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kActivity = "android.app.Activity";

// Built on first use, so it doesn't depend on the initialisation order of other statics. The
// transparent comparator lets GetJavaStatic look up a string_view without a copy.
const std::map<std::string, std::string, std::less<>>& IntentStatics() {
  static const std::map<std::string, std::string, std::less<>> fields = {
      {"ACTION_SEND", "android.intent.action.SEND"},
      {"ACTION_CHOOSER", "android.intent.action.CHOOSER"},
      {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
      {"EXTRA_TEXT", "android.intent.extra.TEXT"},
      {"EXTRA_INTENT", "android.intent.extra.INTENT"},
      {"EXTRA_TITLE", "android.intent.extra.TITLE"},
  };
  return fields;
}

bool KnownClass(std::string_view name) { return name == kIntent || name == kActivity; }

// Being noreturn, it can stand as the last statement of functions that return a JavaValue.
[[noreturn]] void NoMethod(std::string_view cls, std::string_view method) {
  throw AndroidJavaException("java.lang.NoSuchMethodError: " + std::string(cls) + "." + std::string(method));
}

// The reference points into args and is valid only as long as that vector. A missing argument and
// one of another type fail alike.
const std::string& Text(const std::vector<JavaValue>& args, size_t i, std::string_view method) {
  if (i >= args.size() || !std::holds_alternative<std::string>(args[i]))
    throw AndroidJavaException("java.lang.IllegalArgumentException: " + std::string(method) + " expects a string");
  return std::get<std::string>(args[i]);
}

// The "extra:" prefix keeps an extra named "action" or "type" apart from the intent's own entries.
// A missing or non-string extra reads as empty.
std::string Extra(const JavaObjectState& intent, const std::string& key) {
  auto it = intent.values.find("extra:" + key);
  return it != intent.values.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                      : std::string();
}

// The desktop's share sheet: the text goes to the clipboard (when there is a display) and shows as a toast.
void Share(const JavaObjectState& target, const std::string& title) {
  const std::string text = Extra(target, IntentStatics().at("EXTRA_TEXT"));
  // SDL's clipboard belongs to its video subsystem, so it is skipped when that isn't running.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(text.c_str());
  // With no runtime installed, the clipboard is the only place the text can go.
  if (SdkRuntime* rt = SdkRuntime::Find()) {
    rt->sharedTexts.push_back(text);
    rt->ShowToast(title, text);
  }
}

// self is const, yet its state is shared, so a setter's change is seen through every copy of the
// handle. Setters return self to allow chained calls.
JavaValue IntentCall(const AndroidJavaObject& self, std::string_view method, const std::vector<JavaValue>& args) {
  auto& values = self.state->values;
  if (method == "setAction") {
    values["action"] = Text(args, 0, method);
    return self;
  }
  if (method == "setType") {
    values["type"] = Text(args, 0, method);
    return self;
  }
  if (method == "putExtra") {
    const std::string& key = Text(args, 0, method);
    if (args.size() != 2) throw AndroidJavaException("java.lang.IllegalArgumentException: putExtra expects 2 arguments");
    // Accepts any JavaValue, including another intent, and replaces an earlier extra with the same
    // key.
    values["extra:" + key] = args[1];
    return self;
  }
  if (method == "getAction" || method == "getType") {
    auto it = values.find(method == "getAction" ? "action" : "type");
    // An unset value comes back as monostate, which Call<std::string> turns into a
    // ClassCastException; getStringExtra gives an empty string instead.
    return it != values.end() ? it->second : JavaValue{};
  }
  if (method == "getStringExtra") return Extra(*self.state, Text(args, 0, method));
  NoMethod(kIntent, method);
}

JavaValue ActivityCall(std::string_view method, const std::vector<JavaValue>& args) {
  if (method != "startActivity") NoMethod(kActivity, method);
  const AndroidJavaObject* intent = args.size() == 1 ? std::get_if<AndroidJavaObject>(&args[0]) : nullptr;
  // The null test must precede the class test, which dereferences state.
  if (!intent || intent->isNull() || intent->state->className != kIntent)
    throw AndroidJavaException("java.lang.IllegalArgumentException: startActivity expects an intent");
  const JavaObjectState& s = *intent->state;
  auto action = s.values.find("action");
  const std::string act = action != s.values.end() && std::holds_alternative<std::string>(action->second)
                              ? std::get<std::string>(action->second)
                              : std::string();
  // A chooser is only a wrapper: the text comes from the intent stored inside it and the title
  // from the chooser itself. If the inner intent holds "Hi" and the chooser "Share via", Share
  // gets both; a plain send has an empty title.
  if (act == IntentStatics().at("ACTION_CHOOSER")) {
    auto target = s.values.find("extra:" + IntentStatics().at("EXTRA_INTENT"));
    const AndroidJavaObject* t =
        target != s.values.end() ? std::get_if<AndroidJavaObject>(&target->second) : nullptr;
    if (!t || t->isNull()) throw AndroidJavaException("android.content.ActivityNotFoundException: empty chooser");
    Share(*t->state, Extra(s, IntentStatics().at("EXTRA_TITLE")));
    return {};
  }
  if (act == IntentStatics().at("ACTION_SEND")) {
    Share(s, "");
    return {};
  }
  throw AndroidJavaException("android.content.ActivityNotFoundException: no activity handles " + act);
}

}  // namespace

AndroidJavaObject::AndroidJavaObject(const std::string& className) {
  if (!KnownClass(className)) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className);
  state = std::make_shared<JavaObjectState>();
  state->className = className;
}

std::string AndroidJavaObject::className() const { return state ? state->className : std::string(); }

AndroidJavaClass::AndroidJavaClass(std::string className) : name_(std::move(className)) {
  if (!KnownClass(name_)) throw AndroidJavaException("java.lang.ClassNotFoundException: " + name_);
}

// Creates a new object per call; ActivityCall reads nothing from it, so they are interchangeable.
AndroidJavaObject AndroidRuntime::currentActivity() { return AndroidJavaObject(kActivity); }

JavaValue CallJava(const AndroidJavaObject& self, std::string_view method, std::vector<JavaValue> args) {
  // Has to come first, since the lines below read self.state.
  if (self.isNull()) throw AndroidJavaException("java.lang.NullPointerException: " + std::string(method));
  if (self.state->className == kIntent) return IntentCall(self, method, args);
  if (self.state->className == kActivity) return ActivityCall(method, args);
  NoMethod(self.state->className, method);
}

// createChooser is the one static method modelled; any other name or class ends in NoMethod.
JavaValue CallJavaStatic(const std::string& className, std::string_view method, std::vector<JavaValue> args) {
  if (className == kIntent && method == "createChooser") {
    const AndroidJavaObject* target = !args.empty() ? std::get_if<AndroidJavaObject>(&args[0]) : nullptr;
    if (!target) throw AndroidJavaException("java.lang.IllegalArgumentException: createChooser expects an intent");
    AndroidJavaObject chooser(kIntent);
    chooser.state->values["action"] = IntentStatics().at("ACTION_CHOOSER");
    // Stores the handle, not a snapshot, so extras added to the target later still reach the
    // share. A null target passes here and is refused by startActivity.
    chooser.state->values["extra:" + IntentStatics().at("EXTRA_INTENT")] = *target;
    chooser.state->values["extra:" + IntentStatics().at("EXTRA_TITLE")] = Text(args, 1, method);
    return chooser;
  }
  NoMethod(className, method);
}

// Only the intent class has static fields; an unknown field and any other class share the same
// error.
JavaValue GetJavaStatic(const std::string& className, std::string_view field) {
  if (className == kIntent) {
    auto it = IntentStatics().find(field);
    if (it != IntentStatics().end()) return it->second;
  }
  throw AndroidJavaException("java.lang.NoSuchFieldError: " + className + "." + std::string(field));
}

}  // namespace bf
