/*
 * Keeps a component's enabled state, its routines and its delayed calls in step with the engine.
 * Routines and calls go into a schedule made on first use, and the component is then listed with
 * the engine so that the frame visits it. SetEnabled shares enableSent_ with the engine's
 * activation and teardown code, which keeps OnEnable and OnDisable paired whichever side sends
 * them.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace bf {

// Members not named here take their defaults, so the copy has no game object, schedule or place in
// the engine's lists until it is given them.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_), cloner_(other.cloner_) {}

Component::~Component() {
  if (schedule_)
    for (auto& r : schedule_->routines) r->Stop();
}


const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view t) const { return tag() == t; }

// Needs a game object; isActiveAndEnabled checks for one first. The answer holds until
// HierarchyVersion::value changes.
void Component::RefreshActive() const {
  activeCached_ = gameObject_->activeInHierarchy();
  activeVersion_ = HierarchyVersion::value;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The new flag is kept even when no hook can run yet; QueueAwake or Activate reads it later and
  // sends OnEnable if it is due.
  if (!gameObject_ || gameObject_->isTemplate() || !awoken_ || !gameObject_->activeInHierarchy()) return;
  Engine& e = Engine::Get();
  if (on && !enableSent_) {
    enableSent_ = true;
    e.ListForPhases(this);
    e.Guard(this, "OnEnable", [this] { OnEnable(); });
  } else if (!on && enableSent_) {
    enableSent_ = false;
    e.Guard(this, "OnDisable", [this] { OnDisable(); });
  }
}

Coroutine Component::StartCoroutine(Routine routine) {
  auto handle = routine.Release();
  if (!handle) return nullptr;
  auto state = std::make_shared<RoutineState>(handle);
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyQueued_) {
    Debug::LogError(fmt::format("Coroutine couldn't be started because the game object '{}' is inactive!",
                                gameObject_ ? gameObject_->name() : std::string("?")));
    return nullptr;
  }
  // Stored before the first resume, so that a routine which calls StopAllCoroutines in its first
  // step is found and stopped too.
  schedule().routines.push_back(state);
  Engine& e = Engine::Get();
  e.ListRoutineOwner(this);
  e.ResumeRoutine(this, state);
  return state;
}

void Component::StopCoroutine(const Coroutine& c) {
  if (!c) return;
  c->Stop();
  if (schedule_) std::erase(schedule_->routines, c);
}

void Component::StopAllCoroutines() {
  if (!schedule_) return;
  // The list is emptied before anything is stopped, so code that calls back into this component
  // cannot change the vector being walked.
  auto all = std::move(schedule_->routines);
  schedule_->routines.clear();
  for (auto& r : all) r->Stop();
}

size_t Component::runningRoutines() const {
  if (!schedule_) return 0;
  const auto& all = schedule_->routines;
  // Routines that have ended may still be in the list, so its size alone would be too high.
  return static_cast<size_t>(std::count_if(all.begin(), all.end(), [](const Coroutine& r) { return !r->done(); }));
}

// The due time is in scaled game seconds: at time 10 a delay of 2 gives 12, and a negative delay
// counts as 0. Equal keys may wait side by side, and CancelInvokeKey removes them all.
void Component::AddInvoke(std::string key, std::function<void()> call, float delay, float interval) {
  const double now = Engine::Get().time.time;
  schedule().invokes.push_back({std::move(key), std::make_shared<const std::function<void()>>(std::move(call)),
                      now + std::max(0.0f, delay), interval});
  Engine::Get().ListInvokeOwner(this);
}

void Component::CancelInvokeKey(const std::string& key) {
  if (schedule_) std::erase_if(schedule_->invokes, [&](const PendingInvoke& p) { return p.key == key; });
}

bool Component::IsInvokingKey(const std::string& key) const {
  if (!schedule_) return false;
  const auto& all = schedule_->invokes;
  return std::any_of(all.begin(), all.end(), [&](const PendingInvoke& p) { return p.key == key; });
}

}  // namespace bf
