// A banner of its own, apart from the ad manager's: a new adaptive banner at the top each time the
// component is enabled, hidden when it is disabled, destroyed with the component.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/sdk/MobileAds.h"

namespace bf {

class Adsmnager : public Component {
 public:
  std::shared_ptr<BannerView> bannerView;
  std::string bannerAdId;  // a release setting

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace bf
