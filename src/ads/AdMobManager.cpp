/*
 * Loads and shows adverts from two networks and routes their events back to the game. Most
 * operations test the memory gate, then run inside a wrapper that catches standard exceptions, so
 * a failing SDK call costs an advert and not the caller. Start creates the rewarded advert and
 * requests the app-open one; interstitials and banners are made on request. The SDK handles are
 * the shared state: load calls fill them, show calls read them, and close events ask for the next
 * advert. A finished rewarded advert from either network ends in RewardGiven, which pays through
 * the Menu link.
 */
#include "ads/AdMobManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/sdk/SdkRuntime.h"

namespace bf {

Published<AdMobManager> AdMobManager::Instance;
// Starts with a null flag pointer and an empty function, so RewardGiven pays nothing until the
// menu fills it in.
AdMobManager::MenuLink AdMobManager::Menu;

namespace {

// An SDK handle that was never created (a step ran out of order, or the gate skipped the start).
struct NullHandle : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns an empty handle into an exception that Logged can catch; dereferencing an empty shared_ptr
// would be undefined behaviour that no handler stops. The reference is borrowed, so the handle
// must stay set while it is used.
template <typename T>
T& Need(const std::shared_ptr<T>& handle, const char* what) {
  if (!handle) throw NullHandle(std::string(what) + " has not been created");
  return *handle;
}

// "<kind>: <message>", appended to the log line that reports the failure.
std::string Describe(const std::exception& e) {
  // The kind comes from the dynamic type, and an unlisted type keeps "Exception". An empty
  // interstitial gives "NullReferenceException: the interstitial has not been created".
  const char* kind = "Exception";
  if (dynamic_cast<const NullHandle*>(&e)) kind = "NullReferenceException";
  else if (dynamic_cast<const std::out_of_range*>(&e)) kind = "ArgumentOutOfRangeException";
  else if (dynamic_cast<const MissingReferenceException*>(&e)) kind = "MissingReferenceException";
  else if (dynamic_cast<const SdkError*>(&e)) kind = "SdkException";
  return fmt::format("{}: {}", kind, e.what());
}

// Drops a failure without a trace. Only types derived from std::exception are caught; anything
// else still reaches the caller.
template <typename F>
void Quietly(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}

// Like Quietly, but the failure goes to the log. The prefix is joined to the description as it
// stands, with no separator added.
template <typename F>
void Logged(const char* prefix, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::Log(prefix + Describe(e));
  }
}

// The engine has no iOS player; the Android id serves every platform it knows.
bool RunsOnIOS() { return false; }

// A new banner for a slot. The banner it replaces is destroyed: left alive it could stay on screen
// with no operation able to hide it.
void LoadSlot(std::shared_ptr<BannerView>& slot, const std::string& unit, AdSize size, AdPosition position) {
  // The new banner is created before the old one is touched: if Create throws, the slot keeps its
  // present banner. The inequality test below keeps a banner that Create might hand back again
  // from being destroyed.
  auto banner = BannerView::Create(unit, size, position);
  if (slot && slot != banner) slot->Destroy();
  slot = banner;
  AdRequest request;
  banner->LoadAd(request);
  // A loaded slot stays hidden until the matching Show call, so scenes can load a banner ahead of
  // time.
  banner->Hide();
}

}  // namespace

// The limit itself is refused: with lowMemoryMB at 1024, a device reporting 1024 gets no adverts
// and one reporting 1025 does.
bool AdMobManager::MemoryGate() const { return Application::systemMemorySize() > lowMemoryMB; }

void AdMobManager::Awake() { Instance = this; }

