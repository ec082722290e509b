/*
 * Builds the advert and analytics components and copies the release settings into them. The order
 * matters: ids go in after AddComponent but before the component first uses them, which is Start
 * for the manager and the first enable for the auxiliary banner. AdMobManager::Instance decides
 * whether anything new is made.
 */
#include "ads/AdsServices.h"

#include "platform/engine/Engine.h"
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

AdMobManager* AddAdServices(GameObject* host, const ReleaseSettings& release) {
  // With a living manager, host stays untouched and release is not applied again.
  if (AdMobManager::Instance) return AdMobManager::Instance.get();
  if (!host) return nullptr;
  // Fields are set before Start, which is where the manager first reads them.
  auto* ads = host->AddComponent<AdMobManager>();
  ApplyRelease(*ads, release);
  // The host may already carry the analytics component, and a second would take over its static
  // instance.
  if (!host->GetComponent<FireBaseInit>()) host->AddComponent<FireBaseInit>();
  DontDestroyOnLoad(host);
  return ads;
}

GameObject* EnsureAdsServices(const ReleaseSettings& release) {
  if (AdMobManager::Instance) return AdMobManager::Instance->gameObject();
  GameObject* go = GameObject::Create("AdMobManager");
  AddAdServices(go, release);
  return go;
}

Adsmnager* AddAuxiliaryBanner(GameObject* host, const ReleaseSettings& release) {
  if (!host) return nullptr;
  // The first enable creates the banner: hold it back until the unit id is in place.
  Engine& engine = Engine::Get();
  // Without the batch, OnEnable would request a banner with an empty unit id.
  engine.BeginBatch();
  auto* banner = host->AddComponent<Adsmnager>();
  ApplyRelease(*banner, release);
  engine.EndBatch();
  return banner;
}

}  // namespace bf
