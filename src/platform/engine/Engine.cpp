#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/RectTransform.h"

namespace bf {

Engine* Engine::current_ = nullptr;

Engine::Engine()
    : previous_(current_),
      persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad", Scene::Kind::Persistent)),
      templates_(std::make_unique<Scene>(-2, "Templates", Scene::Kind::Templates)) {
  current_ = this;
  Debug::current = &log;
}

Engine::~Engine() {
  // Tear the scenes down while this context is still current, so components can reach it.
  current_ = this;
  active_.reset();
  persistent_.reset();
  templates_.reset();
  subsystems_.clear();
  current_ = previous_;
  Debug::current = previous_ ? &previous_->log : nullptr;
}

Engine& Engine::Get() {
  if (!current_) throw std::logic_error("no engine context is current");
  return *current_;
}

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  builders_[buildIndex] = {std::move(name), std::move(builder)};
}

Scene& Engine::TargetScene() {
  if (building_) return *building_;
  if (!active_) active_ = std::make_unique<Scene>(-1, "Untitled", Scene::Kind::Loaded);
  return *active_;
}

void Engine::RequestScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    Debug::LogError(fmt::format("Scene with build index {} couldn't be loaded because it has not been added to the build settings", buildIndex));
    return;
  }
  pendingScene_ = buildIndex;
}

void Engine::LoadSceneNow(int buildIndex) {
  RequestScene(buildIndex);
  if (pendingScene_ >= 0) SwitchScene();
}

void Engine::SwitchScene() {
  const int index = pendingScene_;
  pendingScene_ = -1;
  auto it = builders_.find(index);
  if (it == builders_.end()) return;
  if (active_) {
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->SceneUnloading(*active_);
    active_->DestroyAll();
    active_.reset();
  }
  // Delayed destruction of the old scene's objects ends with them.
  std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.target.alive(); });
  auto scene = std::make_unique<Scene>(index, it->second.first, Scene::Kind::Loaded);
  building_ = scene.get();
  active_ = std::move(scene);
  BeginBatch();
  try {
    it->second.second(*building_);
  } catch (const std::exception& ex) {
    Debug::LogError(fmt::format("Building scene {} failed: {}", index, ex.what()));
  }
  building_ = nullptr;
  EndBatch();
  time.timeSinceLevelLoadStart = time.time;
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->SceneLoaded(*active_);
}

// --- Components and activation ---

void Engine::Register(Component* c) {
  const auto place = static_cast<uint32_t>(components_.size());
  c->registryIndex_ = place;
  components_.push_back(c);
  uint8_t& known = typeHooks_.try_emplace(typeid(*c), Component::kStartHook | Component::kFrameHooks).first->second;
  c->typeHooks_ = &known;
  c->hooks_ &= known;
  ListForPhases(c);  // a new component (or a copy) has no routines or delayed calls yet
}

void Engine::Unregister(Component* c) {
  size_t i = c->registryIndex_;
  if (i >= components_.size() || components_[i] != c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it == components_.end()) return;
    i = static_cast<size_t>(it - components_.begin());
  }
  components_[i] = nullptr;
  c->registryIndex_ = static_cast<size_t>(-1);
  c->routinesListed_ = c->invokesListed_ = false;
  c->phasesListed_ = 0;
  c->typeHooks_ = nullptr;
  componentsDirty_ = true;
}

void Engine::ListForPhases(Component* c) {
  const size_t place = c->registryIndex_;
  if (place >= components_.size() || components_[place] != c) return;
  const auto list = [&](uint8_t hook, Places& places) {
    if ((c->phasesListed_ & hook) || !c->Has(hook)) return;
    c->phasesListed_ |= hook;
    places.Add(place);
  };
  if (!c->started_ && !(c->phasesListed_ & Component::kStartHook)) {
    if (c->Has(Component::kStartHook | Component::kFrameHooks)) {
      c->phasesListed_ |= Component::kStartHook;
      unstarted_.Add(place);
    } else {
      c->started_ = true;  // nothing to start and nothing to run after it
    }
  }
  list(Component::kFixedUpdateHook, fixedUpdaters_);
  list(Component::kUpdateHook, updaters_);
  list(Component::kLateUpdateHook, lateUpdaters_);
}