void AdMobManager::Start() {
  if (!MemoryGate()) return;
  // The test ids must be in place before the adverts below are created, because each one takes its
  // unit id at creation or load.
  if (testAds) {
    AppOpenID = TestAdUnits::AppOpen;
    bannerAdId1 = bannerRectangle = AddaptivebannerAdId = TestAdUnits::Banner;
    interstitialAdId = TestAdUnits::Interstitial;
    rewardVideoAdId = TestAdUnits::Rewarded;
  }
  // Creates and wires the rewarded advert once but does not load it; RequestRewardBasedVideo does
  // that. If Create throws, the handle stays empty and later calls report it through Need.
  Quietly([&] {
    rewardedAd = RewardedAd::Create(rewardVideoAdId);
    rewardedAd->OnAdLoaded.AddListener(this, [this] { HandleRewardedAdLoaded(); });
    rewardedAd->OnAdFailedToLoad.AddListener(this, [this](const LoadAdError& e) { HandleRewardedAdFailedToLoad(e); });
    rewardedAd->OnAdOpening.AddListener(this, [this] { HandleRewardedAdOpening(); });
    rewardedAd->OnAdFailedToShow.AddListener(this, [this](const AdError& e) { HandleRewardedAdFailedToShow(e); });
    rewardedAd->OnUserEarnedReward.AddListener(this, [this](const Reward& r) { HandleUserEarnedReward(r); });
    rewardedAd->OnAdClosed.AddListener(this, [this] { HandleRewardedAdClosed(); });
  });
  // Kept apart from the block above, so a failure with the rewarded advert does not stop the
  // app-open request.
  Quietly([&] { LoadAppOpenAd(); });
}

void AdMobManager::OnApplicationQuit() {
  if (!MemoryGate()) return;
  DestroyAdMobBanner();
}

// --- banners ---

void AdMobManager::LoadAdMobBanner() {
  if (!MemoryGate()) return;
  Quietly([&] { LoadSlot(bannerView1, bannerAdId1, AdSize::Banner, AdPosition::Top); });
}

// Shares bannerView1 with LoadAdMobBanner: the rectangle replaces the standard banner, and
// ShowAdMobBanner, HideAdMobBanner and ChangeBannerPosition then act on the rectangle.
void AdMobManager::LoadAdMobBannerAtPosition(AdPosition adPosition_) {
  if (!MemoryGate()) return;
  Quietly([&] { LoadSlot(bannerView1, bannerAdId1, AdSize::MediumRectangle, adPosition_); });
}

void AdMobManager::LoadAdMobAddaptiveBasnner() {
  if (!MemoryGate()) return;
  Quietly([&] {
    const AdSize size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
    LoadSlot(bannerView3, AddaptivebannerAdId, size, AdPosition::Top);
  });
}

void AdMobManager::LoadAdMobRectangle() {
  if (!MemoryGate()) return;
  Quietly([&] { LoadSlot(bannerView2, bannerRectangle, AdSize::MediumRectangle, AdPosition::BottomLeft); });
}

void AdMobManager::ShowAdMobBanner() {
  if (!MemoryGate()) return;
  Quietly([&] {
    // An empty slot is normal here, since a scene may show or hide a banner it never loaded;
    // nothing happens then.
    if (bannerView1) bannerView1->Show();
  });
}

void AdMobManager::ShowAdMobAddaptiveBanner() {
  if (!MemoryGate()) return;
  Quietly([&] {
    if (bannerView3) bannerView3->Show();
  });
}

void AdMobManager::ShowAdMobRectangle() {
  if (!MemoryGate()) return;
  Quietly([&] {
    if (bannerView2) bannerView2->Show();
  });
}

void AdMobManager::HideAdMobBanner() {
  if (!MemoryGate()) return;
  Quietly([&] {
    if (bannerView1) bannerView1->Hide();
  });
}

void AdMobManager::HideAdMobAddaptiveBanner() {
  if (!MemoryGate()) return;
  Quietly([&] {
    if (bannerView3) bannerView3->Hide();
  });
}

