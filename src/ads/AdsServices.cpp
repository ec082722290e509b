#include "ads/AdsServices.h"

#include "platform/engine/GameObject.h"

namespace bf {

void ApplyRelease(AdMobManager& ads, const ReleaseSettings& r) {
  ads.testAds = r.testAds;
  ads.AppOpenID = r.units.appOpen;
  ads.bannerAdId1 = r.units.banner;
  ads.AddaptivebannerAdId = r.units.adaptiveBanner;
  ads.bannerRectangle = r.units.rectangleBanner;
  ads.interstitialAdId = r.units.interstitialTest;
  ads.interstitialAdIds = r.units.interstitials;
  ads.rewardVideoAdId = r.units.rewarded;
  ads._androidGameId = r.androidGameId;
  ads._iOSGameId = r.iOSGameId;
  ads.lowMemoryMB = r.lowMemoryMB;
  ads.appOpenMemoryMB = r.appOpenMemoryMB;
}

void ApplyRelease(Adsmnager& banner, const ReleaseSettings& r) { banner.bannerAdId = r.units.auxiliaryBanner; }

GameObject* EnsureAdsServices(const ReleaseSettings& release) {
  if (AdMobManager::Instance) return AdMobManager::Instance->gameObject();
  GameObject* go = GameObject::Create("AdMobManager");
  // Fields are set before Start, which is where the manager first reads them.
  ApplyRelease(*go->AddComponent<AdMobManager>(), release);
  go->AddComponent<FireBaseInit>();
  DontDestroyOnLoad(go);
  return go;
}

}  // namespace bf