void Engine::ListRoutineOwner(Component* c) {
  if (c->routinesListed_ || c->registryIndex_ == static_cast<size_t>(-1)) return;
  c->routinesListed_ = true;
  routineOwners_.Add(c->registryIndex_);
}

void Engine::ListInvokeOwner(Component* c) {
  if (c->invokesListed_ || c->registryIndex_ == static_cast<size_t>(-1)) return;
  c->invokesListed_ = true;
  invokeOwners_.Add(c->registryIndex_);
}

void Engine::LogHookFault(Component* c, const char* hook, std::exception_ptr ex) {
  const std::string owner = c && c->gameObject() ? c->gameObject()->name() : std::string("?");
  try {
    std::rethrow_exception(ex);
  } catch (const std::exception& e) {
    Debug::LogError(fmt::format("{} in {} ({}): {}", TypeName(typeid(e)), hook, owner, e.what()));
  } catch (...) {
    Debug::LogError(fmt::format("unknown exception in {} ({})", hook, owner));
  }
}

void Engine::QueueAwake(Component* c) {
  if (batchDepth_ > 0) {
    pendingAwake_.emplace_back(c);
    return;
  }
  if (c->awoken_ || !c->gameObject()->activeInHierarchy()) return;
  c->awoken_ = true;
  Guard(c, "Awake", [c] { c->Awake(); });
  if (c->enabled_ && !c->enableSent_ && c->gameObject() && c->gameObject()->activeInHierarchy()) {
    c->enableSent_ = true;
    ListForPhases(c);
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
  }
}

void Engine::EndBatch() {
  if (--batchDepth_ > 0) return;
  batchDepth_ = 0;
  auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (RefBase& r : pending)
    if (auto* c = static_cast<Component*>(r.raw()); c && !c->destroyQueued_) QueueAwake(c);
}

void Engine::Activate(GameObject* g) {
  if (!g->activeInHierarchy()) return;
  g->wasActive_ = true;
  auto comps = std::vector<Component*>();
  for (auto& c : g->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!g->activeInHierarchy()) return;  // a hook switched it off again
    if (!c->awoken_) {
      QueueAwake(c);
    } else if (c->enabled_ && !c->enableSent_) {
      c->enableSent_ = true;
      ListForPhases(c);
      Guard(c, "OnEnable", [c] { c->OnEnable(); });
    }
  }
  auto kids = g->transform()->children();
  for (Transform* t : kids)
    if (t->gameObject()->activeSelf_) Activate(t->gameObject());
}

void Engine::Deactivate(GameObject* g) {
  if (!g->wasActive_) return;
  g->wasActive_ = false;
  auto comps = std::vector<Component*>();
  for (auto& c : g->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    c->StopAllCoroutines();
    if (c->enableSent_) {
      c->enableSent_ = false;
      Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
  }
  auto kids = g->transform()->children();
  for (Transform* t : kids) Deactivate(t->gameObject());
}

// --- Destruction ---

void Engine::QueueDestroy(Object* o, float delay) {
  if (delay > 0) {
    delayedDestroy_.push_back({RefBase(o), time.time + delay});
  } else {
    destroyQueue_.emplace_back(o);
  }
}

void Engine::TeardownComponent(Component* c) {
  if (c->destroyQueued_) return;
  if (c->enableSent_) {
    c->enableSent_ = false;
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
  }
  c->destroyQueued_ = true;
  c->StopAllCoroutines();
  c->invokes_.clear();
  if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
  Unregister(c);
}

void Engine::TeardownTree(GameObject* root) {
  if (root->destroyQueued_) return;
  std::vector<GameObject*> tree;
  root->ForEachInTree([&](GameObject* g) { tree.push_back(g); });
  for (GameObject* g : tree)
    for (auto& c : g->components_)
      if (c->enableSent_) {
        c->enableSent_ = false;
        Guard(c.get(), "OnDisable", [p = c.get()] { p->OnDisable(); });
      }
  for (GameObject* g : tree) {
    g->destroyQueued_ = true;
    g->MarkDestroyed();
  }
  GameObject::HierarchyChanged();
  for (GameObject* g : tree)
    for (auto& c : g->components_) TeardownComponent(c.get());
  if (Transform* p = root->transform()->parent()) std::erase(p->children_, root->transform());
  root->transform()->parent_ = nullptr;
  root->transform()->MarkStale();
  GameObject::HierarchyChanged();
}

void Engine::FlushDestroyQueue() {
  for (auto& d : delayedDestroy_)
    if (d.target.alive() && time.time + 1e-6 >= d.at) destroyQueue_.push_back(d.target);
  std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) { return !d.target.alive() || time.time + 1e-6 >= d.at; });
  std::vector<Scene*> touched;
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (RefBase& r : queue) {
      Object* o = r.raw();
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        touched.push_back(g->scene());
        TeardownTree(g);
      } else if (auto* t = dynamic_cast<Transform*>(o)) {
        touched.push_back(t->gameObject()->scene());
        TeardownTree(t->gameObject());
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        GameObject* owner = c->gameObject();
        TeardownComponent(c);
        if (owner) owner->RemoveComponent(c);
      }
    }
  }
  for (Scene* s : touched) s->Sweep();
  if (componentsDirty_) CompactComponents();
}