void AdMobManager::HideAdMobRectBanner() {
  if (!MemoryGate()) return;
  // Acts on bannerView1, not on the rectangle being hidden: the other banner goes back to the top,
  // wherever LoadAdMobBannerAtPosition or ChangeBannerPosition had put it.
  ChangeBannerPosition(AdPosition::Top);
  Quietly([&] {
    if (bannerView2) bannerView2->Hide();
  });
}

void AdMobManager::ChangeBannerPosition(AdPosition adPosition) {
  if (!MemoryGate()) return;
  Quietly([&] {
    if (bannerView1) bannerView1->SetPosition(adPosition);
  });
}

void AdMobManager::DestroyAdMobBanner() {
  if (!MemoryGate()) return;
  // One block for each banner, so a throw from the first Destroy does not skip the second.
  Quietly([&] {
    if (bannerView1) bannerView1->Destroy();
  });
  Quietly([&] {
    if (bannerView2) bannerView2->Destroy();
  });
}

// --- interstitial ---

void AdMobManager::RequestInterstitial() {
  if (!MemoryGate()) return;
  try {
    std::string unit;
    if (testAds) {
      unit = interstitialAdId;
    } else {
      // adCounter is a public field, so it is checked before use. An empty id list fails here too,
      // as 0 >= 0, and the error ends in the log below.
      if (adCounter < 0 || adCounter >= static_cast<int>(interstitialAdIds.size()))
        throw std::out_of_range(fmt::format("index {} is outside the {} interstitial unit ids", adCounter,
                                            interstitialAdIds.size()));
      unit = interstitialAdIds[static_cast<size_t>(adCounter)];
    }
    auto next = InterstitialAd::Create(unit);
    // The replaced advert is released, unless it is on screen: that one ends as the player sees it.
    if (interstitial && interstitial != next && !interstitial->isShowing()) interstitial->Destroy();
    interstitial = next;
    interstitial->OnAdLoaded.AddListener(this, [this] { HandleOnAdLoaded(); });
    interstitial->OnAdFailedToLoad.AddListener(this, [this](const LoadAdError& e) { HandleOnAdFailedToLoad(e); });
    interstitial->OnAdOpening.AddListener(this, [this] { HandleOnAdOpened(); });
    interstitial->OnAdClosed.AddListener(this, [this] { HandleOnAdClosed(); });
    AdRequest request;
    // An advert that is already loaded needs no request, and the counter stays put, so the next
    // call uses the same unit.
    if (interstitial->IsLoaded()) return;
    interstitial->LoadAd(request);
    // Moves on only after LoadAd returned without throwing. With three ids, a request at 2 uses
    // the last one, the counter becomes 3 and wraps to 0. In test mode with an empty list it
    // returns to 0 at once.
    ++adCounter;
    if (adCounter >= static_cast<int>(interstitialAdIds.size())) adCounter = 0;
  } catch (const std::exception& e) {
    Debug::Log("Request May occure Eception  " + Describe(e));
  }
}

void AdMobManager::ShowInterstitial() {
  if (!MemoryGate()) return;
  Logged("Exception Generated", [&] {
    // Tries the loaded interstitial, then the second network, and otherwise requests one for a
    // later call. RequestInterstitial must have run before: an empty handle throws here and is
    // logged, without reaching the fallback.
    if (Need(interstitial, "the interstitial").IsLoaded())
      interstitial->Show();
    else if (OrlinAds::isInitialized())
      OrlinAds::Show(videoPlacement, this);
    else
      RequestInterstitial();
  });
}

void AdMobManager::HandleOnAdLoaded() { Debug::Log("HandleAdLoaded event received"); }

void AdMobManager::HandleOnAdOpened() { Debug::Log("HandleAdOpened event received"); }

void AdMobManager::HandleOnAdClosed() {
  if (!MemoryGate()) return;
  Debug::Log("HandleAdClosed event received");
  // Requests the following advert as soon as this one closes, which also steps the rotation
  // through the unit ids.
  RequestInterstitial();
}

