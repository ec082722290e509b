/*
 * Forwards each request to the matching ad manager call, and the end of a mission to the SDK
 * runtime; either is skipped when its receiver is absent.
 */
#include "gameplay/MissionAds.h"

#include "ads/AdMobManager.h"
#include "platform/sdk/SdkRuntime.h"

namespace bf {

void MissionAds::Request(AdCall call) {
  // Runs before the manager check, so a watcher sees requests even when no manager exists.
  if (observer) observer(call);
  AdMobManager* ads = AdMobManager::Instance.get();
  if (!ads) return;
  switch (call) {
    case AdCall::HideAdaptiveBanner: ads->HideAdMobAddaptiveBanner(); break;
    case AdCall::HideRectBanner: ads->HideAdMobRectBanner(); break;
    case AdCall::ShowBanner: ads->ShowAdMobBanner(); break;
    case AdCall::HideBanner: ads->HideAdMobBanner(); break;
    case AdCall::ShowRectangle: ads->ShowAdMobRectangle(); break;
    case AdCall::ShowInterstitial: ads->ShowInterstitial(); break;
  }
}

void MissionAds::MissionOver() {
  if (SdkRuntime* rt = SdkRuntime::Find()) rt->MissionOver();
}

}  // namespace bf
