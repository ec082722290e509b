// A new player's first hunt with the game's own content, by keyboard alone: from a fresh
// installation (its intro fly-over included) the player reads only what the display shows of the
// prey (the arrow round the animal while it is off screen, the compass mark while it is in view,
// the distance) and re-aims at every look: lifts the keys for a frame and presses the way the guide
// shows (the movement keys, Shift to run, F to bite). Players looking two to five times a second
// all win the first level within a minute.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "camera/Compass.h"
#include "content/Game.h"
#include "core/GlobalValues.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRunFixture.h"
#include "gameplay/PreyMarker.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

class FirstHuntTest : public GameRunFixture<::testing::TestWithParam<float>> {
 protected:
  // Holds exactly the keys of `want` among the ones the player uses.
  void Hold(InputState& in, const std::set<KeyCode>& want) {
    for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::LeftShift, KeyCode::F}) {
      const bool on = want.count(k) > 0, was = held.count(k) > 0;
      if (on && !was) in.KeyDown(k);
      if (!on && was) in.KeyUp(k);
    }
    held = want;
  }
  // Where the display says the prey is, in degrees right of the view, or NAN when it shows none.
  static float ShownBearing(const PreyMarker& guide, const Compass& compass) {
    if (guide.arrow && guide.arrow->gameObject()->activeInHierarchy() && guide.arrowImage) {
      for (size_t k = 0; k < guide.arrowSprites.size(); ++k)
        if (guide.arrowSprites[k] == guide.arrowImage->sprite)
          return static_cast<float>(k) * 360.0f / static_cast<float>(guide.arrowSprites.size());
    }
    if (compass.ObjectiveMark && compass.ObjectiveMark->gameObject()->activeInHierarchy())
      return compass.ObjectiveMark->anchoredPosition.x / (compass.windowWidth / 2) *
             (compass.degreesShown / 2);
    return NAN;
  }
  static float ShownDistance(const PreyMarker& guide) {
    const Text* t = guide.preyOnScreen() ? guide.markerDistance.get() : guide.arrowDistance.get();
    return t ? std::strtof(t->text.c_str(), nullptr) : NAN;
  }

  void Hunt(float reaction);

  std::set<KeyCode> held;
};

// One new player's first mission, who looks at the display every `reaction` seconds.
void FirstHuntTest::Hunt(float reaction) {
  engine.LoadSceneNow(0);
  ASSERT_TRUE(StepUntil([] { return SceneManager::activeBuildIndex() == 1; }, 12));
  ASSERT_EQ(GlobalValues::CurrentLevel, 0);
  SceneManager::LoadSceneAsync(2);
  ASSERT_TRUE(
      StepUntil([] { return GameManager::Instance && GameManager::Instance->SpawnedCharacterModel; }, 2));
  GameManager& gm = *GameManager::Instance;
  GameObject::Find("MissionObjectivePanel")
      ->transform()
      ->Find("Panel/ContinueButton")
      ->gameObject()
      ->GetComponent<Button>()
      ->onClick.Invoke();
  auto* guide = FindObjectOfType<PreyMarker>();
  auto* compass = FindObjectOfType<Compass>();
  ASSERT_TRUE(guide && compass);
  InputState& in = *engine.GetSubsystem<InputState>();

  float clock = 0, nextLook = 0;
  const bool won = StepUntil(
      [&] {
        clock += kFrame;
        if (gm.mission.outcome != Mission::Outcome::Playing) return true;
        if (clock < nextLook) return false;
        nextLook += reaction;
        const float bearing = ShownBearing(*guide, *compass), distance = ShownDistance(*guide);
        if (!std::isfinite(bearing)) {
          Hold(in, {});
          return false;
        }
        // The eight ways the keys move the animal, relative to the view: the nearest to the bearing.
        static const std::set<KeyCode> ways[8] = {
            {KeyCode::W}, {KeyCode::W, KeyCode::D}, {KeyCode::D}, {KeyCode::S, KeyCode::D},
            {KeyCode::S}, {KeyCode::S, KeyCode::A}, {KeyCode::A}, {KeyCode::W, KeyCode::A}};
        float b = std::fmod(bearing, 360.0f);
        if (b < 0) b += 360;
        std::set<KeyCode> keys = ways[static_cast<int>(std::lround(b / 45.0f)) % 8];
        if (!(distance <= 4)) keys.insert(KeyCode::LeftShift);
        if (distance <= 3 && held.count(KeyCode::F) == 0) keys.insert(KeyCode::F);  // a bite per look
        // The fingers lift for a frame before the keys go down again: a move held on keeps the way
        // it began in, whatever the camera has done since, so the player re-aims at every look.
        Hold(in, {});
        engine.Frame(kFrame);
        clock += kFrame;
        Hold(in, keys);
        return false;
      },
      90);
  Hold(in, {});
  std::printf("first hunt by keyboard, a look every %.2f s: %s after %.1f s of hunting\n", reaction,
              won && gm.mission.outcome == Mission::Outcome::Won ? "won" : "not won", gm.mission.timeTaken);
  ASSERT_TRUE(won);
  EXPECT_EQ(gm.mission.outcome, Mission::Outcome::Won);
  EXPECT_LT(gm.mission.timeTaken, 60);
}

TEST_P(FirstHuntTest, AKeyboardPlayerFollowingTheGuideWinsTheFirstLevelWithinAMinute) {
  Hunt(GetParam());
}

// Players who look at the display five, three and two times a second.
INSTANTIATE_TEST_SUITE_P(Looks, FirstHuntTest, ::testing::Values(0.2f, 0.35f, 0.5f));

}  // namespace
}  // namespace bf::test
