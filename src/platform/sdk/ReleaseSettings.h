// The release's settings (data/release.json): advert unit ids, the second network's game ids, the
// test-mode switch, the memory limits for adverts, store and web links, the house network's fill
// rate and latency, and the pacing of interstitials. Validated when loaded.
#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/SdkRuntime.h"

namespace bf {

struct ReleaseSettings {
  bool testAds = false;
  struct Units {
    std::string appOpen;
    std::string banner;
    std::string adaptiveBanner;
    std::string rectangleBanner;
    std::string interstitialTest;  // the interstitial used in test mode
    std::vector<std::string> interstitials;
    std::string rewarded;
    std::string auxiliaryBanner;   // the banner that Adsmnager owns
  } units;
  std::string androidGameId;
  std::string iOSGameId;
  int lowMemoryMB = 1024;     // at or below: no adverts at all
  int appOpenMemoryMB = 2000; // the app-open advert shows from here on
  struct Links {
    std::string storeAppPrefix;   // + package identifier: the store app's page
    std::string storePagePrefix;  // + package identifier: the web page shared by players
    std::vector<std::string> moreGames;
    std::string privacyPolicy;
  } links;
  HouseNetworkSettings house;
};

// Reads and checks the file. Returns "" on success; otherwise one message naming the file, the
// entry and what is wrong, and `out` is left as it was.
// The reason a JSON document could not be parsed, without the library's prefix, e.g. "malformed
// JSON: parse error at line 3, column 5: ..."; shared by every loader of the game's data files.
std::string DescribeJsonError(const std::exception& e);

std::string LoadReleaseSettings(const std::filesystem::path& file, ReleaseSettings& out);
// The same for a text already in memory; `fileName` is used in the message.
std::string ParseReleaseSettings(std::string_view text, std::string_view fileName, ReleaseSettings& out);

}  // namespace bf
