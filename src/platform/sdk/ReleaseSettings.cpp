/*
 * Turns JSON text into a ReleaseSettings, or into one message saying what is wrong. A loaded file
 * takes the same path as a text in memory: it is parsed, then Read walks it section by section
 * through Obj, whose readers throw Bad at the first broken rule. Bad and the JSON library's parse
 * errors both become the returned message. Read fills a copy, so a refused document leaves the
 * caller's settings untouched.
 */
#include "platform/sdk/ReleaseSettings.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace bf {

namespace {

using nlohmann::json;

struct Bad {
  std::string entry;
  std::string what;
};

// Field readers for one object; every failure names the entry's path.
class Obj {
 public:
  // Keeps a reference to the node, so the document must outlive the reader. Unknown keys are
  // refused before any value is read, so a misspelt name is reported as itself. A key read later
  // must also stand in `known`, or no document could load: present it would be unknown, absent it
  // would be missing.
  Obj(const json& node, std::string path, std::initializer_list<std::string_view> known) : node_(node), path_(std::move(path)) {
    if (!node_.is_object()) throw Bad{Where(""), "must be an object"};
    for (auto it = node_.begin(); it != node_.end(); ++it) {
      bool ok = false;
      for (auto k : known) ok = ok || it.key() == k;
      if (!ok) throw Bad{Where(it.key()), "is not a known setting"};
    }
  }
  const json& Need(std::string_view key) const {
    auto it = node_.find(std::string(key));
    if (it == node_.end()) throw Bad{Where(key), "is missing"};
    return *it;
  }
  Obj Child(std::string_view key, std::initializer_list<std::string_view> known) const {
    return Obj(Need(key), Where(key), known);
  }
  std::string Text(std::string_view key, bool allowEmpty = false) const {
    const json& v = Need(key);
    if (!v.is_string()) throw Bad{Where(key), "must be a text"};
    std::string s = v.get<std::string>();
    if (!allowEmpty && s.empty()) throw Bad{Where(key), "must not be empty"};
    return s;
  }
  // An empty list passes here; a caller that needs an entry checks for itself. Positions count
  // from 0, so a blank third text in moreGames is reported as links.moreGames[2].
  std::vector<std::string> Texts(std::string_view key) const {
    const json& v = Need(key);
    if (!v.is_array()) throw Bad{Where(key), "must be a list of texts"};
    std::vector<std::string> out;
    for (size_t i = 0; i < v.size(); ++i) {
      const std::string at = fmt::format("{}[{}]", key, i);
      if (!v[i].is_string() || v[i].get<std::string>().empty()) throw Bad{Where(at), "must be a non-empty text"};
      out.push_back(v[i].get<std::string>());
    }
    return out;
  }
  bool Bool(std::string_view key) const {
    const json& v = Need(key);
    if (!v.is_boolean()) throw Bad{Where(key), "must be true or false"};
    return v.get<bool>();
  }
  int Int(std::string_view key, int lo, int hi) const {
    const json& v = Need(key);
    // Compared as long long before narrowing to int: 4294967297 would otherwise shrink to 1 and
    // pass. A number written with a fraction, such as 1024.0, is refused even though its value is
    // whole. Both bounds are allowed.
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
      throw Bad{Where(key), fmt::format("must be a whole number from {} to {} (found {})", lo, hi, v.dump())};
    return v.get<int>();
  }
  double Number(std::string_view key, double lo, double hi) const {
    const json& v = Need(key);
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
      throw Bad{Where(key), fmt::format("must be a number from {} to {} (found {})", lo, hi, v.dump())};
    return v.get<double>();
  }
  std::string Where(std::string_view key) const {
    if (key.empty()) return path_.empty() ? "(top level)" : path_;
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }

