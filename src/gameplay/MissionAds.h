// The advert requests a mission makes, sent to the ad manager when one is running. Tests and tools
// can watch the requests in order through `observer`.
#pragma once

#include <functional>

namespace bf {

enum class AdCall { HideAdaptiveBanner, HideRectBanner, ShowBanner, HideBanner, ShowRectangle, ShowInterstitial };

struct MissionAds {
  static inline std::function<void(AdCall)> observer;
  static void Request(AdCall call);
  // The mission is over (won or lost): the advert networks may pace interstitials from it.
  static void MissionOver();
};

}  // namespace bf
