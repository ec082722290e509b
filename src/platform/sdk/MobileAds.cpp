/*
 * Carries loads and shows from the game to SdkRuntime and brings the outcomes back. A load records
 * a request, schedules its answer on the runtime's clock and settles the fill when that answer
 * runs. A full-screen show hands a card to the runtime's single slot, and the card's onClose marks
 * the advert Used. Game-facing callbacks are posted, not called on the spot, so the advert events
 * test again for a destroyed advert on delivery. Full-screen adverts must be Loaded before each
 * show.
 */
#include "platform/sdk/MobileAds.h"

#include <fmt/format.h>

#include "platform/sdk/SdkRuntime.h"

namespace bf {

namespace {

// An empty unit is reported first, whatever `filled` says. With a unit and a fill, the result is a
// default error that means nothing, so callers must look at their own filled flag.
LoadAdError LoadFailure(const std::string& unit, bool filled) {
  LoadAdError e;
  if (unit.empty()) {
    e.code = AdError::InvalidRequest;
    e.message = "Invalid request: the ad unit id is empty.";
  } else if (!filled) {
    e.code = AdError::NoFill;
    e.message = "No fill.";
  }
  return e;
}

AdError ShowFailure(int code) {
  AdError e;
  e.code = code;
  e.message = code == AdError::AlreadyShowing ? "Another ad is already showing." : "The ad is not ready to be shown.";
  return e;
}

}  // namespace

bool TestAdUnits::IsTestUnit(const std::string& unit) {
  return unit == AppOpen || unit == Banner || unit == Interstitial || unit == Rewarded;
}

const AdSize AdSize::Banner{320, 50, AdSize::Type::Standard};
const AdSize AdSize::MediumRectangle{300, 250, AdSize::Type::Standard};

// The height stays 0 until layout, so code reading an AdSize must look at the type before using
// the height.
AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
  return AdSize{width, 0, Type::AnchoredAdaptive};
}

std::string AdError::ToString() const { return fmt::format("Code: {}, Message: {}, Domain: {}", code, message, domain); }

std::string ResponseInfo::ToString() const { return fmt::format("Response ID: {}, Adapter: {}", responseId, adapter); }

// --- BannerView ---

BannerView::BannerView(std::string unit, AdSize size, AdPosition position)
    : unit_(std::move(unit)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
  SdkRuntime& rt = SdkRuntime::Require();
  // The banner must be owned by a shared_ptr: LoadAd relies on weak_from_this, which would be
  // empty otherwise, and the answer would be dropped.
  auto b = std::make_shared<BannerView>(std::move(adUnitId), size, position);
  rt.AddBanner(b);
  return b;
}

void BannerView::CheckAlive() const {
  if (destroyed_) throw SdkError("the banner view has been destroyed");
}

void BannerView::LoadAd(const AdRequest& /*request*/) {
  CheckAlive();
  SdkRuntime& rt = SdkRuntime::Require();
  rt.requests.push_back({"banner", unit_});
  // Two quick calls get ids 1 and 2; when the first answer arrives load_ is already 2, so it is
  // ignored and the second decides.
  const uint64_t id = ++load_;
  const bool test = TestAdUnits::IsTestUnit(unit_);
  // The weak pointer lets a banner go while its answer is still pending.
  rt.After(rt.settings.latencySeconds, [self = weak_from_this(), id, test, &rt] {
    auto b = self.lock();
    if (!b || b->destroyed_ || b->load_ != id || b->unit_.empty()) return;
    // A failed reload keeps the creative that is already there.
    if (rt.Fills(test)) {
      // Tested before loaded_ is set, so a reload of a loaded banner keeps its place in the show
      // order. A hidden banner gets its number from Show instead.
      if (!b->loaded_ && !b->hidden_) b->shownSeq_ = rt.NextBannerShow();  // it comes up with its creative
      b->loaded_ = true;
    }
  });
}

void BannerView::Show() {
  CheckAlive();
  hidden_ = false;
  // Showing a banner that is already up still takes a new number, which makes it the one shown
  // last.
  if (SdkRuntime* rt = SdkRuntime::Find()) shownSeq_ = rt->NextBannerShow();
}

void BannerView::Hide() {
  CheckAlive();
  hidden_ = true;
}

void BannerView::SetPosition(AdPosition position) {
  CheckAlive();
  position_ = position;
}

void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Comes last because the runtime's list may hold the final reference; no member is touched
  // afterwards.
  if (SdkRuntime* rt = SdkRuntime::Find()) rt->RemoveBanner(this);
}

