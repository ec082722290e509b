// The attack button's cool-down: greyed out and empty on a press, filling over MaxTime seconds of
// game time, pressable again afterwards.
#include "core/AttackTimer.h"
#include "support/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

class AttackTimerTest : public EngineFixture {};

TEST_F(AttackTimerTest, APressGreysTheButtonOutUntilFiveSecondsOfGameTimeHavePassed) {
  GameObject* g = Make("AttackButton");
  auto* button = g->AddComponent<Button>();
  auto* image = g->AddComponent<Image>();
  auto* timer = g->AddComponent<AttackTimer>();
  Step();
  timer->AttackCounter();
  EXPECT_FALSE(button->interactable);
  EXPECT_FLOAT_EQ(image->fillAmount, 0);
  Step(150, 0.02f);  // 3 s
  EXPECT_FALSE(button->interactable);
  EXPECT_NEAR(image->fillAmount, 0.6f, 0.01f);
  Time::SetTimeScale(0.1f);
  Step(500, 0.02f);  // 10 s of real time, 1 s of game time
  EXPECT_FALSE(button->interactable);
  EXPECT_NEAR(image->fillAmount, 0.8f, 0.01f);
  Time::SetTimeScale(1);
  Step(60, 0.02f);
  EXPECT_TRUE(button->interactable);
  EXPECT_FALSE(timer->abc);
}

}  // namespace
}  // namespace bf::test
