// Keeps the ad manager and the analytics entry point reachable from every scene: one object, made
// once by the splash scene with the release settings and kept across scene loads; every scene then
// reaches them through AdMobManager::Instance and FireBaseInit::instance.
#pragma once

#include "ads/AdMobManager.h"
#include "ads/Adsmnager.h"
#include "ads/FireBaseInit.h"
#include "platform/sdk/ReleaseSettings.h"

namespace bf {

// Puts AdMobManager and FireBaseInit, set up from `release`, on `host` and marks `host` to survive
// scene loads. When a manager already lives (a second pass through the splash scene), nothing is
// added and the living one is returned: two managers would each own banners and requests.
AdMobManager* AddAdServices(GameObject* host, const ReleaseSettings& release);

// The object carrying AdMobManager and FireBaseInit: the existing one when AdMobManager::Instance is
// set, else a new one ("AdMobManager") made by AddAdServices.
GameObject* EnsureAdsServices(const ReleaseSettings& release);

// The release's ids and limits on the components.
void ApplyRelease(AdMobManager& ads, const ReleaseSettings& release);
void ApplyRelease(Adsmnager& banner, const ReleaseSettings& release);

// An auxiliary banner on `host`, with its unit id from the release set before its first enable.
Adsmnager* AddAuxiliaryBanner(GameObject* host, const ReleaseSettings& release);

}  // namespace bf
