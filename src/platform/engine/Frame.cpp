// One frame in its numbered phases (the order is written once, in Engine::Frame), and the walks of
// Start, the update hooks, routines and delayed calls over the phase lists.
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Prefetch.h"
#include "platform/engine/Transform.h"

namespace bf {

namespace {

constexpr size_t kPrefetchAhead = 8;

}  // namespace

template <typename F>
void Engine::RunPhase(Places& places, uint8_t hook, F&& call) {
  places.Order();
  // Components made during the phase wait for the next frame (they have not started yet).
  const size_t n = places.size();
  bool lost = false;
  for (size_t i = 0; i < n; ++i) {
    // The components of a phase lie all over the heap: ask for the ones a few places on while
    // this one runs, so that their flags are at hand when the walk gets there.
    if (i + kPrefetchAhead < n)
      if (const Component* ahead = components_[places[i + kPrefetchAhead]]) Prefetch(ahead, sizeof(Component));
    // Most hooks start by asking where their object is; by now the component's flags are at hand.
    if (i + kPrefetchAhead / 2 < n)
      if (const Component* ahead = components_[places[i + kPrefetchAhead / 2]])
        if (const Transform* t = ahead->transform()) t->PrefetchLayout();
    Component* c = components_[places[i]];
    if (!c || !c->Has(hook)) {
      lost = true;
    } else if (c->isActiveAndEnabled()) {
      if (c->started_) {
        call(c);
        lost |= !c->Has(hook);
      }
    } else if (!c->enableSent_) {
      lost = true;  // switched off: listed again when it is next enabled
    }
  }
  if (!lost) return;
  std::erase_if(places, [&](uint32_t p) {
    Component* c = components_[p];
    if (c && c->Has(hook) && (c->enableSent_ || c->isActiveAndEnabled())) return false;
    if (c) c->phasesListed_ &= static_cast<uint8_t>(~hook);
    return true;
  });
}

void Engine::RunStarts() {
  unstarted_.Order();
  const size_t n = unstarted_.size();
  bool done = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[unstarted_[i]];
    if (!c || c->started_) {
      done = true;
    } else if (!c->Has(Component::kStartHook | Component::kFrameHooks)) {
      c->started_ = true;  // its type turned out to have nothing to start or run
      done = true;
    } else if (c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      done = true;
      Guard(c, "Start", [c] { c->Start(); });
    } else if (!c->enableSent_) {
      done = true;  // switched off: listed again when it is next enabled
    }
  }
  if (!done) return;
  std::erase_if(unstarted_, [&](uint32_t p) {
    Component* c = components_[p];
    if (c && !c->started_ && (c->enableSent_ || c->isActiveAndEnabled())) return false;
    if (c) c->phasesListed_ &= static_cast<uint8_t>(~Component::kStartHook);
    return true;
  });
}

void Engine::ResumeRoutine(Component* c, const Coroutine& r) {
  Coroutine keep = r;  // the routine may stop itself or its owner's list while it runs
  if (std::exception_ptr ex = keep->Resume()) {
    Guard(c, "coroutine", [ex] { std::rethrow_exception(ex); });
  }
}

void Engine::RunRoutines(bool endOfFrame) {
  routineOwners_.Order();
  // A routine waiting on another one resumes in the frame that one finishes, so a chain of nested
  // routines loses no frames: after a pass in which something finished, waiters get another look.
  bool onlyWaiters = false;
  for (int pass = 0; pass < 16; ++pass) {
    bool finished = false;
    const size_t n = routineOwners_.size();
    for (size_t k = 0; k < n; ++k) {
      const uint32_t i = routineOwners_[k];
      Component* c = components_[i];
      if (!c || !c->hasRoutines() || c->destroyQueued_) continue;
      auto routines = c->schedule_->routines;
      for (auto& r : routines) {
        if (components_[i] != c) break;  // owner went away during a resume
        if (onlyWaiters && !r->waitingOnRoutine()) continue;
        bool ready = false;
        try {
          ready = r->Ready(endOfFrame);
        } catch (...) {
          // A wait predicate that throws ends its routine, as an exception in the body would.
          LogHookFault(c, "coroutine", std::current_exception());
          r->Stop();
        }
        if (!ready) continue;
        ResumeRoutine(c, r);
        finished |= r->done();
      }
      if (components_[i] == c) std::erase_if(c->schedule_->routines, [](const Coroutine& r) { return r->done(); });
    }
    if (!finished || endOfFrame) break;
    onlyWaiters = true;
  }
  std::erase_if(routineOwners_, [&](uint32_t p) {
    Component* c = components_[p];
    if (c && c->hasRoutines()) return false;
    if (c) c->routinesListed_ = false;
    return true;
  });
}

