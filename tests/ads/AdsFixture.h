// An engine with the house network installed and an AdMobManager on one object, the system memory
// chosen per test, and a stand-in for the main menu's reward (its pending flag and a grant counter).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdMobManager.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/SdkHost.h"
#include "platform/sdk/SdkRuntime.h"
#include "support/EngineFixture.h"

namespace bf::test {

class AdsFixture : public EngineFixture {
 protected:
  static constexpr float kDt = 0.05f;

  AdsFixture() {
    HouseNetworkSettings house;
    house.latencySeconds = 0.3;
    house.fillRate = 1.0;
    rt = &InstallSdk(engine(), {dataDir(), house, true});
    menureward = false;
    grants = 0;
    AdMobManager::Menu = {&menureward, [] { ++grants; }};
    LoadScene(1);
  }
  ~AdsFixture() override { AdMobManager::Menu = {}; }

  // A manager with every unit id set; Start runs on the next frame.
  AdMobManager* MakeManager(int memoryMB = 4096) {
    engine().application.systemMemorySize = memoryMB;
    auto* m = Make("AdMobManager")->AddComponent<AdMobManager>();
    m->_androidGameId = "brakenfell-android";
    m->_iOSGameId = "brakenfell-ios";
    m->AppOpenID = "house/app-open";
    m->bannerAdId1 = "house/banner";
    m->AddaptivebannerAdId = "house/adaptive";
    m->bannerRectangle = "house/rectangle";
    m->interstitialAdId = TestAdUnits::Interstitial;
    m->interstitialAdIds = {"house/i0", "house/i1", "house/i2"};
    m->rewardVideoAdId = "house/rewarded";
    return m;
  }

  void Run(double seconds) { Step(static_cast<int>(seconds / kDt + 0.5), kDt); }

  std::vector<std::string> Units(std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& r : rt->requests)
      if (r.kind == kind) out.push_back(r.unit);
    return out;
  }
  bool LoggedStartingWith(std::string_view prefix) {
    const auto& lines = engine().log.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text.starts_with(prefix); });
  }

  SdkRuntime* rt = nullptr;
  static inline bool menureward = false;
  static inline int grants = 0;
};

}  // namespace bf::test
