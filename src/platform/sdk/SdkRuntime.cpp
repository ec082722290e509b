/*
 * Runs adverts on a clock that advances by real time once a frame. Work waits in two queues: After
 * holds internal steps until the clock reaches them, Post holds callbacks for the game. BeginFrame
 * moves the clock, runs the due steps, closes a finished advert if adverts close by themselves,
 * and delivers the callbacks last, so one posted by a step still arrives in the same frame. The
 * full-screen slot is shared by showing, closing and the test that holds input back from the game.
 */
#include "platform/sdk/SdkRuntime.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/MobileAds.h"

namespace bf {

SdkRuntime::SdkRuntime(Engine& engine, HouseNetworkSettings s) : settings(s), engine_(engine), fill_(s.seed) {}

// The input state may keep its modal-layer test longer than this runtime lives; the test then
// finds nothing behind the pointer and answers no.
SdkRuntime::~SdkRuntime() { *self_ = nullptr; }

SdkRuntime& SdkRuntime::Install(Engine& engine, const HouseNetworkSettings& s) {
  SdkRuntime* rt = engine.GetSubsystem<SdkRuntime>();
  if (rt) {
    rt->settings = s;
    rt->fill_.seed(s.seed);
  } else {
    rt = engine.AddSubsystem(std::make_unique<SdkRuntime>(engine, s));
  }
  rt->HoldInput();
  return *rt;
}

void SdkRuntime::HoldInput() {
  // A full-screen advert is modal: while it is up the game beneath it receives no input at all.
  InputState* in = engine_.GetSubsystem<InputState>();
  if (!in || in == heldInput_) return;
  heldInput_ = in;
  in->modalLayer = [self = std::weak_ptr<SdkRuntime*>(self_)] {
    const auto rt = self.lock();
    return rt && *rt && (*rt)->fullScreen_.has_value();
  };
}

SdkRuntime* SdkRuntime::Find() {
  Engine* e = Engine::current();
  return e ? e->GetSubsystem<SdkRuntime>() : nullptr;
}

SdkRuntime& SdkRuntime::Require() {
  if (SdkRuntime* r = Find()) return *r;
  throw SdkError("the advertising SDK is not installed");
}

void SdkRuntime::After(double seconds, std::function<void()> step) {
  steps_.push_back({clock_ + std::max(0.0, seconds), ++seq_, std::move(step)});
}

void SdkRuntime::Post(std::function<void()> event) { events_.push_back(std::move(event)); }

bool SdkRuntime::Fills(bool testUnit) {
  // Returns before drawing a number, so test units do not shift later fill decisions. Draws lie in
  // [0, 1): a rate of 1 fills each time, 0 not at all.
  if (testUnit) return true;
  return std::uniform_real_distribution<double>(0.0, 1.0)(fill_) < settings.fillRate;
}

int SdkRuntime::RequestCount(std::string_view kind) const {
  return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const Request& r) { return r.kind == kind; }));
}

void SdkRuntime::AddBanner(std::shared_ptr<BannerView> b) { banners_.push_back(std::move(b)); }

void SdkRuntime::RemoveBanner(const BannerView* b) {
  std::erase_if(banners_, [b](const std::shared_ptr<BannerView>& p) { return p.get() == b; });
}

int SdkRuntime::VisibleBannerCount() const {
  return static_cast<int>(std::count_if(banners_.begin(), banners_.end(), [](const auto& b) { return b->visible(); }));
}

bool SdkRuntime::InterstitialAllowed() const {
  if (settings.interstitialsAfterFirstMission && !missionOver_) return false;
  // With an interval of 60 and a start at 100, the next is allowed from 160 on; the 1e-9 forgives
  // rounding in the summed frame times.
  return !lastInterstitial_ || clock_ - *lastInterstitial_ + 1e-9 >= settings.interstitialIntervalSeconds;
}

