/*
 * Builds the screens that close a mission: completion, failure and the loading overlay, each on
 * its own canvas. One function creates every widget and stores pointers in two places: the manager
 * gets the canvases and the texts it holds itself, while the CompletionScreen component gets the
 * stars, figures and experience bar. Control comes back through the buttons, whose callbacks call
 * the manager. All three canvases are left inactive, so nothing here appears until something
 * activates them.
 */
#include "content/MissionScreens.h"

#include <memory>
#include <string>

#include "content/art/MenuIcons.h"
#include "content/ui/Kit.h"
#include "gameplay/CompletionScreen.h"
#include "gameplay/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/PadNavigationArea.h"
#include "platform/ui/Slider.h"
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
  // The navigation area sits on the canvas itself, so the completion and failure screens each have
  // their own; the loading canvas has no buttons and is made without one.
  GameObject* canvas = MakeCanvas(name, 20);
  canvas->AddComponent<PadNavigationArea>();
  return canvas;
}

}  // namespace

void BuildMissionEndScreens(GameManager* gm) {
  // The button callbacks outlive this function, so they capture this handle by value and test it
  // before each call; a press while the handle is empty does nothing.
  GM ref(gm);
  // Completion, beside the animal: the stars, what was earned and how the hunt went.
  GameObject* done = EndCanvas("CanvasGameCompleted");
  gm->CanvasGameCompleted = done;
  auto* screen = done->AddComponent<CompletionScreen>();
  screen->Sound = done->AddComponent<AudioSource>();
  // Without this the sound could start as soon as the object wakes, before there is a result to
  // show.
  screen->Sound->playOnAwake = false;
  Color panel = c::panel;
  panel.a = 1;  // the figures stay legible over snow and sky alike
  Transform* b = Box(done->transform(), "Panel", {0.72f, 0.5f}, {540, 560}, {0, -30}, panel)->transform();
  Label(b, "Title", "Mission Completed", kTop, {520, 60}, {0, -40}, 40, TextAnchor::MiddleCenter, c::accent, true);
  for (int i = 0; i < 3; ++i) {
    // Centres the row on the middle star: i = 0, 1, 2 gives x = -150, 0, 150. Star and caption
    // share the index, so entry i of both arrays belongs together.
    const float x = 150.0f * static_cast<float>(i - 1);
    screen->Stars[static_cast<size_t>(i)] =
        Label(b, "Star" + std::to_string(i), "\u2605", kTop, {110, 76}, {x, -104}, 64, TextAnchor::MiddleCenter, c::muted, true);
    screen->StarCaptions[static_cast<size_t>(i)] = Label(b, "StarCaption" + std::to_string(i), "", kTop, {160, 26},
                                                         {x, -152}, 17, TextAnchor::MiddleCenter, c::muted);
  }
  // A row: its caption right-aligned left of the centre line, its icon (if any) in the gap, the
  // figure left-aligned right of it.
  auto row = [&](const char* name, const char* caption, int n, Color value, std::shared_ptr<Sprite> icon) {
    // Rows are 42 apart: n = 0 lies at -196 and n = 4 at -364, which leaves room for the
    // experience bar at -414. A sixth row would run into the bar.
    const float y = -196.0f - 42.0f * static_cast<float>(n);
    Label(b, std::string(name) + "Label", caption, kTop, {220, 40}, {-136, y}, 24, TextAnchor::MiddleRight, c::muted);
    if (icon) Icon(b, std::string(name) + "Icon", std::move(icon), kTop, {30, 30}, {2, y - 5});
    return Label(b, name, "", kTop, {220, 42}, {140, y}, 30, TextAnchor::MiddleLeft, value, true);
  };
  Text* coins = row("Scorecounter", "Coins", 0, c::accent, art::Coin());
  coins->text = "0";
  // The coin figure is not handed to the manager or the screen; the counter component on the
  // text's own object is its only link.
  coins->gameObject()->AddComponent<Scorecounter>();
  // Diamonds belong to the manager, whereas the three figures after them belong to the completion
  // screen.
  gm->DiamondText = row("DiamondText", "Diamonds", 1, c::diamond, art::Diamond());
  gm->DiamondText->text = "0";
  screen->TimeText = row("TimeTaken", "Time", 2, c::text, nullptr);
  screen->HealthText = row("HealthLeft", "Health left", 3, c::text, nullptr);
  screen->ExperienceText = row("ExperienceGained", "Experience", 4, c::experience, nullptr);
  Slider* xp = Bar(b, "ExperienceBar", kTop, {440, 24}, {0, -414}, c::experience);
  xp->interactable = false;  // a display bar
  screen->ExperienceBar = xp;
  // Parented to the bar rather than the panel, so the caption moves with the bar and lies over it.
  screen->ExperienceCaption =
      Label(xp->transform(), "Caption", "", kCentre, {440, 24}, {0, 0}, 17, TextAnchor::MiddleCenter, c::text, true);
  MakeButton(b, "NextButton", "Next", kBottom, {200, 64}, {110, 44}, c::go, nullptr, [ref] {
    if (ref) ref->OnNext();
  });
  MakeButton(b, "HomeButton", "Home", kBottom, {200, 64}, {-110, 44}, c::neutral, nullptr, [ref] {
    if (ref) ref->OnHome();
  });
  // The level-up banner, over the animal in its victory pose.
  Image* banner = Box(done->transform(), "LevelUpBanner", kTopLeft, {460, 170}, {48, -110}, c::accent);  // clear of a banner advert
  // The banner is only decoration, so it must not catch taps meant for what lies beneath it.
  banner->raycastTarget = false;
  Transform* u = banner->transform();
  constexpr Color ink{0.12f, 0.09f, 0.04f, 1};
  Label(u, "Title", "Level up!", kTop, {440, 64}, {0, -36}, 52, TextAnchor::MiddleCenter, ink, true);
  screen->LevelUpLevel = Label(u, "Level", "", kTop, {440, 40}, {0, -90}, 30, TextAnchor::MiddleCenter, ink, true);
  screen->LevelUpStats = Label(u, "Stats", "", kTop, {440, 30}, {0, -136}, 18, TextAnchor::MiddleCenter, ink);
  screen->LevelUpBanner = banner->gameObject();
  // Hidden separately from its canvas: activating the completion canvas alone does not bring up
  // the banner, which needs its own activation.
  banner->gameObject()->SetActive(false);

  // Failure, over a red shade.
  GameObject* failed = EndCanvas("CanvasGameFailed");
  gm->CanvasGameFailed = failed;
  Transform* f = Dialog(failed->transform(), "Panel", {560, 360}, {0.25f, 0, 0, 0.4f})->transform();
  Label(f, "Title", "Mission Failed", kTop, {540, 70}, {0, -48}, 44, TextAnchor::MiddleCenter, kFailure, true);
  // Blank until a reason is written through the manager's pointer.
  gm->FailureReasonText = Label(f, "Reason", "", kTop, {540, 40}, {0, -106}, 26, TextAnchor::MiddleCenter);
  MakeButton(f, "RestartButton", "Restart", kCentre, {240, 60}, {-130, 10}, c::go, nullptr, [ref] {
    if (ref) ref->OnRestart();
  });
  MakeButton(f, "HomeButton", "Home", kCentre, {240, 60}, {130, 10}, c::neutral, nullptr, [ref] {
    if (ref) ref->OnHome();
  });
  // Skipping goes through RewardLevel, unlike Restart and Home, which have handlers of their own.
  MakeButton(f, "SkipButton", "Skip Level", kBottom, {300, 60}, {0, 60}, c::neutral, nullptr, [ref] {
    if (ref) ref->RewardLevel();
  });
  // Both canvases are hidden only once their contents and pointers are complete.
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