void Engine::CompactComponents() {
  constexpr uint32_t kGone = UINT32_MAX;
  std::vector<uint32_t> moved(components_.size(), kGone);
  size_t kept = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c) continue;
    moved[i] = static_cast<uint32_t>(kept);
    c->registryIndex_ = kept;
    components_[kept++] = c;
  }
  components_.resize(kept);
  for (Places* places : {&fixedUpdaters_, &updaters_, &lateUpdaters_, &unstarted_, &routineOwners_, &invokeOwners_}) {
    size_t w = 0;
    for (uint32_t p : *places)
      if (p < moved.size() && moved[p] != kGone) (*places)[w++] = moved[p];
    places->resize(w);
  }
  componentsDirty_ = false;
}

// --- The frame ---

template <typename F>
void Engine::RunPhase(Places& places, uint8_t hook, F&& call) {
  places.Order();
  // Components made during the phase wait for the next frame (they have not started yet).
  const size_t n = places.size();
  bool lost = false;
  for (size_t i = 0; i < n; ++i) {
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
      if (!c || c->routines_.empty() || c->destroyQueued_) continue;
      auto routines = c->routines_;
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
      if (components_[i] == c) std::erase_if(c->routines_, [](const Coroutine& r) { return r->done(); });
    }
    if (!finished || endOfFrame) break;
    onlyWaiters = true;
  }
  std::erase_if(routineOwners_, [&](uint32_t p) {
    Component* c = components_[p];
    if (c && !c->routines_.empty()) return false;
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
    if (!c || c->invokes_.empty() || c->destroyQueued_) continue;
    // Each due call runs once this frame; calls may add or cancel others while they run.
    size_t count = 0;
    for (auto& p : c->invokes_)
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
      auto it = std::find_if(c->invokes_.begin(), c->invokes_.end(),
                             [&](const Component::PendingInvoke& p) { return p.key == key && p.due == at; });
      if (it == c->invokes_.end()) continue;
      const std::shared_ptr<const std::function<void()>> held = it->call;
      const std::function<void()>& call = *held;
      if (it->interval < 0) {
        c->invokes_.erase(it);
      } else {
        it->due += std::max(it->interval, 1e-4f);
      }
      Guard(c, "Invoke", call);
    }
  }
  dueInvokes_ = std::move(due);
  std::erase_if(invokeOwners_, [&](uint32_t p) {
    Component* c = components_[p];
    if (c && !c->invokes_.empty()) return false;
    if (c) c->invokesListed_ = false;
    return true;
  });
}

void Engine::Frame(float dt) {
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

void Engine::NotifyQuit() {
  application.quitting = true;
  auto comps = components_;
  for (Component* c : comps)
    if (c && c->awoken_ && !c->destroyQueued_) Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

void Engine::NotifyPause(bool paused) {
  auto comps = components_;
  for (Component* c : comps)
    if (c && c->awoken_ && !c->destroyQueued_) Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

// --- Static faces ---

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
  Engine::Get().RequestScene(buildIndex);
  return AsyncOperation{};
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Engine::Get().random() % span));
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

float Random::value() {
  return static_cast<float>(Engine::Get().random()) / static_cast<float>(std::mt19937::max());
}

void Application::Quit() { Engine::Get().application.quitRequested = true; }

void Application::OpenURL(const std::string& url) {
  auto& a = Engine::Get().application;
  a.openedUrls.push_back(url);
  if (a.openUrl) a.openUrl(url);
}

}  // namespace bf