void Engine::RunInvokes() {
  invokeOwners_.Order();
  const size_t n = invokeOwners_.size();
  // The due list keeps its strings' storage from frame to frame (a call that runs every second
  // would otherwise allocate its key each time); taken out while in use, in case a call runs a frame.
  std::vector<std::pair<std::string, double>> due = std::move(dueInvokes_);
  for (size_t k = 0; k < n; ++k) {
    const uint32_t i = invokeOwners_[k];
    Component* c = components_[i];
    if (!c || !c->hasInvokes() || c->destroyQueued_) continue;
    std::vector<Component::PendingInvoke>& invokes = c->schedule_->invokes;
    // Each due call runs once this frame; calls may add or cancel others while they run.
    size_t count = 0;
    for (auto& p : invokes)
      if (time.time + 1e-6 >= p.due) {
        if (count == due.size()) due.emplace_back();
        due[count].first.assign(p.key);
        due[count].second = p.due;
        ++count;
      }
    for (size_t d = 0; d < count; ++d) {
      const std::string& key = due[d].first;
      const double at = due[d].second;
      if (components_[i] != c) break;
      auto it = std::find_if(invokes.begin(), invokes.end(),
                             [&](const Component::PendingInvoke& p) { return p.key == key && p.due == at; });
      if (it == invokes.end()) continue;
      const std::shared_ptr<const std::function<void()>> held = it->call;
      const std::function<void()>& call = *held;
      if (it->interval < 0) {
        invokes.erase(it);
      } else {
        it->due += std::max(it->interval, 1e-4f);
      }
      Guard(c, "Invoke", call);
    }
  }
  dueInvokes_ = std::move(due);
  std::erase_if(invokeOwners_, [&](uint32_t p) {
    Component* c = components_[p];
    if (c && c->hasInvokes()) return false;
    if (c) c->invokesListed_ = false;
    return true;
  });
}

void Engine::Frame(float dt) {
  const CurrentScope scope(this);
  // 1 clock
  dt = std::max(0.0f, dt);
  time.frameCount++;
  time.unscaledDeltaTime = dt;
  time.unscaledTime += dt;
  time.deltaTime = dt * time.timeScale;
  time.smoothDeltaTime = time.frameCount <= 1 ? time.deltaTime : time.smoothDeltaTime + (time.deltaTime - time.smoothDeltaTime) * 0.2f;
  time.time += time.deltaTime;
  time.lastFrameDelta = time.deltaTime;

  // 2 input (subsystems are walked by place: one may be added while they are walked)
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->BeginFrame();
  // 3 Start
  RunStarts();
  // 4 fixed steps, capped so that a slow frame does not spiral
  time.fixedAccumulator += std::min(time.deltaTime, time.maximumDeltaTime);
  while (time.fixedAccumulator + 1e-7 >= time.fixedDeltaTime) {
    time.fixedAccumulator -= time.fixedDeltaTime;
    time.fixedTime += time.fixedDeltaTime;
    time.inFixedStep = true;
    time.deltaTime = time.fixedDeltaTime;
    RunPhase(fixedUpdaters_, Component::kFixedUpdateHook, [this](Component* c) { Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->FixedStep(time.fixedDeltaTime);
    time.inFixedStep = false;
    time.deltaTime = time.lastFrameDelta;
  }
  // 5 trigger contacts
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->AfterFixedSteps();
  // 6 Update
  RunPhase(updaters_, Component::kUpdateHook, [this](Component* c) { Guard(c, "Update", [c] { c->Update(); }); });
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->AfterUpdate();
  // 7 routines and delayed calls
  RunRoutines(false);
  RunInvokes();
  // 8 LateUpdate
  RunPhase(lateUpdaters_, Component::kLateUpdateHook, [this](Component* c) { Guard(c, "LateUpdate", [c] { c->LateUpdate(); }); });
  // 9 render
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->Render();
  // 10 end of frame
  RunRoutines(true);
  // 11 deferred destruction
  FlushDestroyQueue();
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->EndFrame();
  // 12 scene switch
  if (pendingScene_ >= 0) SwitchScene();
}

}  // namespace bf
