/*
 * Checks the analytics and advert services against the house network. Events go through
 * FireBaseInit into a file in the test's data folder, which the tests read back as JSON. The
 * manager and banner tests take their settings from the release.json of the content folder, so
 * they also check that its ids reach the components. Time moves by Step and Run, and a requested
 * banner needs some frames before it is visible.
 */
#include "ads/AdsServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/AdsFixture.h"
#include "content/Game.h"
#include "platform/engine/GameObject.h"

namespace bf::test {
namespace {

class AdsServicesTest : public AdsFixture {
 protected:
  // Reads the whole file afresh. parse throws on a line that is not JSON, so an event broken up by
  // a raw newline fails the test here instead of being skipped.
  std::vector<nlohmann::json> AnalyticsLines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dataDir() / kAnalyticsFileName);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  static ReleaseSettings ShippedRelease() {
    ReleaseSettings r;
    const std::string error = LoadReleaseSettings(FindContentFolder() / "release.json", r);
    EXPECT_EQ(error, "");
    return r;
  }
};

TEST_F(AdsServicesTest, EachAnalyticsCallIsOneLineWithItsNameAsGiven) {
  auto* analytics = Make("Services")->AddComponent<FireBaseInit>();
  ASSERT_EQ(FireBaseInit::instance, analytics);
  // The repeated name must give two lines and the empty name still gives one. The quote and the
  // newline must be escaped in the file, or reading by lines would cut that event in two.
  const std::vector<std::string> names = {"GamePlay Scense Is Loaded", "GamePlay Scense Is Loaded",
                                          "quote \" and\nnewline", ""};
  for (const auto& n : names) analytics->Custom_Analytics(n);
  const auto lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(lines[i]["event"], names[i]);
    EXPECT_TRUE(lines[i]["time"].is_string());
  }
  EXPECT_EQ(engine().log.Count("GamePlay Scense Is Loaded"), 2);
}

TEST_F(AdsServicesTest, AnalyticsFailuresNeverReachTheCaller) {
  auto* analytics = Make("Services")->AddComponent<FireBaseInit>();
  // Nothing here makes this folder, so a file in it cannot be opened; the name must still reach
  // the engine log.
  rt->analyticsPath = dataDir() / "missing-folder" / kAnalyticsFileName;
  EXPECT_NO_THROW(analytics->Custom_Analytics("GamePlay Scense Is Loaded"));
  EXPECT_TRUE(Logged("GamePlay Scense Is Loaded"));
}

TEST_F(AdsServicesTest, ServicesMadeInTheSplashAreReachedFromEveryScene) {
  const ReleaseSettings release = ShippedRelease();
  engine().RegisterScene(0, "Splash", [&](Scene&) { AddAdServices(GameObject::Create("Services"), release); });
  engine().RegisterScene(2, "Gameplay", [](Scene&) {});
  engine().LoadSceneNow(0);
  Step(2, kDt);
  AdMobManager* made = AdMobManager::Instance.get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->interstitialAdIds, release.units.interstitials);
  EXPECT_EQ(made->_androidGameId, release.androidGameId);
  EXPECT_EQ(made->lowMemoryMB, release.lowMemoryMB);

  // Scene 0 comes up a second time here and runs AddAdServices again, yet Instance must stay the
  // manager made first. Four loads with one event each give the four lines counted below.
  for (int scene : {1, 2, 0, 2}) {
    SceneManager::LoadSceneAsync(scene);
    Step(2, kDt);
    SCOPED_TRACE(scene);
    EXPECT_EQ(AdMobManager::Instance, made) << "one manager for the whole run";
    ASSERT_TRUE(FireBaseInit::instance);
    FireBaseInit::instance->Custom_Analytics("GamePlay Scense Is Loaded");
  }
  EXPECT_EQ(AnalyticsLines().size(), 4u);
}

TEST_F(AdsServicesTest, AuxiliaryBannerKeepsOneVisibleBannerAcrossReEnables) {
  const ReleaseSettings release = ShippedRelease();
  GameObject* host = Make("Banner");
  Adsmnager* aux = AddAuxiliaryBanner(host, release);
  Run(1.0);
  ASSERT_TRUE(aux->bannerView);
  EXPECT_EQ(aux->bannerView->adUnitId(), release.units.auxiliaryBanner);
  EXPECT_TRUE(aux->bannerView->visible()) << "shown as soon as it is loaded";
  // Each round takes the banner down and loads another: the first load and two rounds make three
  // requests, but one visible banner. Run(1.0) is 20 frames of 0.05 s, well past the 0.3 s
  // latency.
  for (int i = 0; i < 2; ++i) {
    host->SetActive(false);
    EXPECT_EQ(rt->VisibleBannerCount(), 0);
    host->SetActive(true);
    Run(1.0);
  }
  EXPECT_EQ(rt->VisibleBannerCount(), 1);
  EXPECT_EQ(Units("banner").size(), 3u);
  // Taken before Destroy, because aux goes with its host and cannot be asked afterwards.
  auto last = aux->bannerView;
  Destroy(host);
  Step(1, kDt);
  EXPECT_TRUE(last->destroyed());
  EXPECT_TRUE(rt->banners().empty());
}

}  // namespace
}  // namespace bf::test
