/*
 * Checks the reader of the release settings, first on the shipped file and then on copies of it
 * with one entry spoiled. The loader and the parser report through their returned text: empty for
 * success, otherwise a message naming the file and the entry. On failure the caller's settings
 * must stay as they were.
 */
#include "platform/sdk/ReleaseSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdk/MobileAds.h"

namespace bf::test {
namespace {

// Built from the source folder given at compile time, so the test does not depend on the working
// directory.
const std::filesystem::path kShipped = std::filesystem::path(BRAKENFELL_SOURCE_DIR) / "data" / "release.json";

TEST(ReleaseSettings, ShippedFileLoadsAndItsTestUnitIsTheSdks) {
  ReleaseSettings r;
  ASSERT_EQ(LoadReleaseSettings(kShipped, r), "");
  // Ties the id in the file to the SDK's constant, so that changing only one of them fails here.
  EXPECT_EQ(r.units.interstitialTest, TestAdUnits::Interstitial);
  EXPECT_EQ(r.units.interstitials.size(), 3u);
  EXPECT_EQ(r.lowMemoryMB, 1024);
  EXPECT_EQ(r.appOpenMemoryMB, 2000);
  EXPECT_FALSE(r.links.storeAppPrefix.empty());
  EXPECT_EQ(r.house.interstitialIntervalSeconds, 180.0);
  EXPECT_TRUE(r.house.interstitialsAfterFirstMission);
}

TEST(ReleaseSettings, BadFilesNameTheEntryAndLeaveTheSettingsAlone) {
  std::ifstream in(kShipped);
  const nlohmann::json good = nlohmann::json::parse(in);
  struct Case {
    nlohmann::json::json_pointer at;
    nlohmann::json value;  // null: remove the entry
    std::string message;
  };
  using P = nlohmann::json::json_pointer;
  // Paths in messages use dots and brackets: "/mobileAds/interstitialAdIds/1" is reported as
  // mobileAds.interstitialAdIds[1]. Names are case-sensitive, so bannerAdID1 is an unknown entry
  // beside the valid bannerAdId1.
  const std::vector<Case> cases = {
      {P("/mobileAds/bannerAdId1"), nullptr, "release.json: mobileAds.bannerAdId1: is missing"},
      {P("/mobileAds/bannerAdId1"), "", "release.json: mobileAds.bannerAdId1: must not be empty"},
      {P("/mobileAds/interstitialAdIds"), nlohmann::json::array(),
       "release.json: mobileAds.interstitialAdIds: must list at least one unit id unless testAds is on"},
      {P("/mobileAds/interstitialAdIds/1"), 7, "release.json: mobileAds.interstitialAdIds[1]: must be a non-empty text"},
      {P("/testAds"), "yes", "release.json: testAds: must be true or false"},
      {P("/memory/appOpenMemoryMB"), 1000, "release.json: memory.appOpenMemoryMB: must be above lowMemoryMB (1024)"},
      {P("/houseNetwork/fillRate"), 1.5, "release.json: houseNetwork.fillRate: must be a number from 0 to 1 (found 1.5)"},
      {P("/mobileAds/bannerAdID1"), "x", "release.json: mobileAds.bannerAdID1: is not a known setting"},
      {P("/adPacing/interstitialIntervalSeconds"), -1,
       "release.json: adPacing.interstitialIntervalSeconds: must be a number from 0 to 86400 (found -1)"},
      {P("/adPacing/interstitialsAfterFirstMission"), nullptr, "release.json: adPacing.interstitialsAfterFirstMission: is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.to_string());
    nlohmann::json doc = good;
    // Storing null would leave the key in place, so the entry is erased from its parent object to
    // make it truly missing.
    if (c.value.is_null())
      doc[c.at.parent_pointer()].erase(c.at.back());
    else
      doc[c.at] = c.value;
    ReleaseSettings r;
    // A marker value: if the parser filled in settings before it found the error, this text would
    // be overwritten.
    r.androidGameId = "kept";
    EXPECT_EQ(ParseReleaseSettings(doc.dump(), "release.json", r), c.message);
    EXPECT_EQ(r.androidGameId, "kept");
  }
  ReleaseSettings r;
  // rfind from position 0 matches only at the start, so the rest of the JSON library's wording is
  // left open.
  EXPECT_EQ(ParseReleaseSettings("{", "release.json", r).rfind("release.json: malformed JSON: parse error at line 1", 0),
            0u);
}

}  // namespace
}  // namespace bf::test
