// The local stand-in behind the advertising, analytics and Android SDK faces: a house-ad network on
// its own clock (real seconds, advanced once per frame), what is on screen, and the event queue
// through which SDK callbacks reach the game between frames, never inside the call that caused them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/sdk/OrlinAds.h"

namespace bf {

class BannerView;
class InputState;

// An SDK call that cannot be served at all (no runtime installed, a destroyed handle, a bad argument).
struct SdkError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct HouseNetworkSettings {
  double fillRate = 1.0;        // share of load requests that fill, 0..1; test units always fill
  double latencySeconds = 1.0;  // from a load request to its answer
  double interstitialCloseAfter = 5.0;  // the close button appears
  double rewardedLength = 15.0;         // watched to the end after this long
  double appOpenCloseAfter = 3.0;
  double videoLength = 5.0;     // second network's video placements
  double videoSkipAfter = 3.0;
  double toastSeconds = 3.0;
  uint32_t seed = 1;            // the fill decisions' own random source, apart from the game's
  // Pacing, as a publisher sets it in a network's dashboard: interstitials (and the second
  // network's interstitial-style videos) neither fill nor show within this many seconds of the
  // last one's start, nor before the session's first mission is over when the switch is on.
  // Unpaced unless set; the release sets it (data/release.json "adPacing").
  double interstitialIntervalSeconds = 0.0;
  bool interstitialsAfterFirstMission = false;
  // The second network's placement whose videos pay a reward; its other placements are
  // interstitial-style and paced.
  std::string rewardedVideoPlacement = "rewardedVideo";
};

// What one full-screen advert on screen is, and what closing it does.
struct FullScreenAd {
  enum class Kind { Interstitial, Rewarded, AppOpen, Video };
  Kind kind = Kind::Interstitial;
  const void* owner = nullptr;  // the SDK object that showed it
  std::string unit;
  bool test = false;
  double shownAt = 0;
  double closableAfter = 0;  // the close (or skip) button shows from then on
  double length = 0;         // watched to the end from then on
  std::function<void(bool watchedToEnd)> onClose;
  std::function<void()> onClick;
};

struct Toast {
  std::string title;
  std::string text;
  double until = 0;
};

class SdkRuntime : public Subsystem {
 public:
  explicit SdkRuntime(Engine& engine, HouseNetworkSettings settings = {});
  ~SdkRuntime() override;

  // Adds the runtime to `engine` (replacing the settings if it is already there).
  static SdkRuntime& Install(Engine& engine, const HouseNetworkSettings& settings = {});
  // The current engine's runtime, or null.
  static SdkRuntime* Find();
  // The same; throws SdkError when none is installed.
  static SdkRuntime& Require();

  HouseNetworkSettings settings;
  // Adverts close by themselves once their minimum time is over (no player to press close).
  bool autoClose = true;
  // Where analytics events go, one JSON line each; empty drops them.
  std::filesystem::path analyticsPath;
  // The renderer's overlay provider drawing the adverts (0: not attached yet).
  int overlayProvider = 0;

  double clock() const { return clock_; }

  // --- for the SDK faces ---
  // Runs an SDK-internal step `seconds` from now on the runtime's clock.
  void After(double seconds, std::function<void()> step);
  // Queues a game-facing callback for delivery at the start of the next frame.
  void Post(std::function<void()> event);
  // One fill decision for a load of `unit`.
  bool Fills(bool testUnit);
  uint64_t NextId() { return ++lastId_; }
  // Every load request that reached a network, for diagnostics and tests.
  struct Request {
    std::string kind;  // "banner", "interstitial", "rewarded", "appOpen", "video", "videoBanner"
    std::string unit;
  };
  std::vector<Request> requests;
  int RequestCount(std::string_view kind) const;

  void AddBanner(std::shared_ptr<BannerView> b);
  void RemoveBanner(const BannerView* b);
  const std::vector<std::shared_ptr<BannerView>>& banners() const { return banners_; }
  int VisibleBannerCount() const;

  // The banner on screen: at most one at a time, none while the consent question is up. Of the
  // visible banners the one shown last is on screen, unless it would cover a button of the game;
  // the second network's banner only when no other is on screen. Screen size in pixels.
  std::shared_ptr<BannerView> BannerOnScreen(Vector2 screen) const;
  bool VideoBannerOnScreen(Vector2 screen) const;
  uint64_t NextBannerShow() { return ++bannerShows_; }

  // The consent question of the game is up: no banner is on screen meanwhile.
  void SetConsentQuestionUp(bool up) { consentUp_ = up; }
  bool consentQuestionUp() const { return consentUp_; }
  // The game reports the end of a mission (won or lost); interstitials may come from then on.
  void MissionOver() { missionOver_ = true; }
  // Whether an interstitial may fill or start now under the pacing settings.
  bool InterstitialAllowed() const;
  // Whether a full-screen advert of this kind and unit is paced as an interstitial.
  bool Paced(FullScreenAd::Kind kind, std::string_view unit) const;

  // The full-screen slot: one advert at a time. An interstitial or second-network video that the
  // pacing does not allow now is refused as well.
  bool ShowFullScreen(FullScreenAd ad);
  const std::optional<FullScreenAd>& fullScreen() const { return fullScreen_; }
  bool FullScreenClosable() const;
  // The close (skip) button: false when nothing is showing or the button is not up yet.
  bool CloseFullScreen();
  void ClickFullScreen();
  // Takes `owner`'s advert off the screen without a close (its object was destroyed).
  void DismissFullScreen(const void* owner);

  void ShowToast(std::string title, std::string text);
  const std::optional<Toast>& toast() const { return toast_; }

  // Second network state.
  struct VideoNetwork {
    enum class State { Uninitialised, Initialising, Initialised, Failed } state = State::Uninitialised;
    std::string gameId;
    bool testMode = false;
    std::vector<std::function<void(bool ok)>> initWaiters;  // told when the running initialisation ends
    std::set<std::string> loaded;    // placements ready to show
    std::set<std::string> loading;
    OrlinBannerPosition bannerPosition = OrlinBannerPosition::BOTTOM_CENTER;
    std::string bannerPlacement;
    bool bannerLoaded = false;
    bool bannerVisible = false;
  } video;

  // Texts handed to the share chooser, oldest first.
  std::vector<std::string> sharedTexts;

  void BeginFrame() override;

 private:
  struct Step {
    double due;
    uint64_t seq;
    std::function<void()> run;
  };
  void CloseNow(bool watched);
  void HoldInput();

  Engine& engine_;
  double clock_ = 0;
  uint64_t seq_ = 0;
  uint64_t lastId_ = 0;
  std::vector<Step> steps_;
  std::vector<std::function<void()>> events_;
  std::vector<std::shared_ptr<BannerView>> banners_;
  std::optional<FullScreenAd> fullScreen_;
  std::optional<Toast> toast_;
  std::mt19937 fill_;
  // The input state's modal-layer test reaches this runtime through it; emptied when it goes.
  std::shared_ptr<SdkRuntime*> self_ = std::make_shared<SdkRuntime*>(this);
  InputState* heldInput_ = nullptr;
  uint64_t bannerShows_ = 0;
  bool consentUp_ = false;
  bool missionOver_ = false;
  std::optional<double> lastInterstitial_;  // when the last interstitial started
};

}  // namespace bf
