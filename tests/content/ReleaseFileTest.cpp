// A bad release.json stops the start with one message naming the file, the entry and the fault;
// each case is the shipped file with one thing broken.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/sdk/ReleaseSettings.h"

namespace bf {
namespace {

using nlohmann::json;

// Reads the file anew on each call, so a case can break its copy without touching the next one. If
// the file cannot be opened the text is empty, json::parse throws and the test fails.
json Shipped() {
  std::ifstream in(std::string(BRAKENFELL_SOURCE_DIR) + "/data/release.json");
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// A row describes its bad file in one of two ways: an edit to the parsed shipped file, or a
// complete text for faults that a json value cannot carry.
struct BadRelease {
  const char* what;
  std::function<void(json&)> breakIt;  // null: `text` is the whole file
  std::string message;                 // after "release.json: "
  // The default lets rows that use `breakIt` end after the message.
  std::string text = {};
};

TEST(ReleaseFile, ShippedFileLoads) {
  ReleaseSettings settings;
  // An empty string means success; anything else is the message.
  EXPECT_EQ(ParseReleaseSettings(Shipped().dump(), "release.json", settings), "");
  EXPECT_GT(settings.appOpenMemoryMB, settings.lowMemoryMB);
}

// The shipped file with the low-memory figure written as `number`, as it stands in the text.
std::string WithLowMemory(const std::string& number) {
  // The number is replaced in the text because a json value could not carry it: 1e400 is past the
  // range of a double, and 18446744073709551616 is 2 to the power 64, one more than the largest
  // 64-bit integer.
  std::string text = Shipped().dump();
  // dump() without an indent writes no spaces, so the name, quotes and colon are found exactly in
  // this form.
  const std::string field = "\"lowMemoryMB\":";
  const size_t at = text.find(field) + field.size();
  // The old number runs up to the next comma or closing brace, whichever comes first, so this
  // works whether or not the field is the last in its section.
  return text.substr(0, at) + number + text.substr(text.find_first_of(",}", at));
}

TEST(ReleaseFile, BadFileStopsWithOneMessageNamingTheEntry) {
  // Positions in the messages can be checked by hand: the first text is 18 characters long and
  // breaks off after its comma, so the parser stops at column 19, just past the end. The misspelt
  // section is a copy and the right one stays in place, so the unknown name is the only fault.
  const BadRelease cases[] = {
      {"not JSON", nullptr, "malformed JSON: parse error at line 1, column 19", R"({"testAds": false,)"},
      {"empty file", nullptr, "malformed JSON: parse error at line 1, column 1", ""},
      {"a number past any float", nullptr, "malformed JSON: the number 1e400 is outside the range of a number",
       WithLowMemory("1e400")},
      {"a whole number past 64 bits", nullptr,
       "memory.lowMemoryMB: must be a whole number from 0 to 1048576 (found 1.8446744073709552e+19)",
       WithLowMemory("18446744073709551616")},
      {"top level a list", nullptr, "(top level): must be an object", "[1]"},
      {"missing switch", [](json& j) { j.erase("testAds"); }, "testAds: is missing"},
      {"switch as number", [](json& j) { j["testAds"] = 1; }, "testAds: must be true or false"},
      {"misspelt section", [](json& j) { j["mobileAd"] = j["mobileAds"]; },
       "mobileAd: is not a known setting"},
      {"unit id a number", [](json& j) { j["mobileAds"]["bannerAdId1"] = 7; },
       "mobileAds.bannerAdId1: must be a text"},
      {"empty unit id", [](json& j) { j["mobileAds"]["rewardVideoAdId"] = ""; },
       "mobileAds.rewardVideoAdId: must not be empty"},
      {"no interstitials outside test mode",
       [](json& j) { j["mobileAds"]["interstitialAdIds"] = json::array(); },
       "mobileAds.interstitialAdIds: must list at least one unit id"},
      {"empty interstitial id", [](json& j) { j["mobileAds"]["interstitialAdIds"][1] = ""; },
       "mobileAds.interstitialAdIds[1]: must be a non-empty text"},
      {"game id missing", [](json& j) { j["secondNetwork"].erase("iOSGameId"); },
       "secondNetwork.iOSGameId: is missing"},
      {"memory negative", [](json& j) { j["memory"]["lowMemoryMB"] = -1; },
       "memory.lowMemoryMB: must be a whole number from 0 to 1048576 (found -1)"},
      {"memory beyond 32 bits", [](json& j) { j["memory"]["appOpenMemoryMB"] = 4294967296ll; },
       "memory.appOpenMemoryMB: must be a whole number"},
      {"memory fraction", [](json& j) { j["memory"]["lowMemoryMB"] = 10.5; },
       "memory.lowMemoryMB: must be a whole number"},
      {"app-open limit not above the low limit",
       [](json& j) { j["memory"]["appOpenMemoryMB"] = j["memory"]["lowMemoryMB"]; },
       "memory.appOpenMemoryMB: must be above lowMemoryMB"},
      {"links a list", [](json& j) { j["links"] = json::array(); }, "links: must be an object"},
      {"more games a text", [](json& j) { j["links"]["moreGames"] = "x"; },
       "links.moreGames: must be a list of texts"},
      {"fill rate above 1", [](json& j) { j["houseNetwork"]["fillRate"] = 1.5; },
       "houseNetwork.fillRate: must be a number from 0 to 1"},
      {"latency a text", [](json& j) { j["houseNetwork"]["latencySeconds"] = "1"; },
       "houseNetwork.latencySeconds: must be a number"},
  };
  for (const BadRelease& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.text;
    // The test is on the function and not on `text`, because an empty text is itself a case, the
    // empty file. Calling an empty std::function would throw.
    if (c.breakIt) {
      json j = Shipped();
      c.breakIt(j);
      text = j.dump();
    }
    ReleaseSettings settings;
    // A mark to show whether a refused file leaks into the settings. In the "links a list" row,
    // for example, the memory section is still good, so copying values before the whole file is
    // checked would replace the 77.
    settings.lowMemoryMB = 77;
    const std::string error = ParseReleaseSettings(text, "release.json", settings);
    // Only the start of the message is compared, so a row may leave out the closing detail, such
    // as the value found.
    EXPECT_EQ(error.rfind("release.json: " + c.message, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(settings.lowMemoryMB, 77) << "a rejected file changed the settings";
  }
}

}  // namespace
}  // namespace bf
