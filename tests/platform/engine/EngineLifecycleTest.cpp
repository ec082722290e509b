#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Probe.h"
#include "support/EngineFixture.h"

namespace bf::test {
namespace {

// dt 0.02 makes exactly one fixed step per frame, so every frame shows every hook once.
constexpr float kStep = 0.02f;

class EngineLifecycleTest : public EngineFixture {
 protected:
  Journal j;
};

TEST_F(EngineLifecycleTest, BuiltSceneRunsHooksInPhaseOrderAndCreationOrder) {
  LoadScene(0, [&](Scene&) {
    for (const char* name : {"A", "B"}) {
      auto* p = Make(name)->AddComponent<Probe>();
      p->journal = &j;  // set after AddComponent: Awake waits for the builder to finish
      p->label = name;
    }
  });
  EXPECT_EQ(j.Joined(), "A.Awake A.OnEnable B.Awake B.OnEnable");

  j.Clear();
  Step(1, kStep);
  EXPECT_EQ(j.Joined(),
            "A.Start B.Start A.FixedUpdate B.FixedUpdate A.Update B.Update A.LateUpdate B.LateUpdate");

  j.Clear();
  Step(1, kStep);
  EXPECT_EQ(j.Count("A.Start"), 0) << "Start runs once";

  j.Clear();
  Destroy(GameObject::Find("A"));
  Destroy(GameObject::Find("B"));
  Step(1, kStep);
  EXPECT_EQ(j.Joined(),
            "A.FixedUpdate B.FixedUpdate A.Update B.Update A.LateUpdate B.LateUpdate "
            "A.OnDisable A.OnDestroy B.OnDisable B.OnDestroy");
}

// An object made inside a hook wakes at once, then starts in the next frame before its first
// Update; it gets no Update in the frame that made it.
TEST_F(EngineLifecycleTest, ObjectMadeInsideAHookStartsNextFrameBeforeItsFirstUpdate) {
  for (const char* hook : {"Start", "Update", "LateUpdate"}) {
    SCOPED_TRACE(hook);
    Engine fresh;  // one context per row
    j.Clear();
    Probe* maker = AddProbe(GameObject::Create("Maker"), j, "M");
    bool made = false;
    maker->on[hook] = [&] {
      if (made) return;
      made = true;
      j.Add("make");
      AddProbe(GameObject::Create("New"), j, "N");
      j.Add("made");
    };
    fresh.Frame(kStep);
    const std::string frame1 = j.Joined();
    EXPECT_NE(frame1.find("make N.Awake N.OnEnable made"), std::string::npos) << frame1;
    EXPECT_EQ(j.Of("N"), "Awake OnEnable");
    j.Clear();
    fresh.Frame(kStep);
    EXPECT_EQ(j.Of("N"), "Start FixedUpdate Update LateUpdate");
  }
}

TEST_F(EngineLifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
  engine().BeginBatch();
  auto* p = AddProbe(Make("P"), j, "P");
  p->SetEnabled(false);
  engine().EndBatch();
  EXPECT_EQ(j.Joined(), "P.Awake");
  Step(3, kStep);
  EXPECT_EQ(j.Joined(), "P.Awake");

  p->SetEnabled(true);
  Step(1, kStep);
  EXPECT_EQ(j.Of("P"), "Awake OnEnable Start FixedUpdate Update LateUpdate");
  j.Clear();
  p->SetEnabled(false);
  Step(1, kStep);
  EXPECT_EQ(j.Of("P"), "OnDisable");
}

TEST_F(EngineLifecycleTest, DeactivatingSendsOnDisableDownTheTreeAndReactivatingOnEnable) {
  GameObject* parent = Make("Parent");
  AddProbe(parent, j, "P", true);
  GameObject* child = Make("Child", parent->transform());
  AddProbe(child, j, "C", true);
  GameObject* off = Make("Off", parent->transform());
  off->SetActive(false);
  Probe* offProbe = AddProbe(off, j, "O", true);
  Step(1);
  EXPECT_EQ(j.Joined(), "P.Awake P.OnEnable C.Awake C.OnEnable P.Start C.Start");
  j.Clear();

  parent->SetActive(false);
  EXPECT_EQ(j.Joined(), "P.OnDisable C.OnDisable") << "an object already off hears nothing";
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  parent->SetActive(true);
  EXPECT_EQ(j.Joined(), "P.OnDisable C.OnDisable P.OnEnable C.OnEnable") << "no second Awake or Start";
  Step(1);
  EXPECT_EQ(j.Count("P.Start"), 0);

  off->SetActive(true);
  EXPECT_EQ(j.Of("O"), "Awake OnEnable") << "a component first woken by activation";
  Step(1);
  EXPECT_EQ(j.Of("O"), "Awake OnEnable Start");
  EXPECT_TRUE(offProbe->isActiveAndEnabled());
}

TEST_F(EngineLifecycleTest, InactiveObjectsGetNoFrameHooks) {
  GameObject* g = Make("G");
  AddProbe(g, j, "G");
  Step(1, kStep);
  g->SetActive(false);
  j.Clear();
  Step(5, kStep);
  EXPECT_EQ(j.Joined(), "");
}

// The frame keeps lists of the components that have each hook and drops the ones it finds
// switched off; whatever comes back takes its old place in the order of creation.
TEST_F(EngineLifecycleTest, ComponentsSwitchedOffAndOnAgainKeepTheirPlaceInTheOrder) {
  Probe* a = AddProbe(Make("A"), j, "A");
  Probe* b = AddProbe(Make("B"), j, "B");
  GameObject* c = Make("C");
  AddProbe(c, j, "C");
  Step(1, kStep);
  b->SetEnabled(false);
  c->SetActive(false);
  a->SetEnabled(false);
  Step(2, kStep);  // the frame meets all three switched off
  j.Clear();
  c->SetActive(true);
  b->SetEnabled(true);
  a->SetEnabled(true);
  j.Clear();
  Step(1, kStep);
  EXPECT_EQ(j.Joined(),
            "A.FixedUpdate B.FixedUpdate C.FixedUpdate A.Update B.Update C.Update A.LateUpdate B.LateUpdate C.LateUpdate");

  // Off and on again within one frame's hooks: nothing is lost either.
  j.Clear();
  a->on["Update"] = [&] {
    b->SetEnabled(false);
    b->SetEnabled(true);
  };
  Step(1, kStep);
  EXPECT_EQ(j.Count("B.Update"), 1);
  EXPECT_EQ(j.Count("B.LateUpdate"), 1);
}

// Types learn which hooks they lack from their first instance; later instances of the type, and
// other types, still get the hooks they have.
TEST_F(EngineLifecycleTest, HooksATypeLacksDoNotHideTheOnesItHas) {
  struct OnlyStart : Component {
    int* starts = nullptr;
    void Start() override { ++*starts; }
  };
  struct OnlyLate : Component {
    int* lates = nullptr;
    void LateUpdate() override { ++*lates; }
  };
  int starts = 0, lates = 0;
  const auto add = [&] {
    engine().BeginBatch();
    Make("S")->AddComponent<OnlyStart>()->starts = &starts;
    Make("L")->AddComponent<OnlyLate>()->lates = &lates;
    engine().EndBatch();
  };
  add();
  Step(2, kStep);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(lates, 2);
  add();  // the types are known by now
  Step(2, kStep);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(lates, 6);
}

TEST_F(EngineLifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* victim = Make("Victim");
  Probe* vp = AddProbe(victim, j, "V");
  Probe* killer = AddProbe(Make("Killer"), j, "K");
  Ref<Probe> ref = vp;
  bool usable = false;
  killer->on["Update"] = [&] {
    if (!ref) return;
    Destroy(victim);
    // Still whole for the rest of the frame.
    usable = ref && victim->GetComponent<Probe>() == vp && GameObject::Find("Victim") == victim;
  };
  Step(1, kStep);
  EXPECT_TRUE(usable);
  EXPECT_EQ(j.Of("V"), "Awake OnEnable Start FixedUpdate Update LateUpdate OnDisable OnDestroy");
  EXPECT_FALSE(ref);
  EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

TEST_F(EngineLifecycleTest, DestroyWithADelayCountsGameTime) {
  struct Row {
    float delay, scale;
    int frame;  // at dt 1/60: the frame at whose end the object goes
  } rows[] = {{1.0f, 1.0f, 60}, {0.5f, 1.0f, 30}, {1.0f, 0.5f, 120}, {0.0f, 1.0f, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "delay " << r.delay << " scale " << r.scale);
    Engine fresh;
    Time::SetTimeScale(r.scale);
    Ref<GameObject> g = GameObject::Create("Timed");
    Destroy(g.get(), r.delay);
    for (int i = 1; i < r.frame; ++i) fresh.Frame(kFrame);
    EXPECT_TRUE(g) << "still there one frame before";
    fresh.Frame(kFrame);
    EXPECT_FALSE(g);
  }
}

TEST_F(EngineLifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject* g = Make("G");
  Probe* p = AddProbe(g, j, "P", true);
  Ref<Probe> ref = p;
  Step(1);
  Destroy(p);
  EXPECT_EQ(g->GetComponent<Probe>(), p) << "until the end of the frame";
  Step(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(j.Of("P"), "Awake OnEnable Start OnDisable OnDestroy");
  EXPECT_EQ(GameObject::Find("G"), g);
}

TEST_F(EngineLifecycleTest, DestroyingAParentTakesItsChildren) {
  GameObject* parent = Make("Parent");
  Ref<GameObject> child = Make("Child", parent->transform());
  Ref<GameObject> grandChild = Make("GrandChild", child->transform());
  Ref<GameObject> sibling = Make("Sibling");
  Destroy(parent->transform());
  Step(1);
  EXPECT_FALSE(child);
  EXPECT_FALSE(grandChild);
  EXPECT_TRUE(sibling);
}

// Whatever a hook throws is logged with the hook's name; the frame goes on and other components
// still get every hook.
TEST_F(EngineLifecycleTest, ExceptionInAHookIsLoggedNotPropagated) {
  for (const char* hook :
       {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(hook);
    Engine fresh;
    j.Clear();
    GameObject* g = GameObject::Create("Thrower");
    fresh.BeginBatch();
    AddProbe(g, j, "T")->on[hook] = [] { throw std::runtime_error("boom"); };
    AddProbe(GameObject::Create("Bystander"), j, "B");
    fresh.EndBatch();
    EXPECT_NO_THROW({
      fresh.Frame(kStep);
      Destroy(g);
      Destroy(GameObject::Find("Bystander"));
      fresh.Frame(kStep);
    });
    EXPECT_EQ(j.Of("B"),
              "Awake OnEnable Start FixedUpdate Update LateUpdate FixedUpdate Update LateUpdate OnDisable OnDestroy");
    bool logged = false;
    for (const LogLine& l : fresh.log.Lines())
      logged |= l.level == LogLevel::Error && l.text.find(hook) != std::string::npos &&
                l.text.find("boom") != std::string::npos && l.text.find("Thrower") != std::string::npos;
    EXPECT_TRUE(logged);
  }
}

TEST_F(EngineLifecycleTest, ThrowingSomethingOtherThanAnExceptionIsLoggedToo) {
  AddProbe(Make("Odd"), j, "O")->on["Update"] = [] { throw 42; };
  EXPECT_NO_THROW(Step(2));
  EXPECT_TRUE(LoggedContaining("Update"));
  EXPECT_EQ(j.Count("O.LateUpdate"), 2);
}

}  // namespace
}  // namespace bf::test
