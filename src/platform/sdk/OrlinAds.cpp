/*
 * Runs the video network's static calls against one shared state, SdkRuntime's video member.
 * Initialize has to succeed before a placement or banner can load. Load then puts the placement in
 * the loaded set after the configured latency, and Show takes it out once the runtime accepts the
 * card. Results are posted to the listener through a guard that is read again on delivery, so a
 * component destroyed in the meantime is skipped. The banner has a single slot with its own loaded
 * and visible flags.
 */
#include "platform/sdk/OrlinAds.h"

#include "platform/engine/Object.h"
#include "platform/sdk/SdkRuntime.h"

namespace bf {

namespace {

using Net = SdkRuntime::VideoNetwork;

// A listener pointer that reads null once the component behind it is destroyed.
template <typename L>
struct Guarded {
  L* p = nullptr;
  RefBase ref;
  // False for a listener that is not an engine object. Its pointer is then used as it stands, so
  // such a listener must outlive its pending callbacks.
  bool owned = false;
  L* get() const { return !p || (owned && !ref.alive()) ? nullptr : p; }
};
template <typename L>
Guarded<L> Guard(L* p) {
  // The cast finds the engine object behind a listener interface. A null listener stays null in
  // get(), so callers may pass none and no callback is made.
  Object* o = dynamic_cast<Object*>(p);
  return {p, RefBase(o), o != nullptr};
}

}  // namespace

std::string_view Name(OrlinAdsInitializationError e) {
  switch (e) {
    case OrlinAdsInitializationError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case OrlinAdsInitializationError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
  }
  // Reached only by a value that matches no enumerator.
  return "UNKNOWN";
}

std::string_view Name(OrlinAdsLoadError e) {
  switch (e) {
    case OrlinAdsLoadError::NOT_INITIALIZED: return "NOT_INITIALIZED";
    case OrlinAdsLoadError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case OrlinAdsLoadError::NO_FILL: return "NO_FILL";
    case OrlinAdsLoadError::INTERNAL_ERROR: return "INTERNAL_ERROR";
  }
  return "UNKNOWN";
}

std::string_view Name(OrlinAdsShowError e) {
  switch (e) {
    case OrlinAdsShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
    case OrlinAdsShowError::NOT_READY: return "NOT_READY";
    case OrlinAdsShowError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case OrlinAdsShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
    case OrlinAdsShowError::INTERNAL_ERROR: return "INTERNAL_ERROR";
  }
  return "UNKNOWN";
}

std::string_view Name(OrlinAdsShowCompletionState s) {
  switch (s) {
    case OrlinAdsShowCompletionState::COMPLETED: return "COMPLETED";
    case OrlinAdsShowCompletionState::SKIPPED: return "SKIPPED";
    case OrlinAdsShowCompletionState::UNKNOWN: return "UNKNOWN";
  }
  return "UNKNOWN";
}

void OrlinAds::Initialize(const std::string& gameId, bool testMode, IOrlinAdsInitializationListener* listener) {
  SdkRuntime& rt = SdkRuntime::Require();
  Net& v = rt.video;
  auto tell = [&rt, g = Guard(listener)](bool ok) {
    rt.Post([g, ok] {
      if (auto* l = g.get()) {
        if (ok)
          l->OnInitializationComplete();
        else
          l->OnInitializationFailed(OrlinAdsInitializationError::INVALID_ARGUMENT, "The game id is empty.");
      }
    });
  };
  // Once initialised, a further call just reports success; its game id and test mode are ignored.
  if (v.state == Net::State::Initialised) return tell(true);
  // Queued before the next test so that a call made during a running initialisation is answered
  // with it. That call's game id is not used either: the first one decides.
  v.initWaiters.push_back(tell);
  if (v.state == Net::State::Initialising) return;
  // Also reached from Failed, so a failed initialisation can be tried again with another id.
  v.state = Net::State::Initialising;
  v.gameId = gameId;
  v.testMode = testMode;
  rt.requests.push_back({"videoInit", gameId});
  rt.After(rt.settings.latencySeconds, [&rt] {
    Net& n = rt.video;
    const bool ok = !n.gameId.empty();
    n.state = ok ? Net::State::Initialised : Net::State::Failed;
    // The waiters are moved out so that the loop walks a list of its own, and clear() leaves the
    // shared one definitely empty.
    auto waiters = std::move(n.initWaiters);
    n.initWaiters.clear();
    for (auto& w : waiters) w(ok);
  });
}

bool OrlinAds::isInitialized() { return SdkRuntime::Require().video.state == Net::State::Initialised; }

void OrlinAds::Load(const std::string& placementId, IOrlinAdsLoadListener* listener) {
  SdkRuntime& rt = SdkRuntime::Require();
  // Captures by value because the delayed answer below keeps a copy and runs it after this call
  // has returned.
  auto fail = [&rt, g = Guard(listener), placementId](OrlinAdsLoadError e, std::string message) {
    rt.Post([g, placementId, e, message] {
      if (auto* l = g.get()) l->OnOrlinAdsFailedToLoad(placementId, e, message);
    });
  };
  if (rt.video.state != Net::State::Initialised)
    return fail(OrlinAdsLoadError::NOT_INITIALIZED, "Orlin Ads is not initialized.");
  if (placementId.empty()) return fail(OrlinAdsLoadError::INVALID_ARGUMENT, "The placement id is empty.");
  rt.requests.push_back({"video", placementId});
  rt.video.loading.insert(placementId);
  rt.After(rt.settings.latencySeconds, [&rt, g = Guard(listener), placementId, fail] {
    rt.video.loading.erase(placementId);
    // Pacing is tested first and only for placements that count as paced; the others depend on the
    // fill alone. Failure does not touch the loaded set, so a placement loaded earlier remains
    // showable.
    if ((rt.Paced(FullScreenAd::Kind::Video, placementId) && !rt.InterstitialAllowed()) || !rt.Fills(rt.video.testMode)) return fail(OrlinAdsLoadError::NO_FILL, "No fill for placement " + placementId + ".");
    rt.video.loaded.insert(placementId);
    rt.Post([g, placementId] {
      if (auto* l = g.get()) l->OnOrlinAdsAdLoaded(placementId);
    });
  });
}

void OrlinAds::Show(const std::string& placementId, IOrlinAdsShowListener* listener) {
  SdkRuntime& rt = SdkRuntime::Require();
  auto g = Guard(listener);
  auto fail = [&](OrlinAdsShowError e, std::string message) {
    rt.Post([g, placementId, e, message] {
      if (auto* l = g.get()) l->OnOrlinAdsShowFailure(placementId, e, message);
    });
  };
  if (rt.video.state != Net::State::Initialised)
    return fail(OrlinAdsShowError::NOT_INITIALIZED, "Orlin Ads is not initialized.");
  if (!rt.video.loaded.count(placementId))
    return fail(OrlinAdsShowError::NOT_READY, "Placement " + placementId + " is not ready.");
  // Asked again at show time, since pacing may have closed after the load was granted. The
  // placement stays loaded for a later try.
  if (rt.Paced(FullScreenAd::Kind::Video, placementId) && !rt.InterstitialAllowed())
    return fail(OrlinAdsShowError::NOT_READY, "Placement " + placementId + " is capped for now.");
  FullScreenAd card;
  card.kind = FullScreenAd::Kind::Video;
  // Placements have no advert object, so the network's shared state stands as the owner.
  card.owner = &rt.video;
  card.unit = placementId;
  card.test = rt.video.testMode;
  card.closableAfter = rt.settings.videoSkipAfter;
  card.length = rt.settings.videoLength;
  // Watching to the end reports COMPLETED and leaving earlier SKIPPED; UNKNOWN is not produced
  // here.
  card.onClose = [&rt, g, placementId](bool watchedToEnd) {
    const auto state = watchedToEnd ? OrlinAdsShowCompletionState::COMPLETED : OrlinAdsShowCompletionState::SKIPPED;
    rt.Post([g, placementId, state] {
      if (auto* l = g.get()) l->OnOrlinAdsShowComplete(placementId, state);
    });
  };
  card.onClick = [&rt, g, placementId] {
    rt.Post([g, placementId] {
      if (auto* l = g.get()) l->OnOrlinAdsShowClick(placementId);
    });
  };
  if (!rt.ShowFullScreen(std::move(card)))
    return fail(OrlinAdsShowError::ALREADY_SHOWING, "Another ad is already showing.");
  // Removed only after the card was accepted, so a show refused because another advert is up does
  // not use up the load.
  rt.video.loaded.erase(placementId);
  rt.Post([g, placementId] {
    if (auto* l = g.get()) l->OnOrlinAdsShowStart(placementId);
  });
}

void OrlinAds::Banner::SetPosition(OrlinBannerPosition position) { SdkRuntime::Require().video.bannerPosition = position; }

void OrlinAds::Banner::Load(const std::string& placementId, BannerLoadOptions options) {
  SdkRuntime& rt = SdkRuntime::Require();
  auto error = [&rt, cb = options.errorCallback](std::string message) {
    rt.Post([cb, message] {
      if (cb) cb(message);
    });
  };
  if (rt.video.state != Net::State::Initialised) return error("Orlin Ads is not initialized.");
  rt.requests.push_back({"videoBanner", placementId});
  // The two callbacks are copied out of the options, which are gone by the time the answer runs.
  rt.After(rt.settings.latencySeconds, [&rt, placementId, error, ok = options.loadCallback] {
    if (placementId.empty() || !rt.Fills(rt.video.testMode)) return error("No fill for placement " + placementId + ".");
    // The newest fill replaces the placement held before, while a failed load leaves it alone. The
    // visible flag is not changed, so a first banner still waits for Show.
    rt.video.bannerPlacement = placementId;
    rt.video.bannerLoaded = true;
    rt.Post([ok] {
      if (ok) ok();
    });
  });
}

// Works only for the placement now in the slot. A call made before the load is answered is not
// remembered, so call it from the load callback or later.
void OrlinAds::Banner::Show(const std::string& placementId) {
  Net& v = SdkRuntime::Require().video;
  if (v.bannerLoaded && v.bannerPlacement == placementId) v.bannerVisible = true;
}

void OrlinAds::Banner::Hide() { SdkRuntime::Require().video.bannerVisible = false; }

}  // namespace bf
