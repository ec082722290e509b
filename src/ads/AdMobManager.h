// The one component through which every scene shows adverts: three banners, rotating interstitials,
// the rewarded advert that pays the main menu's reward, the app-open advert, and the second network
// as the fallback for interstitials and rewarded adverts. Every operation is behind the memory gate.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/OrlinAds.h"

namespace bf {

class AdMobManager : public Component,
                     public IOrlinAdsInitializationListener,
                     public IOrlinAdsLoadListener,
                     public IOrlinAdsShowListener {
 public:
  std::string _androidGameId;
  std::string _iOSGameId;
  std::string bannerPlacement = "banner";
  std::string videoPlacement = "video";
  std::string rewardedVideoPlacement = "rewardedVideo";
  std::string _gameId;
  bool testAds = false;
  std::string AppOpenID;
  std::string bannerAdId1;
  std::string AddaptivebannerAdId;
  std::string bannerRectangle;
  std::string interstitialAdId;
  std::vector<std::string> interstitialAdIds;
  std::string rewardVideoAdId;
  int adCounter = 0;
  std::shared_ptr<BannerView> bannerView1;  // standard banner (or the rectangle of LoadAdMobBannerAtPosition)
  std::shared_ptr<BannerView> bannerView2;  // rectangle, bottom left
  std::shared_ptr<BannerView> bannerView3;  // adaptive, top
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedAd> rewardedAd;
  std::shared_ptr<AppOpenAd> appOpenAd;

  // Release settings: at or below lowMemoryMB nothing happens; the app-open advert needs appOpenMemoryMB.
  int lowMemoryMB = 1024;
  int appOpenMemoryMB = 2000;

  static Published<AdMobManager> Instance;

  // The seam to the main menu's reward, so that this component does not depend on the menu. The
  // menu sets both once (its flag is static, so the link outlives the menu scene):
  //   AdMobManager::Menu = {&MainMenuManager::menureward,
  //                         [] { MainMenuManager::Instance->MenuRewrdGranted(); }};
  // A grant that throws (no menu in the scene: the empty Instance throws) paid nothing, and the
  // pending flag is set again.
  struct MenuLink {
    bool* menureward = nullptr;               // the menu's pending-reward flag
    std::function<void()> MenuRewrdGranted;   // pays the reward on the menu's Instance
  };
  static MenuLink Menu;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  // Banners.
  void LoadAdMobBanner();
  void LoadAdMobBannerAtPosition(AdPosition adPosition_);
  void LoadAdMobAddaptiveBasnner();
  void LoadAdMobRectangle();
  void ShowAdMobBanner();
  void ShowAdMobAddaptiveBanner();
  void ShowAdMobRectangle();
  void HideAdMobBanner();
  void HideAdMobAddaptiveBanner();
  void HideAdMobRectBanner();
  void ChangeBannerPosition(AdPosition adPosition);
  void DestroyAdMobBanner();

  // Interstitial and rewarded adverts.
  void RequestInterstitial();
  void ShowInterstitial();
  void RequestRewardBasedVideo();
  void ShowRewardedVideo();

  // Second network.
  void InitOrlinAd();
  void LoadInerstitialAd();
  void LoadRewardedAd();
  void LoadBannerAd();
  void OnBannerLoaded();
  void OnBannerError(const std::string& message);

  // App-open advert.
  void LoadAppOpenAd();
  void ShowAppOpenAd();
  void RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad);

  // Interstitial events.
  void HandleOnAdLoaded();
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdFailedToLoad(const LoadAdError& error);
  // Rewarded events.
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const LoadAdError& error);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const AdError& error);
  void HandleUserEarnedReward(const Reward& reward);
  void HandleRewardedAdClosed();

  // Second network listener.
  void OnInitializationComplete() override;
  void OnInitializationFailed(OrlinAdsInitializationError error, const std::string& message) override;
  void OnOrlinAdsAdLoaded(const std::string& placementId) override;
  void OnOrlinAdsFailedToLoad(const std::string& placementId, OrlinAdsLoadError error,
                              const std::string& message) override;
  void OnOrlinAdsShowFailure(const std::string& placementId, OrlinAdsShowError error,
                             const std::string& message) override;
  void OnOrlinAdsShowStart(const std::string& placementId) override;
  void OnOrlinAdsShowClick(const std::string& placementId) override;
  void OnOrlinAdsShowComplete(const std::string& placementId, OrlinAdsShowCompletionState state) override;

 private:
  bool MemoryGate() const;
  void RewardGiven();
  void OnAppOpenLoaded(const std::shared_ptr<AppOpenAd>& ad, const LoadAdError* error);
  void ShowAppOpenIfReady();
  Routine appOpenCourtene();

  void ResumeAfterVideo();

  bool pausedForVideo_ = false;  // the time scale is 0 because a second-network advert is playing
  float scaleBeforeVideo_ = 1;   // the time scale it replaced
};

}  // namespace bf