// --- full-screen adverts ---

void FullScreenAdBase::CheckAlive() const {
  if (state_ == State::Destroyed) throw SdkError("the ad has been destroyed");
}

void FullScreenAdBase::Destroy() {
  if (state_ == State::Destroyed) return;
  // Set before the dismissal, so events already queued for this advert are dropped when they are
  // delivered.
  state_ = State::Destroyed;
  if (SdkRuntime* rt = SdkRuntime::Find()) rt->DismissFullScreen(this);
}

void FullScreenAdBase::StartLoad(const char* kind, std::function<void(bool, const LoadAdError&)> answer) {
  CheckAlive();
  SdkRuntime& rt = SdkRuntime::Require();
  // During a show the call is dropped with no answer. A Loaded advert may load again, but it gives
  // up its current fill: a no-fill then leaves it Idle.
  if (state_ == State::Loading || state_ == State::Showing) return;  // the running load answers
  state_ = State::Loading;
  rt.requests.push_back({kind, unit_});
  const uint64_t id = ++load_;
  const bool test = TestAdUnits::IsTestUnit(unit_);
  // `kind` is held as a bare pointer until the answer, so pass a string literal.
  rt.After(rt.settings.latencySeconds, [self = weak_from_this(), id, test, kind, &rt, answer = std::move(answer)] {
    auto ad = self.lock();
    if (!ad || ad->state_ != State::Loading || ad->load_ != id) return;
    // Interstitials are paced: no fill while the pacing does not allow one.
    const bool paced = std::string_view(kind) == "interstitial" && !rt.InterstitialAllowed();
    // Pacing is judged when the answer is due, not at the request. An empty unit or a paced
    // interstitial stops here without using up a fill decision.
    const bool filled = !ad->unit_.empty() && !paced && rt.Fills(test);
    ad->state_ = filled ? State::Loaded : State::Idle;
    answer(filled, LoadFailure(ad->unit_, filled));
  });
}

// Ad must be the object's real class, since the cast below is unchecked.
template <typename Ad>
void FullScreenAdBase::LoadRaisingEvents(const char* kind) {
  // Capturing bare `this` works because StartLoad's step holds a shared_ptr to the advert while it
  // calls the answer.
  StartLoad(kind, [this](bool filled, const LoadAdError& error) {
    auto self = std::static_pointer_cast<Ad>(shared_from_this());
    SdkRuntime::Require().Post([self, filled, error] {
      if (self->destroyed()) return;
      if (filled)
        self->OnAdLoaded.Invoke();
      else
        self->OnAdFailedToLoad.Invoke(error);
    });
  });
}

// --- InterstitialAd ---

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
  SdkRuntime::Require();
  return std::make_shared<InterstitialAd>(std::move(adUnitId));
}

void InterstitialAd::LoadAd(const AdRequest& /*request*/) { LoadRaisingEvents<InterstitialAd>("interstitial"); }

void InterstitialAd::Show() {
  CheckAlive();
  SdkRuntime& rt = SdkRuntime::Require();
  // Unlike the other two kinds, an interstitial that is not loaded or is refused raises no event.
  if (state_ != State::Loaded) return;
  auto self = std::static_pointer_cast<InterstitialAd>(shared_from_this());
  FullScreenAd card;
  card.kind = FullScreenAd::Kind::Interstitial;
  card.owner = this;
  card.unit = unit_;
  card.test = TestAdUnits::IsTestUnit(unit_);
  card.closableAfter = card.length = rt.settings.interstitialCloseAfter;
  // The card's copy of self keeps the advert alive on screen even if the game drops its own
  // pointer.
  card.onClose = [self, &rt](bool) {
    self->state_ = State::Used;
    rt.Post([self] {
      if (!self->destroyed()) self->OnAdClosed.Invoke();
    });
  };
  // A refusal, by a busy slot or by pacing, leaves the state Loaded, so the same fill can be shown
  // later.
  if (!rt.ShowFullScreen(std::move(card))) return;
  state_ = State::Showing;
  rt.Post([self] {
    if (!self->destroyed()) self->OnAdOpening.Invoke();
  });
}

// --- RewardedAd ---

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string adUnitId) {
  SdkRuntime::Require();
  return std::make_shared<RewardedAd>(std::move(adUnitId));
}

void RewardedAd::LoadAd(const AdRequest& /*request*/) { LoadRaisingEvents<RewardedAd>("rewarded"); }