// Only logs, with no retry here; a new request comes from the last branch of ShowInterstitial or
// from any other caller of RequestInterstitial.
void AdMobManager::HandleOnAdFailedToLoad(const LoadAdError& error) {
  Debug::Log("Interstitial Failed to load: " + error.GetMessage());
}

// --- rewarded ---

void AdMobManager::RequestRewardBasedVideo() {
  if (!MemoryGate()) return;
  Logged("Exception Generated", [&] {
    AdRequest request;
    // Reloads the object made in Start instead of creating another, unlike the interstitial, so
    // its listeners are attached just once.
    if (!Need(rewardedAd, "the rewarded ad").IsLoaded()) rewardedAd->LoadAd(request);
  });
}

void AdMobManager::ShowRewardedVideo() {
  if (!MemoryGate()) return;
  Logged("Exception Generated", [&] {
    if (Need(rewardedAd, "the rewarded ad").IsLoaded())
      rewardedAd->Show();
    else if (OrlinAds::isInitialized())
      OrlinAds::Show(rewardedVideoPlacement, this);
    else
      RequestRewardBasedVideo();
  });
}

void AdMobManager::HandleRewardedAdLoaded() {
  Logged("Exception Generated", [&] {
    if (MemoryGate()) Debug::Log("HandleRewardedAdLoaded event received");
  });
}

void AdMobManager::HandleRewardedAdFailedToLoad(const LoadAdError& error) {
  Logged("Exception Generated",
         [&] { Debug::Log("HandleRewardedAdFailedToLoad event received with message: " + error.GetMessage()); });
}

void AdMobManager::HandleRewardedAdOpening() {
  Logged("Exception Generated", [&] { Debug::Log("HandleRewardedAdOpening event received"); });
}

void AdMobManager::HandleRewardedAdFailedToShow(const AdError& error) {
  Logged("Exception Generated",
         [&] { Debug::Log("HandleRewardedAdFailedToShow event received with message: " + error.GetMessage()); });
}

// The SDK's reward value is ignored; what the player gets is decided by the menu's grant function.
void AdMobManager::HandleUserEarnedReward(const Reward& /*reward*/) {
  Logged("Exception Generated", [&] {
    if (MemoryGate()) RewardGiven();
  });
}

void AdMobManager::HandleRewardedAdClosed() {
  Logged("Exception Generated", [&] {
    Debug::Log("HandleRewardedAdClosed event received");
    RequestRewardBasedVideo();
  });
}

void AdMobManager::RewardGiven() {
  if (!MemoryGate()) return;
  // Pays only when the menu has marked a reward as pending, so that flag must be set before the
  // advert completes. It is cleared before the grant runs, so a second completion, or one arriving
  // during the grant, finds it false and pays nothing.
  if (!Menu.menureward || !*Menu.menureward) return;
  *Menu.menureward = false;
  try {
    if (!Menu.MenuRewrdGranted) throw NullHandle("the main menu is not linked");
    Menu.MenuRewrdGranted();
  } catch (const std::exception&) {
    // Nobody was paid (no menu in this scene): the reward stays pending for the next completed advert.
    *Menu.menureward = true;
  }
}

// --- second network ---

void AdMobManager::InitOrlinAd() {
  if (!MemoryGate()) return;
  Quietly([&] {
    _gameId = RunsOnIOS() ? _iOSGameId : _androidGameId;
    OrlinAds::Initialize(_gameId, false, this);
  });
}

void AdMobManager::OnInitializationComplete() {
  if (!MemoryGate()) return;
  Quietly([&] {
    Debug::Log("Orlin Ads initialization complete.");
    // Preloads the interstitial placement only; the rewarded placement is loaded by
    // LoadRewardedAd.
    LoadInerstitialAd();
  });
}

