#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace bf::test {
namespace {

// The frame (1-based, counted by the input state) in which the left button went down and up.
struct ClickFrames {
  long long down = -1, up = -1;
};

ClickFrames RunUntilReleased(Engine& engine, InputState& in) {
  ClickFrames f;
  for (int i = 0; i < 10 && f.up < 0; ++i) {
    engine.Frame(1.0f / 60);
    if (in.mouseButtonDown(0)) f.down = in.frame();
    if (in.mouseButtonUp(0)) f.up = in.frame();
  }
  return f;
}

// Each click is a press now and a release the frame after, however many clicks came before:
// waiting steps must not pile up into ever later input.
TEST(InputScriptTest, EveryClickLandsNowAndReleasesNextFrame) {
  Engine engine;
  auto* in = engine.AddSubsystem(std::make_unique<InputState>());
  InputScript script(*in);
  for (int click = 0; click < 5; ++click) {
    SCOPED_TRACE(click);
    const long long before = in->frame();
    script.Click({10, 10});
    const ClickFrames f = RunUntilReleased(engine, *in);
    EXPECT_EQ(f.down, before + 1);
    EXPECT_EQ(f.up, before + 2);
    engine.Frame(1.0f / 60);
  }
}

TEST(InputScriptTest, StepsFedBeforeTheWaitIsOverKeepTheirOrder) {
  Engine engine;
  auto* in = engine.AddSubsystem(std::make_unique<InputState>());
  InputScript script(*in);
  script.HoldKey(KeyCode::A).NextFrame().NextFrame().NextFrame().ReleaseKey(KeyCode::A);
  engine.Frame(1.0f / 60);                  // A down
  script.HoldKey(KeyCode::B);               // fed while A's release still waits two frames: lands after it
  std::vector<std::pair<bool, bool>> seen;  // (A held, B held) per frame
  for (int i = 0; i < 4; ++i) {
    engine.Frame(1.0f / 60);
    seen.emplace_back(in->key(KeyCode::A), in->key(KeyCode::B));
  }
  EXPECT_EQ(seen,
            (std::vector<std::pair<bool, bool>>{{true, false}, {true, false}, {false, true}, {false, true}}));
}

}  // namespace
}  // namespace bf::test