void RewardedAd::Show() {
  CheckAlive();
  SdkRuntime& rt = SdkRuntime::Require();
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  auto fail = [&](int code) {
    rt.Post([self, error = ShowFailure(code)] {
      if (!self->destroyed()) self->OnAdFailedToShow.Invoke(error);
    });
  };
  if (state_ != State::Loaded) return fail(AdError::NotReady);
  FullScreenAd card;
  card.kind = FullScreenAd::Kind::Rewarded;
  card.owner = this;
  card.unit = unit_;
  card.test = TestAdUnits::IsTestUnit(unit_);
  card.closableAfter = 0;  // the player may leave at once, and then earns nothing
  card.length = rt.settings.rewardedLength;
  // With a length of 15 seconds, leaving after 4 passes false: OnAdClosed is raised without a
  // reward.
  card.onClose = [self, &rt](bool watchedToEnd) {
    self->state_ = State::Used;
    rt.Post([self, watchedToEnd] {
      if (self->destroyed()) return;
      // The reward precedes the close, so a close handler can already know whether one was earned.
      if (watchedToEnd) self->OnUserEarnedReward.Invoke(Reward{});
      self->OnAdClosed.Invoke();
    });
  };
  if (!rt.ShowFullScreen(std::move(card))) return fail(AdError::AlreadyShowing);
  state_ = State::Showing;
  rt.Post([self] {
    if (!self->destroyed()) self->OnAdOpening.Invoke();
  });
}

// --- AppOpenAd ---

void AppOpenAd::Load(std::string adUnitId, ScreenOrientation orientation, const AdRequest& /*request*/,
                     LoadCallback callback) {
  SdkRuntime& rt = SdkRuntime::Require();
  // Must precede the move of adUnitId below, or the request would record a moved-from string.
  rt.requests.push_back({"appOpen", adUnitId});
  auto ad = std::make_shared<AppOpenAd>(std::move(adUnitId), orientation);
  ad->state_ = State::Loading;
  const bool test = TestAdUnits::IsTestUnit(ad->unit_);
  // The step owns the advert, as nothing else refers to it until the callback hands it over.
  rt.After(rt.settings.latencySeconds, [ad, test, &rt, callback = std::move(callback)] {
    const bool filled = !ad->unit_.empty() && rt.Fills(test);
    if (!filled) {
      ad->state_ = State::Destroyed;
      // The error lives inside the queued event, so the callback must copy it to keep it beyond
      // the call.
      rt.Post([callback, error = LoadFailure(ad->unit_, false)] {
        if (callback) callback(nullptr, &error);
      });
      return;
    }
    ad->state_ = State::Loaded;
    ad->response_.responseId = fmt::format("house-{}", rt.NextId());
    rt.Post([callback, ad] {
      if (callback) callback(ad, nullptr);
    });
  });
}

void AppOpenAd::Show() {
  CheckAlive();
  SdkRuntime& rt = SdkRuntime::Require();
  auto self = std::static_pointer_cast<AppOpenAd>(shared_from_this());
  auto fail = [&](int code) {
    rt.Post([self, error = ShowFailure(code)] {
      if (!self->destroyed()) self->OnAdFullScreenContentFailed.Invoke(error);
    });
  };
  if (state_ != State::Loaded) return fail(AdError::NotReady);
  FullScreenAd card;
  card.kind = FullScreenAd::Kind::AppOpen;
  card.owner = this;
  card.unit = unit_;
  card.test = TestAdUnits::IsTestUnit(unit_);
  card.closableAfter = card.length = rt.settings.appOpenCloseAfter;
  // Used is final here: this class offers no reload, so another show needs a new object from Load.
  card.onClose = [self, &rt](bool) {
    self->state_ = State::Used;
    rt.Post([self] {
      if (!self->destroyed()) self->OnAdFullScreenContentClosed.Invoke();
    });
  };
  card.onClick = [self, &rt] {
    rt.Post([self] {
      if (!self->destroyed()) self->OnAdClicked.Invoke();
    });
  };
  if (!rt.ShowFullScreen(std::move(card))) return fail(AdError::AlreadyShowing);
  state_ = State::Showing;
  // One posted event raises all three, which fixes their order: opened, impression, paid.
  rt.Post([self] {
    if (self->destroyed()) return;
    self->OnAdFullScreenContentOpened.Invoke();
    self->OnAdImpressionRecorded.Invoke();
    // House adverts earn nothing; the event still reports the (zero) value.
    self->OnAdPaid.Invoke(AdValue{0, "USD", AdValue::PrecisionType::Precise});
  });
}

}  // namespace bf
