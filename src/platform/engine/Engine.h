// The engine context: the clock, the scenes, the log, the random source, the application state and
// the values it owns (ctx()) of one running game, and the frame loop that drives them. One context
// is current at a time (the host's, or a test's); the static faces (Time, SceneManager, Random,
// Application, Debug, and every EngineLocal or Published static) read it, so a test gets a clean
// game by making a new Engine.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Scene.h"

namespace bf {

struct TimeState {
  float deltaTime = 0;          // scaled; fixedDeltaTime inside FixedUpdate
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;
  double time = 0;              // scaled game seconds since start
  double unscaledTime = 0;
  double timeSinceLevelLoadStart = 0;
  long long frameCount = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // caps the fixed steps taken in one slow frame
  double fixedTime = 0;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
  float lastFrameDelta = 0;     // scaled delta of the frame, restored after the fixed steps
};

// A piece of the platform that takes part in the frame (physics, renderer, input, audio, UI).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeginFrame() {}                      // input: gather the frame's events
  virtual void FixedStep(float /*dt*/) {}           // after each round of FixedUpdate
  virtual void AfterFixedSteps() {}                 // deliver trigger contacts
  virtual void AfterUpdate() {}                     // after Update (UI event routing may go here)
  virtual void Render() {}
  virtual void EndFrame() {}                        // after deferred destruction
  virtual void SceneUnloading(Scene& /*scene*/) {}  // before the loaded scene is torn down
  virtual void SceneLoaded(Scene& /*scene*/) {}
};

enum class RuntimePlatform { LinuxPlayer, Android, WindowsPlayer, OSXPlayer };

struct ApplicationState {
  bool quitRequested = false;
  bool quitting = false;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string identifier = "com.brakenfell.game";
  std::string version = BRAKENFELL_VERSION;
  int systemMemorySize = 4096;  // MB; hosts read the machine's, tests set it
  std::vector<std::string> openedUrls;
  std::function<void(const std::string&)> openUrl;  // the host's way of opening a link
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current context; throws if there is none (a programming error).
  static Engine& Get();
  static Engine* current() { return current_; }

  // What this engine owns besides its scenes (render settings and lists, published managers, a
  // package's world): made on first use, destroyed with the engine after its scenes.
  EngineContext& ctx() { return ctx_; }
  const EngineContext& ctx() const { return ctx_; }
  // Instance ids count from 1 in each engine.
  uint64_t NextObjectId() { return nextObjectId_++; }

  // One frame of `dt` real seconds, with this engine current while it runs, in the fixed order of phases:
  //  1 clock  2 input  3 Start  4 FixedUpdate + physics steps  5 trigger contacts  6 Update
  //  7 routines and delayed calls  8 LateUpdate  9 render  10 end-of-frame routines
  //  11 deferred destruction  12 pending scene switch
  void Frame(float dt);

  // Scene builders by build index.
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  bool HasScene(int buildIndex) const { return builders_.count(buildIndex) > 0; }
  // Loads at once (hosts use it for the first scene); inside a frame use LoadSceneAsync.
  void LoadSceneNow(int buildIndex);
  void RequestScene(int buildIndex);
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  Scene& templates() { return *templates_; }
  // The scene that new objects go into: the one being built, else the active one.
  Scene& TargetScene();

  // Subsystems, owned, at most one per type, found by a number each type draws once (asked for
  // several times per animal and frame).
  template <typename T>
  T* AddSubsystem(std::unique_ptr<T> s) {
    T* raw = s.get();
    subsystems_.push_back(std::move(s));
    const size_t slot = SubsystemSlot<T>();
    if (bySlot_.size() <= slot) bySlot_.resize(slot + 1, nullptr);
    bySlot_[slot] = raw;
    return raw;
  }
  template <typename T>
  T* GetSubsystem() const {
    const size_t slot = SubsystemSlot<T>();
    return slot < bySlot_.size() ? static_cast<T*>(bySlot_[slot]) : nullptr;
  }

  // Calls OnApplicationQuit on every component and marks the application as quitting.
  void NotifyQuit();
  void NotifyPause(bool paused);

  TimeState time;
  Log log;
  std::mt19937 random{12345};
  ApplicationState application;

  // --- used by the object model ---
  void Register(Component* c);
  void Unregister(Component* c);
  const std::vector<Component*>& components() const { return components_; }
  void QueueDestroy(Object* o, float delay);
  // Tears down everything queued for destruction now (hooks, then deletion).
  void FlushDestroyQueue();
  // While > 0, new components wait for the batch to finish before Awake (a scene being built,
  // an object being instantiated), so that their fields are wired first.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  void QueueAwake(Component* c);
  // Sends Awake and OnEnable (as due) to components of an object that became active.
  void Activate(GameObject* g);
  void Deactivate(GameObject* g);
  // Runs a hook, logging (not propagating) what it throws, as the engine it models does.
  template <typename F>
  void Guard(Component* c, const char* hook, F&& f) {
    try {
      f();
    } catch (...) {
      // Game code may throw anything; the frame must go on all the same.
      LogHookFault(c, hook, std::current_exception());
    }
  }
  void ResumeRoutine(Component* c, const Coroutine& r);
  // A component that has just been given a routine or a delayed call, for the frame to visit.
  void ListRoutineOwner(Component* c);
  void ListInvokeOwner(Component* c);
  // A component that has just been enabled, for the frame hooks it has. The frame drops components
  // that are switched off from its lists as it meets them.
  void ListForPhases(Component* c);

