#include "content/MissionScreens.h"

#include "content/ui/Kit.h"
#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/PadNavigationArea.h"
#include "platform/ui/Text.h"
#include "shell/Scorecounter.h"

namespace bf {
namespace {

using namespace kit;
namespace c = kit::colors;
using GM = Ref<GameManager>;

constexpr Color kFailure{1, 0.35f, 0.3f, 1};

// A screen of the mission's end on its own canvas, shown by the mission.
GameObject* EndCanvas(const char* name) {
  GameObject* canvas = MakeCanvas(name, 20);
  canvas->AddComponent<PadNavigationArea>();
  return canvas;
}

}  // namespace

void BuildMissionEndScreens(GameManager* gm) {
  GM ref(gm);
  // Completion, beside the animal.
  GameObject* done = EndCanvas("CanvasGameCompleted");
  gm->CanvasGameCompleted = done;
  Transform* b = Box(done->transform(), "Panel", {0.72f, 0.5f}, {520, 380}, {0, -20}, c::panel)->transform();
  Label(b, "Title", "Mission Completed", kTop, {500, 70}, {0, -48}, 42, TextAnchor::MiddleCenter, c::accent, true);
  Label(b, "CoinsLabel", "Coins", kCentre, {200, 40}, {-120, 50}, 26, TextAnchor::MiddleRight);
  Text* coins = Label(b, "Scorecounter", "0", kCentre, {220, 50}, {100, 50}, 40, TextAnchor::MiddleLeft, c::accent, true);
  coins->gameObject()->AddComponent<Scorecounter>();
  Label(b, "DiamondsLabel", "Diamonds", kCentre, {200, 40}, {-120, -5}, 26, TextAnchor::MiddleRight);
  gm->DiamondText = Label(b, "DiamondText", "0", kCentre, {220, 50}, {100, -5}, 40, TextAnchor::MiddleLeft, c::diamond, true);
  MakeButton(b, "NextButton", "Next", kBottom, {200, 64}, {110, 60}, c::go, nullptr, [ref] {
    if (ref) ref->OnNext();
  });
  MakeButton(b, "HomeButton", "Home", kBottom, {200, 64}, {-110, 60}, c::neutral, nullptr, [ref] {
    if (ref) ref->OnHome();
  });

  // Failure, over a red shade.
  GameObject* failed = EndCanvas("CanvasGameFailed");
  gm->CanvasGameFailed = failed;
  Transform* f = Dialog(failed->transform(), "Panel", {560, 360}, {0.25f, 0, 0, 0.4f})->transform();
  Label(f, "Title", "Mission Failed", kTop, {540, 70}, {0, -48}, 44, TextAnchor::MiddleCenter, kFailure, true);
  gm->FailureReasonText = Label(f, "Reason", "", kTop, {540, 40}, {0, -106}, 26, TextAnchor::MiddleCenter);
  MakeButton(f, "RestartButton", "Restart", kCentre, {240, 60}, {-130, 10}, c::go, nullptr, [ref] {
    if (ref) ref->OnRestart();
  });
  MakeButton(f, "HomeButton", "Home", kCentre, {240, 60}, {130, 10}, c::neutral, nullptr, [ref] {
    if (ref) ref->OnHome();
  });
  MakeButton(f, "SkipButton", "Skip Level", kBottom, {300, 60}, {0, 60}, c::neutral, nullptr, [ref] {
    if (ref) ref->RewardLevel();
  });
  done->SetActive(false);
  failed->SetActive(false);

  // Loading overlay.
  GameObject* loading = MakeCanvas("LaodingGame", 30);
  gm->LaodingGame = loading;
  ScreenBackdrop(loading->transform(), c::screen);
  Label(loading->transform(), "Text", "Loading...", kCentre, {600, 80}, {0, 0}, 48, TextAnchor::MiddleCenter, c::accent,
        true);
  loading->SetActive(false);
}


}  // namespace bf