std::shared_ptr<BannerView> SdkRuntime::BannerOnScreen(Vector2 screen) const {
  if (consentUp_) return nullptr;
  std::shared_ptr<BannerView> best;
  for (const auto& b : banners_) {
    if (!b || !b->visible() || (best && b->shownSeq() < best->shownSeq())) continue;
    // Skipped before it can become `best`, so an earlier banner that covers nothing takes the
    // place of a later one that does.
    if (BannerCoversAButton(BannerRect(b->size(), b->position(), screen), screen)) continue;
    best = b;
  }
  return best;
}

bool SdkRuntime::VideoBannerOnScreen(Vector2 screen) const {
  if (consentUp_ || !video.bannerVisible || BannerOnScreen(screen)) return false;
  return !BannerCoversAButton(VideoBannerRect(video.bannerPosition, screen), screen);
}

bool SdkRuntime::Paced(FullScreenAd::Kind kind, std::string_view unit) const {
  return kind == FullScreenAd::Kind::Interstitial ||
         (kind == FullScreenAd::Kind::Video && unit != settings.rewardedVideoPlacement);
}

bool SdkRuntime::ShowFullScreen(FullScreenAd ad) {
  if (fullScreen_) return false;
  const bool paced = Paced(ad.kind, ad.unit);
  // Refusals come before any state changes, so a refused advert does not restart the interval, and
  // its onClose is not called.
  if (paced && !InterstitialAllowed()) return false;
  if (paced) lastInterstitial_ = clock_;
  ad.shownAt = clock_;
  fullScreen_ = std::move(ad);
  return true;
}

bool SdkRuntime::FullScreenClosable() const {
  return fullScreen_ && clock_ - fullScreen_->shownAt >= fullScreen_->closableAfter;
}

bool SdkRuntime::CloseFullScreen() {
  if (!FullScreenClosable()) return false;
  CloseNow(clock_ - fullScreen_->shownAt >= fullScreen_->length);
  return true;
}

void SdkRuntime::CloseNow(bool watched) {
  // Needs an advert in the slot. The slot is emptied before the callback, so onClose can show the
  // next advert without having it wiped.
  FullScreenAd ad = std::move(*fullScreen_);
  fullScreen_.reset();
  if (ad.onClose) ad.onClose(watched);
}

void SdkRuntime::ClickFullScreen() {
  if (fullScreen_ && fullScreen_->onClick) fullScreen_->onClick();
}

void SdkRuntime::DismissFullScreen(const void* owner) {
  if (fullScreen_ && fullScreen_->owner == owner) fullScreen_.reset();
}

void SdkRuntime::ShowToast(std::string title, std::string text) {
  toast_ = Toast{std::move(title), std::move(text), clock_ + settings.toastSeconds};
}

void SdkRuntime::BeginFrame() {
  HoldInput();  // an input state installed after the runtime
  clock_ += engine_.time.unscaledDeltaTime;

  // Internal steps in the order they fall due; a step may schedule further ones.
  for (int guard = 0; guard < 10000; ++guard) {
    // A step that keeps rescheduling itself with no delay is cut off after 10000 rounds and goes
    // on next frame.
    auto it = std::min_element(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    if (it == steps_.end() || it->due > clock_ + 1e-9) break;
    auto run = std::move(it->run);
    // Taken out before it runs: a step that calls After may reallocate the vector and leave `it`
    // dangling.
    steps_.erase(it);
    run();
  }

  // Waits for the later of the two times: closable after 3 and 5 long, it closes at 5, so
  // reporting it as watched holds.
  if (fullScreen_ && autoClose &&
      clock_ - fullScreen_->shownAt + 1e-9 >= std::max(fullScreen_->closableAfter, fullScreen_->length))
    CloseNow(true);
  if (toast_ && clock_ >= toast_->until) toast_.reset();

  // Callbacks posted during delivery wait for the next frame.
  auto batch = std::move(events_);
  events_.clear();
  for (auto& e : batch) {
    try {
      e();
    } catch (const std::exception& ex) {
      Debug::LogError(std::string("An SDK callback failed: ") + ex.what());
    }
  }
}

}  // namespace bf