 private:
  // The frame visits lists of places in components_: only the components that may still have the
  // phase's hook, have not started, or own routines or delayed calls. The places stay valid until
  // the list of components is compacted, which renumbers every list. Each list keeps the order of
  // creation: a component listed again is put back in its place before the list is next walked.
  struct Places : std::vector<uint32_t> {
    bool unsorted = false;
    void Add(size_t place) {
      if (!empty() && back() > place) unsorted = true;
      push_back(static_cast<uint32_t>(place));
    }
    void Order() {
      if (unsorted) std::sort(begin(), end());
      unsorted = false;
    }
  };
  void LogHookFault(Component* c, const char* hook, std::exception_ptr ex);
  void RunStarts();
  template <typename F>
  void RunPhase(Places& places, uint8_t hook, F&& call);
  void CompactComponents();
  void RunRoutines(bool endOfFrame);
  void RunInvokes();
  void SwitchScene();
  void TeardownTree(GameObject* root);
  void TeardownComponent(Component* c);

  // Makes an engine current for a scope (a frame of an engine that is not the current one).
  class CurrentScope {
   public:
    explicit CurrentScope(Engine* e);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Engine* outer_;
  };

  static Engine* current_;
  Engine* previous_ = nullptr;
  EngineContext ctx_;  // cleared after the scenes and subsystems, whose teardown may still use it
  uint64_t nextObjectId_ = 1;

  std::map<int, std::pair<std::string, SceneBuilder>> builders_;
  std::unique_ptr<Scene> active_;
  Scene* building_ = nullptr;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templates_;
  int pendingScene_ = -1;

  std::vector<Component*> components_;
  bool componentsDirty_ = false;
  Places fixedUpdaters_, updaters_, lateUpdaters_, unstarted_, routineOwners_, invokeOwners_;
  std::vector<std::pair<std::string, double>> dueInvokes_;  // RunInvokes' list, kept for its storage
  std::map<std::type_index, uint8_t> typeHooks_;  // the hooks each type of component has, as learnt
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  static inline std::atomic<size_t> nextSubsystemSlot_{0};
  template <typename T>
  static size_t SubsystemSlot() { static const size_t slot = nextSubsystemSlot_++; return slot; }
  std::vector<Subsystem*> bySlot_;  // by SubsystemSlot<T>()

  int batchDepth_ = 0;
  std::vector<RefBase> pendingAwake_;
  struct DelayedDestroy {
    RefBase target;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<RefBase> destroyQueue_;
};

// --- Static faces ---

struct Time {
  static float deltaTime() { return Engine::Get().time.deltaTime; }
  static float unscaledDeltaTime() { return Engine::Get().time.unscaledDeltaTime; }
  static float smoothDeltaTime() { return Engine::Get().time.smoothDeltaTime; }
  static float fixedDeltaTime() { return Engine::Get().time.fixedDeltaTime; }
  static float time() { return static_cast<float>(Engine::Get().time.time); }
  static float unscaledTime() { return static_cast<float>(Engine::Get().time.unscaledTime); }
  static float timeSinceLevelLoad() {
    auto& t = Engine::Get().time;
    return static_cast<float>(t.time - t.timeSinceLevelLoadStart);
  }
  static long long frameCount() { return Engine::Get().time.frameCount; }
  static float timeScale() { return Engine::Get().time.timeScale; }
  static void SetTimeScale(float s) { Engine::Get().time.timeScale = s < 0 ? 0 : s; }
};

class AsyncOperation {
 public:
  bool isDone = false;
  float progress = 0;
};

struct SceneManager {
  // Replaces the loaded scene at the end of the current frame.
  static AsyncOperation LoadSceneAsync(int buildIndex);
  static void LoadScene(int buildIndex) { LoadSceneAsync(buildIndex); }
  static Scene* GetActiveScene() { return Engine::Get().activeScene(); }
  static int activeBuildIndex() {
    Scene* s = GetActiveScene();
    return s ? s->buildIndex() : -1;
  }
};

struct Random {
  static void InitState(uint32_t seed) { Engine::Get().random.seed(seed); }
  // [min, max) for integers (min when max <= min), [min, max] for floats.
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float value();  // [0, 1]
};

struct Application {
  static void Quit();
  static void OpenURL(const std::string& url);
  static RuntimePlatform platform() { return Engine::Get().application.platform; }
  static const std::string& identifier() { return Engine::Get().application.identifier; }
  static const std::string& version() { return Engine::Get().application.version; }
  static int systemMemorySize() { return Engine::Get().application.systemMemorySize; }
  static bool isQuitting() { return Engine::Get().application.quitting; }
};

}  // namespace bf
