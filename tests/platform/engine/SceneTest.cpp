/*
 * Checks how one scene replaces another and what outlives the change. A load asked for through
 * LoadSceneAsync takes effect at the end of the frame, so the tests ask for a scene, step one
 * frame and then look. SetUp registers scenes 0 and 1, each building one Manager, and loads scene
 * 0 at once; tests that need other scenes register them under further indices. Manager publishes
 * itself in a static Instance that all the tests share, so TearDown empties it.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Probe.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace bf::test {
namespace {

// A scene-owned singleton with a running routine and a pending call, as game managers are.
class Manager : public Component {
 public:
  // Set in Awake, so the manager of a newly loaded scene takes the place of the old one here.
  static inline Published<Manager> Instance;
  int ticks = 0;
  int calls = 0;
  void Awake() override { Instance = this; }
  void Start() override {
    StartCoroutine(Tick());
    InvokeRepeating(&Manager::Call, 0.5f, 0.5f);
  }
  void Call() { ++calls; }
  Routine Tick() {
    // The loop has no exit of its own: ticks stops rising only when the engine drops the routine.
    for (;;) {
      ++ticks;
      co_await WaitForSeconds(0.1f);
    }
  }
};

// Spawns an object while being torn down, as "effect on death" code does.
class SpawnsOnDestroy : public Component {
 public:
  // The leftover carries a Manager, so if it survived it would show up both by name and in the
  // count of managers.
  void OnDestroy() override { GameObject::Create("Leftover")->AddComponent<Manager>(); }
};

// Counts into the test's variables, so that any run after its scene ended is seen.
class Sink : public Component {
 public:
  // Both pointers must be set before Start, since the routine and the call write through them.
  // They lead to the test's locals, which outlive the scene and can still be read after the
  // component is gone.
  int* routineTicks = nullptr;
  int* calls = nullptr;
  void Start() override {
    StartCoroutine(Count());
    Invoke(&Sink::Call, 0.5f);
  }
  void Call() { ++*calls; }
  Routine Count() {
    for (;;) {
      ++*routineTicks;
      co_await nullptr;
    }
  }
};

class SceneTest : public EngineFixture {
 protected:
  void SetUp() override {
    engine().RegisterScene(0, "Splash", [](Scene&) { GameObject::Create("SplashManager")->AddComponent<Manager>(); });
    engine().RegisterScene(1, "Menu", [](Scene&) { GameObject::Create("MenuManager")->AddComponent<Manager>(); });
    engine().LoadSceneNow(0);
  }
  void TearDown() override { Manager::Instance = nullptr; }
};

TEST_F(SceneTest, SwitchHappensAtTheEndOfTheFrameAndEndsTheOldScene) {
  Step(61);  // Start came in frame 1, so the calls are due at 0.5 s and 1 s after it
  // A handle of its own is needed to follow the old manager, because Instance names the new one
  // after the switch.
  Ref<Manager> old = Manager::Instance;
  ASSERT_TRUE(old);
  EXPECT_GT(old->ticks, 0);
  EXPECT_EQ(old->calls, 2);

  bool sawOldSceneDuringFrame = false;
  // LateUpdate comes after the request but within the same frame, so it would notice a switch made
  // too early. The probe has no journal and only runs this action.
  old->gameObject()->AddComponent<Probe>()->on["LateUpdate"] = [&] {
    sawOldSceneDuringFrame = SceneManager::activeBuildIndex() == 0 && GameObject::Find("SplashManager");
  };
  SceneManager::LoadSceneAsync(1);
  EXPECT_EQ(SceneManager::activeBuildIndex(), 0) << "nothing changes before the frame ends";
  Step(1);
  EXPECT_TRUE(sawOldSceneDuringFrame);
  EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_FALSE(old) << "objects of the old scene are gone";
  EXPECT_EQ(GameObject::Find("SplashManager"), nullptr);
  ASSERT_TRUE(Manager::Instance) << "the new scene's Awake has run";
  EXPECT_EQ(Manager::Instance->gameObject()->name(), "MenuManager");
  EXPECT_EQ(Time::timeSinceLevelLoad(), 0.0f);
}

TEST_F(SceneTest, StaticInstanceReadsEmptyOnceItsSceneEnds) {
  engine().RegisterScene(2, "Empty", [](Scene&) {});
  Step(1);
  ASSERT_TRUE(Manager::Instance);
  SceneManager::LoadSceneAsync(2);
  Step(1);
  EXPECT_FALSE(Manager::Instance);
  EXPECT_EQ(Manager::Instance, nullptr);
  EXPECT_THROW((void)Manager::Instance->ticks, MissingReferenceException);
}

TEST_F(SceneTest, DontDestroyOnLoadKeepsTheObjectItsChildrenAndItsRoutines) {
  Step(10);
  Ref<Manager> kept = Manager::Instance;
  // Held as a handle, so that it can be tested after the load even if the child had been destroyed
  // with its scene.
  Ref<GameObject> child = GameObject::Create("Child", kept->transform());
  DontDestroyOnLoad(child.get());  // a child takes its whole tree along
  const int keptTicks = kept->ticks;

  SceneManager::LoadSceneAsync(1);
  Step(1);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(child);
  EXPECT_EQ(kept->gameObject()->scene(), &engine().persistentScene());
  EXPECT_EQ(GameObject::Find("SplashManager"), kept->gameObject()) << "found across loaded scenes";
  EXPECT_EQ(GameObject::Find("SplashManager/Child"), child.get());
  Step(120);
  // 120 frames are two seconds, which at one tick per 0.1 s gives about 20 more, well over the 5
  // asked for.
  EXPECT_GT(kept->ticks, keptTicks + 5) << "its routine runs on";
  // About 130 frames, or 2.17 s, have passed since Start, so calls were due at 0.5, 1, 1.5 and 2
  // s; asking for three leaves room for rounding.
  EXPECT_GE(kept->calls, 3) << "and so do its repeating calls";

  // Loading scene 0 again builds a second SplashManager beside the kept one, so the check goes
  // through the handle and not the name.
  SceneManager::LoadSceneAsync(0);
  Step(1);
  EXPECT_TRUE(kept) << "and it survives every later load too";
}

TEST_F(SceneTest, OldScenesRoutinesAndCallsStopWithIt) {
  int routineTicks = 0, calls = 0;
  engine().RegisterScene(4, "Counting", [&](Scene&) {
    auto* s = GameObject::Create("Counter")->AddComponent<Sink>();
    s->routineTicks = &routineTicks;
    s->calls = &calls;
  });
  SceneManager::LoadSceneAsync(4);
  // The first of these frames ends with the switch, which leaves the counter 60 frames to live:
  // more than 50 routine ticks, and the single call due half a second after its Start.
  Step(61);
  EXPECT_GT(routineTicks, 50);
  EXPECT_EQ(calls, 1);
  // A call and a wait due right after the switch must not fire either.
  GameObject::Find("Counter")->GetComponent<Sink>()->Invoke(&Sink::Call, 0.01f);
  SceneManager::LoadSceneAsync(1);
  Step(1);
  // Read after the switching frame, because the old scene still runs during that frame and may
  // count once more. Any growth from here on means something outlived it.
  const int ticksAtSwitch = routineTicks, callsAtSwitch = calls;
  Step(120);
  EXPECT_EQ(routineTicks, ticksAtSwitch);
  EXPECT_EQ(calls, callsAtSwitch);
}

TEST_F(SceneTest, ObjectsMadeWhileTheOldSceneIsTornDownDoNotOutliveIt) {
  engine().RegisterScene(3, "Spawner", [](Scene&) { GameObject::Create("Dying")->AddComponent<SpawnsOnDestroy>(); });
  SceneManager::LoadSceneAsync(3);
  Step(1);
  SceneManager::LoadSceneAsync(1);
  // Dying is torn down at the end of this frame, and its OnDestroy creates Leftover in the middle
  // of the switch.
  Step(1);
  EXPECT_EQ(GameObject::Find("Leftover"), nullptr);
  EXPECT_EQ(FindObjectsOfType<Manager>().size(), 1u) << "only the menu's manager";
  EXPECT_NO_THROW(Step(30)) << "no hook reaches a deleted component";
}

TEST_F(SceneTest, UnknownBuildIndexIsLoggedAndTheSceneStays) {
  SceneManager::LoadSceneAsync(7);
  Step(1);
  EXPECT_EQ(SceneManager::activeBuildIndex(), 0);
  EXPECT_TRUE(Logged("Scene with build index 7 couldn't be loaded because it has not been added to the build settings"));
}

TEST_F(SceneTest, QueriesSeeActiveObjectsOnly) {
  GameObject* a = Make("Tagged");
  a->SetTag("Player");
  GameObject* b = Make("Tagged2");
  b->SetTag("Player");
  b->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(GameObject::Find("Tagged2"), nullptr);
  EXPECT_EQ(FindObjectOfType<Manager>()->gameObject()->name(), "SplashManager");
  // The component still exists, but a query by type skips it while its object is inactive.
  GameObject::Find("SplashManager")->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Manager>(), nullptr);
}

TEST_F(SceneTest, RootObjectsInCreationOrder) {
  Make("One");
  GameObject* two = Make("Two");
  // Has a parent, so it must be missing from the roots; SplashManager comes first because SetUp
  // made it before the test body ran.
  Make("Child", two->transform());
  std::vector<std::string> names;
  for (GameObject* g : SceneManager::GetActiveScene()->GetRootGameObjects()) names.push_back(g->name());
  EXPECT_EQ(names, (std::vector<std::string>{"SplashManager", "One", "Two"}));
}

}  // namespace
}  // namespace bf::test
