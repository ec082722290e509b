/*
 * Checks delayed and repeating calls on a component: when they fire, how time scale affects them
 * and what ends them. Caller records the frame of each Ping and counts its other calls, and the
 * tests step a fixed 1/60 s per frame so that delays turn into frame numbers. Timing checks allow
 * one frame either way, because summed float steps may cross a due time slightly early or late.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace bf::test {
namespace {

class Caller : public Component {
 public:
  std::vector<long long> pingFrames;
  int pongs = 0;
  void Ping() { pingFrames.push_back(Time::frameCount()); }
  void Pong() { ++pongs; }
  void CancelSelf() {
    ++pongs;
    // Cancels the repeating call from inside that very call, after counting it, so the engine must
    // cope with losing an entry it is running.
    CancelInvoke(&Caller::CancelSelf);
  }
};

class InvokeTest : public EngineFixture {
 protected:
  Caller* MakeCaller() { return Make("Caller")->AddComponent<Caller>(); }
};

TEST_F(InvokeTest, InvokeFiresOnceAfterItsDelayInScaledTime) {
  // The frame is delay / scale * 60: 2 s at half speed gives 2 / 0.5 * 60 = 240. A delay of 0
  // still waits for the next frame, hence 1.
  struct Row {
    float delay, scale;
    long long frame;  // at dt 1/60; 0: never within 2000 frames
  } rows[] = {{2.0f, 1.0f, 120}, {0.5f, 1.0f, 30}, {2.0f, 0.5f, 240}, {2.0f, 0.0f, 0}, {0.0f, 1.0f, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "delay " << r.delay << " scale " << r.scale);
    // Expected frames are absolute frame numbers, so each row runs in an engine of its own. The
    // time scale is set after that engine exists.
    Engine fresh;
    Time::SetTimeScale(r.scale);
    Caller* c = MakeCaller();
    c->Invoke(&Caller::Ping, r.delay);
    EXPECT_TRUE(c->IsInvoking(&Caller::Ping));
    for (int i = 0; i < 2000; ++i) fresh.Frame(kFrame);
    if (r.frame == 0) {
      EXPECT_TRUE(c->pingFrames.empty());
      EXPECT_TRUE(c->IsInvoking());
    } else {
      ASSERT_EQ(c->pingFrames.size(), 1u);
      EXPECT_NEAR(static_cast<double>(c->pingFrames[0]), static_cast<double>(r.frame), 1.0);
      EXPECT_FALSE(c->IsInvoking(&Caller::Ping));
    }
  }
}

TEST_F(InvokeTest, InvokeRepeatingFiresAtFirstThenEveryInterval) {
  Caller* c = MakeCaller();
  c->InvokeRepeating(&Caller::Ping, 1.0f, 2.0f);
  Step(600);  // 10 s: at 1, 3, 5, 7 and 9 s
  ASSERT_EQ(c->pingFrames.size(), 5u);
  // Due frames are 60, 180, 300, 420 and 540; the next would be 660, beyond the 600 stepped.
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(static_cast<double>(c->pingFrames[i]), 60.0 + 120.0 * i, 1.0);

  Time::SetTimeScale(0);
  Step(600);
  EXPECT_EQ(c->pingFrames.size(), 5u) << "time scale 0 stops repeating calls";
  Time::SetTimeScale(1);
  c->CancelInvoke(&Caller::Ping);
  Step(600);
  EXPECT_EQ(c->pingFrames.size(), 5u);
}

TEST_F(InvokeTest, CancelInvokeByMethodLeavesTheOthers) {
  Caller* c = MakeCaller();
  c->Invoke(&Caller::Ping, 1.0f);
  c->InvokeRepeating(&Caller::Pong, 0.5f, 0.5f);
  c->CancelInvoke(&Caller::Ping);
  EXPECT_FALSE(c->IsInvoking(&Caller::Ping));
  EXPECT_TRUE(c->IsInvoking(&Caller::Pong));
  // 120 frames are 2 s, which holds Pong at 0.5, 1, 1.5 and 2 s, while the cancelled Ping would
  // have been due at 1 s.
  Step(120);
  EXPECT_TRUE(c->pingFrames.empty());
  EXPECT_EQ(c->pongs, 4);
  c->CancelInvoke();
  EXPECT_FALSE(c->IsInvoking());
  Step(120);
  EXPECT_EQ(c->pongs, 4);
}

TEST_F(InvokeTest, ARepeatingCallMayCancelItself) {
  Caller* c = MakeCaller();
  c->InvokeRepeating(&Caller::CancelSelf, 0.1f, 0.1f);
  // Two seconds would hold about twenty calls at this interval, so a count of 1 shows the
  // cancellation took hold.
  Step(120);
  EXPECT_EQ(c->pongs, 1);
}

TEST_F(InvokeTest, CallsEndWithTheirComponent) {
  Caller* c = MakeCaller();
  // The handle is what may be asked afterwards; the raw pointer c must not be used once the object
  // is destroyed.
  Ref<Caller> ref = c;
  c->Invoke(&Caller::Ping, 1.0f);
  Destroy(c->gameObject());
  Step(120);
  EXPECT_FALSE(ref);  // and no call reached freed memory (the sanitizer run checks that)
}

}  // namespace
}  // namespace bf::test