void AdMobManager::OnInitializationFailed(OrlinAdsInitializationError error, const std::string& message) {
  Quietly([&] { Debug::Log(fmt::format("Orlin Ads Initialization Failed: {} - {}", Name(error), message)); });
}

void AdMobManager::LoadInerstitialAd() {
  if (!MemoryGate()) return;
  Quietly([&] { OrlinAds::Load(videoPlacement, this); });
}

void AdMobManager::LoadRewardedAd() {
  if (!MemoryGate()) return;
  Quietly([&] { OrlinAds::Load(rewardedVideoPlacement, this); });
}

void AdMobManager::OnOrlinAdsAdLoaded(const std::string& /*placementId*/) {
  Quietly([&] { Debug::Log("OnOrlinAdsAdLoaded"); });
}

void AdMobManager::OnOrlinAdsFailedToLoad(const std::string& placementId, OrlinAdsLoadError error,
                                          const std::string& message) {
  Quietly([&] { Debug::Log(fmt::format("Error showing Ad Unit {}: {} - {}", placementId, Name(error), message)); });
}

void AdMobManager::OnOrlinAdsShowFailure(const std::string& /*placementId*/, OrlinAdsShowError /*error*/,
                                         const std::string& /*message*/) {
  Quietly([&] {
    Debug::Log("OnOrlinAdsShowFailure");
    // A show that fails after it started must not leave the game frozen.
    ResumeAfterVideo();
  });
}

void AdMobManager::OnOrlinAdsShowStart(const std::string& /*placementId*/) {
  Quietly([&] {
    Debug::Log("OnOrlinAdsShowStart");
    // A repeated start must not save the scale again: it is already 0 by then, and the game would
    // stay frozen after the advert. With a scale of 1, the first start saves 1 and a second leaves
    // it so.
    if (!pausedForVideo_) scaleBeforeVideo_ = Time::timeScale();
    Time::SetTimeScale(0);
    pausedForVideo_ = true;
  });
}

void AdMobManager::OnOrlinAdsShowClick(const std::string& /*placementId*/) {
  Quietly([&] { Debug::Log("OnOrlinAdsShowClick"); });
}

void AdMobManager::OnOrlinAdsShowComplete(const std::string& placementId, OrlinAdsShowCompletionState state) {
  if (!MemoryGate()) return;
  Quietly([&] {
    Debug::Log(fmt::format("OnOrlinAdsShowComplete {}", Name(state)));
    // Both tests matter: an interstitial that completes earns nothing, and neither does a rewarded
    // video that ends in another state.
    if (placementId == rewardedVideoPlacement && state == OrlinAdsShowCompletionState::COMPLETED) {
      Debug::Log("rewared Player");
      RewardGiven();
    }
  });
  // Outside the Quietly block, so the game resumes even when logging or paying the reward throws.
  ResumeAfterVideo();
}

void AdMobManager::ResumeAfterVideo() {
  // A failure may arrive with no start before it, and a second end event may follow the first; in
  // both cases the time scale is left alone.
  if (!pausedForVideo_) return;
  pausedForVideo_ = false;
  // Back to the time scale in force before the advert (a video shown from the pause screen leaves
  // the mission paused), unless something set another one meanwhile.
  if (Time::timeScale() == 0) Time::SetTimeScale(scaleBeforeVideo_);
}

void AdMobManager::LoadBannerAd() {
  if (!MemoryGate()) return;
  Quietly([&] {
    OrlinAds::Banner::SetPosition(OrlinBannerPosition::BOTTOM_CENTER);
    // The load finishes later, when this component may be gone, so the callbacks hold a Ref and
    // test it instead of using a bare this.
    Ref<AdMobManager> self(this);
    BannerLoadOptions options;
    options.loadCallback = [self] {
      if (self) self->OnBannerLoaded();
    };
    options.errorCallback = [self](const std::string& message) {
      if (self) self->OnBannerError(message);
    };
    OrlinAds::Banner::Load(bannerPlacement, options);
  });
}

