/*
 * Checks how routines start, wait, nest, stop and die with their owner. Runner's member coroutines
 * append a mark at each point they reach, so a test can read from marks both how far a routine
 * came and in which order things ran. StartCoroutine runs the body to its first wait before
 * returning, and later parts run as frames are stepped. Tests that loop over cases make a new
 * Engine for each, so time and routines do not carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "support/EngineFixture.h"

namespace bf::test {
namespace {

// Routines as game code writes them: member coroutines that mark what they reached.
class Runner : public Component {
 public:
  std::vector<std::string> marks;
  // Must be set by the test from StartCoroutine's result before the next frame, because
  // StopsItself reads it after its first wait.
  Coroutine self;

  Routine Wait(float seconds) {
    marks.push_back("begin");
    co_await WaitForSeconds(seconds);
    marks.push_back("end");
  }
  Routine WaitReal(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    marks.push_back("end");
  }
  Routine Inner() {
    marks.push_back("inner begin");
    co_await WaitForSeconds(1);
    marks.push_back("inner end");
  }
  Routine Outer() {
    marks.push_back("outer begin");
    // Waits on the handle of a second routine, whose own first part has already run by the time
    // this wait begins.
    co_await StartCoroutine(Inner());
    marks.push_back("outer end");
  }
  Routine StopsItself() {
    marks.push_back("begin");
    // This wait is needed: the body runs up to here before StartCoroutine has returned, so self
    // has no value until the next frame.
    co_await NextFrame{};
    StopCoroutine(self);
    marks.push_back("after stop");  // runs on to the next wait, like the engine it models
    co_await NextFrame{};
    marks.push_back("never");
  }
  Routine Ticks() {
    for (;;) {
      marks.push_back("tick " + std::to_string(Time::frameCount()));
      // Waiting on nullptr resumes in the next frame. Without a wait the loop would never hand
      // control back.
      co_await nullptr;
    }
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame{};
    marks.push_back("end of frame");
  }
  Routine Until(const bool* flag) {
    // The lambda copies the pointer, not the flag, so the test can flip the flag later. The flag
    // must outlive the routine.
    co_await WaitUntil([flag] { return *flag; });
    marks.push_back("until");
  }
  Routine Throws() {
    // Waiting first moves the throw out of StartCoroutine and into a stepped frame, where the
    // engine has to deal with it.
    co_await nullptr;
    throw std::runtime_error("routine broke");
  }
  Routine BadPredicate() {
    // Here the exception comes from the predicate and not from the body, so the routine must end
    // without reaching the mark.
    co_await WaitUntil([]() -> bool { throw std::runtime_error("predicate broke"); });
    marks.push_back("after bad predicate");
  }
  bool markLate = false;
  void LateUpdate() override {
    if (markLate) marks.push_back("late");
  }
};

class RoutineTest : public EngineFixture {
 protected:
  Runner* MakeRunner() { return Make("Runner")->AddComponent<Runner>(); }
  static bool Has(const Runner* r, const std::string& mark) {
    return std::find(r->marks.begin(), r->marks.end(), mark) != r->marks.end();
  }
};

// A wait of 5 game seconds ends on the frame where 5 scaled seconds have passed; with dt 1/60 the
// sum of steps may land one frame either side of the exact boundary.
TEST_F(RoutineTest, WaitForSecondsCountsScaledTime) {
  // Frames are 5 / scale * 60, so a scale of 0.1 gives 3000. The loop limit of 4000 lies above the
  // longest finite row.
  struct Row {
    float scale;
    int frames;  // expected frames at dt 1/60; -1: never
  } rows[] = {{1.0f, 300}, {0.1f, 3000}, {2.0f, 150}, {0.5f, 600}, {0.0f, -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "time scale " << r.scale);
    Engine fresh;
    Time::SetTimeScale(r.scale);
    Runner* run = MakeRunner();
    run->StartCoroutine(run->Wait(5));
    EXPECT_EQ(run->marks, std::vector<std::string>{"begin"}) << "a routine runs to its first wait at once";
    // -1 means that the end was not seen, which is also how the row for scale 0 states its
    // expectation.
    int frames = -1;
    for (int i = 1; i <= 4000 && frames < 0; ++i) {
      fresh.Frame(kFrame);
      if (Has(run, "end")) frames = i;
    }
    if (r.frames < 0) {
      EXPECT_EQ(frames, -1);
      // At scale 0 the wait is still held and not dropped.
      EXPECT_EQ(run->runningRoutines(), 1u);
    } else {
      EXPECT_NEAR(frames, r.frames, 1);
    }
  }
}

TEST_F(RoutineTest, WaitForSecondsRealtimeIgnoresTheTimeScale) {
  for (float scale : {1.0f, 0.1f, 0.0f, 3.0f}) {
    SCOPED_TRACE(scale);
    Engine fresh;
    Time::SetTimeScale(scale);
    Runner* run = MakeRunner();
    run->StartCoroutine(run->WaitReal(2));
    int frames = 0;
    // Two real seconds are 120 frames at any scale. The cap keeps a wait that never ends from
    // hanging the test.
    while (!Has(run, "end") && frames < 1000) {
      fresh.Frame(kFrame);
      ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);
  }
}

TEST_F(RoutineTest, OuterRoutineResumesOnceTheNestedOneHasFinished) {
  Runner* run = MakeRunner();
  run->StartCoroutine(run->Outer());
  EXPECT_EQ(run->marks, (std::vector<std::string>{"outer begin", "inner begin"}));
  // StepUntil stops at the frame that brings "inner end", so finding "outer end" right after it
  // shows that no extra frame passed between them.
  const int frames = StepUntil([&] { return Has(run, "inner end"); }, 200);
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_TRUE(Has(run, "outer end")) << "the outer routine resumes in the frame the inner one ends";
  EXPECT_EQ(run->marks, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(RoutineTest, StopCoroutineInsideTheRoutineEndsItAtItsNextWait) {
  Runner* run = MakeRunner();
  run->self = run->StartCoroutine(run->StopsItself());
  Step(5);
  EXPECT_TRUE(Has(run, "after stop"));
  EXPECT_FALSE(Has(run, "never"));
  EXPECT_EQ(run->runningRoutines(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndStopAllFromOutside) {
  Runner* run = MakeRunner();
  Coroutine a = run->StartCoroutine(run->Wait(1));
  run->StartCoroutine(run->Wait(1));
  run->StopCoroutine(a);
  // Stopping by handle ends that one routine and leaves its twin, started from the same member,
  // running.
  EXPECT_EQ(run->runningRoutines(), 1u);
  run->StopAllCoroutines();
  Step(120);
  EXPECT_FALSE(Has(run, "end"));
  EXPECT_NO_THROW(run->StopCoroutine(a)) << "stopping twice is harmless";
  EXPECT_NO_THROW(run->StopCoroutine(nullptr));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAfterUpdateAndEndOfFrameAfterLateUpdate) {
  Runner* run = MakeRunner();
  run->markLate = true;
  // Uses up the first frame, whose "late" mark is cleared below, so the expected list starts at a
  // known point.
  Step(1);
  run->marks.clear();
  run->StartCoroutine(run->Ticks());
  run->StartCoroutine(run->EndOfFrame());
  Step(2);
  // "tick 1" comes from StartCoroutine itself, as the frame count is still 1. Frame 2 then gives
  // its tick, the LateUpdate mark and the end-of-frame mark. Frame 3 lacks the last because that
  // routine waits just once.
  EXPECT_EQ(run->marks, (std::vector<std::string>{"tick 1", "tick 2", "late", "end of frame", "tick 3", "late"}));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameThePredicateHolds) {
  Runner* run = MakeRunner();
  bool flag = false;
  run->StartCoroutine(run->Until(&flag));
  // The predicate is false for ten frames, which shows the routine does not simply resume on the
  // next one.
  Step(10);
  EXPECT_FALSE(Has(run, "until"));
  flag = true;
  Step(1);
  EXPECT_TRUE(Has(run, "until"));
}

TEST_F(RoutineTest, ThrowingRoutinesAreLoggedAndEnd) {
  Runner* run = MakeRunner();
  run->StartCoroutine(run->Throws());
  run->StartCoroutine(run->BadPredicate());
  EXPECT_NO_THROW(Step(3));
  EXPECT_TRUE(LoggedContaining("routine broke"));
  EXPECT_TRUE(LoggedContaining("predicate broke"));
  EXPECT_FALSE(Has(run, "after bad predicate"));
  EXPECT_EQ(run->runningRoutines(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
  struct Case {
    const char* how;
    void (*end)(GameObject*);
  } cases[] = {{"deactivated", [](GameObject* g) { g->SetActive(false); }},
               {"destroyed", [](GameObject* g) { Destroy(g); }},
               {"component destroyed", [](GameObject* g) { Destroy(g->GetComponent<Runner>()); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Engine fresh;
    Runner* run = MakeRunner();
    Ref<Runner> ref = run;
    run->StartCoroutine(run->Wait(1));
    fresh.Frame(kFrame);
    c.end(run->gameObject());
    for (int i = 0; i < 120; ++i) fresh.Frame(kFrame);
    // run may be used only while ref holds, which is the deactivated case. In the other two the
    // component is gone and the raw pointer dangles.
    if (ref) {
      EXPECT_FALSE(Has(run, "end"));
      EXPECT_EQ(run->runningRoutines(), 0u);
      run->gameObject()->SetActive(true);
      for (int i = 0; i < 120; ++i) fresh.Frame(kFrame);
      EXPECT_FALSE(Has(run, "end")) << "reactivation does not bring a stopped routine back";
    }
  }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndDoesNothing) {
  Runner* run = MakeRunner();
  run->gameObject()->SetActive(false);
  // Creating the Routine runs none of its body. The missing "begin" mark shows that the refused
  // start did not run it either.
  EXPECT_EQ(run->StartCoroutine(run->Wait(0)), nullptr);
  EXPECT_TRUE(run->marks.empty());
  EXPECT_TRUE(Logged("Coroutine couldn't be started because the game object 'Runner' is inactive!"));
}

}  // namespace
}  // namespace bf::test