 private:
  const json& node_;
  std::string path_;
};

// Starts from `defaults`, so settings that the document has no key for, such as the toast time or
// the random seed, keep the caller's values. The keys read here have no fallback: leaving one out
// is an error.
ReleaseSettings Read(const json& doc, const ReleaseSettings& defaults) {
  ReleaseSettings r = defaults;
  Obj top(doc, "", {"testAds", "mobileAds", "secondNetwork", "memory", "links", "houseNetwork", "adPacing"});
  r.testAds = top.Bool("testAds");

  Obj ads = top.Child("mobileAds", {"AppOpenID", "bannerAdId1", "AddaptivebannerAdId", "bannerRectangle",
                                    "interstitialAdId", "interstitialAdIds", "rewardVideoAdId", "auxiliaryBannerAdId"});
  r.units.appOpen = ads.Text("AppOpenID");
  r.units.banner = ads.Text("bannerAdId1");
  r.units.adaptiveBanner = ads.Text("AddaptivebannerAdId");
  r.units.rectangleBanner = ads.Text("bannerRectangle");
  r.units.interstitialTest = ads.Text("interstitialAdId");
  r.units.interstitials = ads.Texts("interstitialAdIds");
  // An empty list is tolerated in test mode, which is why testAds is read before this section.
  if (r.units.interstitials.empty() && !r.testAds)
    throw Bad{ads.Where("interstitialAdIds"), "must list at least one unit id unless testAds is on"};
  r.units.rewarded = ads.Text("rewardVideoAdId");
  r.units.auxiliaryBanner = ads.Text("auxiliaryBannerAdId");

  Obj second = top.Child("secondNetwork", {"androidGameId", "iOSGameId"});
  r.androidGameId = second.Text("androidGameId");
  r.iOSGameId = second.Text("iOSGameId");

  Obj memory = top.Child("memory", {"lowMemoryMB", "appOpenMemoryMB"});
  r.lowMemoryMB = memory.Int("lowMemoryMB", 0, 1 << 20);
  r.appOpenMemoryMB = memory.Int("appOpenMemoryMB", 0, 1 << 20);
  // Equal values are refused as well: with both at 1024, a device of 1024 MB would fall under the
  // no-advert limit and the app-open limit at once.
  if (r.appOpenMemoryMB <= r.lowMemoryMB)
    throw Bad{memory.Where("appOpenMemoryMB"), fmt::format("must be above lowMemoryMB ({})", r.lowMemoryMB)};

  Obj links = top.Child("links", {"storeAppPrefix", "storePagePrefix", "moreGames", "privacyPolicy"});
  r.links.storeAppPrefix = links.Text("storeAppPrefix");
  r.links.storePagePrefix = links.Text("storePagePrefix");
  r.links.moreGames = links.Texts("moreGames");
  r.links.privacyPolicy = links.Text("privacyPolicy");

  Obj house = top.Child("houseNetwork", {"fillRate", "latencySeconds"});
  r.house.fillRate = house.Number("fillRate", 0, 1);
  r.house.latencySeconds = house.Number("latencySeconds", 0, 60);

  // Pacing is a section of its own in the document but lands in the house settings, where
  // SdkRuntime looks for it. The longest interval is one day, 86400 seconds.
  Obj pacing = top.Child("adPacing", {"interstitialIntervalSeconds", "interstitialsAfterFirstMission"});
  r.house.interstitialIntervalSeconds = pacing.Number("interstitialIntervalSeconds", 0, 24 * 3600);
  r.house.interstitialsAfterFirstMission = pacing.Bool("interstitialsAfterFirstMission");
  return r;
}

}  // namespace

std::string DescribeJsonError(const std::exception& e) {
  // nlohmann's texts start with "[json.exception.parse_error.101] "; the rest is worth showing.
  std::string what = e.what();
  if (what.rfind("[json.exception.", 0) == 0)
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
  // A number too large for a double arrives as out_of_range and not as parse_error, so without
  // this branch it would lack the "malformed JSON" wording.
  if (const auto* range = dynamic_cast<const json::out_of_range*>(&e); range && range->id == 406) {
    // "number overflow parsing '1e400'"
    const auto open = what.find('\''), close = what.rfind('\'');
    const std::string number = open != std::string::npos && close > open ? what.substr(open + 1, close - open - 1) : what;
    return fmt::format("malformed JSON: the number {} is outside the range of a number", number);
  }
  if (dynamic_cast<const json::parse_error*>(&e)) return "malformed JSON: " + what;
  return what;
}

std::string ParseReleaseSettings(std::string_view text, std::string_view fileName, ReleaseSettings& out) {
  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    return fmt::format("{}: {}", fileName, DescribeJsonError(e));
  }
  try {
    out = Read(doc, out);
  } catch (const Bad& b) {
    return fmt::format("{}: {}: {}", fileName, b.entry, b.what);
  }
  return {};
}

std::string LoadReleaseSettings(const std::filesystem::path& file, ReleaseSettings& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return fmt::format("{}: cannot be read", file.string());
  std::ostringstream text;
  // An empty file adds nothing here, and the parser then reports the empty text as malformed JSON.
  text << in.rdbuf();
  return ParseReleaseSettings(text.str(), file.string(), out);
}

}  // namespace bf