void AdMobManager::OnBannerLoaded() {
  if (!MemoryGate()) return;
  Quietly([&] { OrlinAds::Banner::Show(bannerPlacement); });
}

void AdMobManager::OnBannerError(const std::string& /*message*/) {}

// --- app-open advert ---

void AdMobManager::LoadAppOpenAd() {
  Quietly([&] {
    // The old advert is released before the new request, so until OnAppOpenLoaded stores a result
    // the handle is empty and nothing can be shown.
    if (appOpenAd) {
      appOpenAd->Destroy();
      appOpenAd.reset();
    }
    Debug::Log("Loading the app open ad.");
    AdRequest request;
    Ref<AdMobManager> self(this);
    AppOpenAd::Load(AppOpenID, ScreenOrientation::LandscapeLeft, request,
                    [self](std::shared_ptr<AppOpenAd> ad, const LoadAdError* error) {
                      if (self) self->OnAppOpenLoaded(ad, error);
                    });
  });
}

void AdMobManager::OnAppOpenLoaded(const std::shared_ptr<AppOpenAd>& ad, const LoadAdError* error) {
  Quietly([&] {
    // A missing advert or a reported error each count as failure. The error pointer can be null
    // when the advert is missing, hence the test before its message is read.
    if (!ad || error) {
      Debug::LogError("app open ad failed to load an ad with error : " + (error ? error->GetMessage() : std::string()));
      return;
    }
    Debug::Log("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
    appOpenAd = ad;
    RegisterEventHandlers(ad);
  });
}

void AdMobManager::RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad) {
  if (!ad) return;
  ad->OnAdPaid.AddListener(this, [](const AdValue& v) {
    Debug::Log(fmt::format("App open ad paid {0} {1}.", v.Value, v.CurrencyCode));
  });
  ad->OnAdImpressionRecorded.AddListener(this, [] { Debug::Log("App open ad recorded an impression."); });
  ad->OnAdClicked.AddListener(this, [] { Debug::Log("App open ad was clicked."); });
  ad->OnAdFullScreenContentOpened.AddListener(this, [] { Debug::Log("App open ad full screen content opened."); });
  // Closing and failing to open both lead to a fresh load, so the next ShowAppOpenAd can find an
  // advert ready.
  ad->OnAdFullScreenContentClosed.AddListener(this, [this] {
    Debug::Log("App open ad full screen content closed.");
    LoadAppOpenAd();
  });
  ad->OnAdFullScreenContentFailed.AddListener(this, [this](const AdError& e) {
    Debug::LogError("App open ad failed to open full screen content with error : " + e.GetMessage());
    LoadAppOpenAd();
  });
}

void AdMobManager::ShowAppOpenIfReady() {
  Quietly([&] {
    if (appOpenAd && appOpenAd->CanShowAd()) {
      Debug::Log("Showing app open ad.");
      appOpenAd->Show();
    }
  });
}

void AdMobManager::ShowAppOpenAd() {
  // Here the limit itself passes, unlike in MemoryGate: with appOpenMemoryMB at 2000, a device
  // reporting 2000 may show the advert and one reporting 1999 may not.
  if (Application::systemMemorySize() < appOpenMemoryMB) return;
  Quietly([&] {
    if (appOpenAd && appOpenAd->CanShowAd()) {
      ShowAppOpenIfReady();
    } else {
      StartCoroutine(appOpenCourtene());
      Debug::LogError("App open ad is not ready yet.");
    }
  });
}

// One late attempt: requests a new advert, waits half a second and shows it if it has arrived. A
// slower load is still stored by OnAppOpenLoaded and waits for the next ShowAppOpenAd.
Routine AdMobManager::appOpenCourtene() {
  LoadAppOpenAd();
  co_await WaitForSeconds(0.5f);
  ShowAppOpenIfReady();
}

}  // namespace bf
