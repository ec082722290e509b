#include "ads/Adsmnager.h"

#include <stdexcept>

namespace bf {

void Adsmnager::OnEnable() {
  try {
    const AdSize size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
    auto banner = BannerView::Create(bannerAdId, size, AdPosition::Top);
    // The banner of the previous enable is hidden already; release it rather than keep it for good.
    if (bannerView && bannerView != banner) bannerView->Destroy();
    bannerView = banner;
    AdRequest request;
    bannerView->LoadAd(request);
  } catch (const std::exception&) {
  }
}

void Adsmnager::OnDisable() {
  try {
    if (bannerView) bannerView->Hide();
  } catch (const std::exception&) {
  }
}

void Adsmnager::OnDestroy() {
  try {
    if (bannerView) bannerView->Destroy();
  } catch (const std::exception&) {
  }
}

}  // namespace bf
