// Keeps the ad manager and the analytics entry point reachable from every scene: one object, made
// once with the release settings and kept across scene loads.
#pragma once

#include "ads/AdMobManager.h"
#include "ads/Adsmnager.h"
#include "ads/FireBaseInit.h"
#include "platform/sdk/ReleaseSettings.h"

namespace bf {

// The object carrying AdMobManager and FireBaseInit: the existing one when AdMobManager::Instance is
// set, else a new one marked to survive scene loads. Scene builders call it first; it is cheap.
GameObject* EnsureAdsServices(const ReleaseSettings& release);

// The release's ids and limits on the components.
void ApplyRelease(AdMobManager& ads, const ReleaseSettings& release);
void ApplyRelease(Adsmnager& banner, const ReleaseSettings& release);

}  // namespace bf
