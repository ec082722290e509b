/*
 * Checks the listener-based video network: initialise, load a placement, show it, and hear how it
 * ended. Recorder turns each callback into a line of text, so a test can compare the whole
 * sequence at once. Answers come on later frames, which is why calls are followed by Run or Step.
 * A load is good for one show, and loads made before initialisation are refused.
 */
#include "platform/sdk/OrlinAds.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/SdkFixture.h"

namespace bf::test {
namespace {

using Strings = std::vector<std::string>;

// Writes every callback as one line, the way the game's listener logs them.
class Recorder : public Component,
                 public IOrlinAdsInitializationListener,
                 public IOrlinAdsLoadListener,
                 public IOrlinAdsShowListener {
 public:
  // Lines stand in the order of arrival, so comparisons with this list check order as well as
  // content.
  Strings seen;
  void OnInitializationComplete() override { seen.push_back("init"); }
  void OnInitializationFailed(OrlinAdsInitializationError e, const std::string&) override {
    seen.push_back(fmt::format("init failed {}", Name(e)));
  }
  void OnOrlinAdsAdLoaded(const std::string& p) override { seen.push_back("loaded " + p); }
  void OnOrlinAdsFailedToLoad(const std::string& p, OrlinAdsLoadError e, const std::string&) override {
    seen.push_back(fmt::format("load failed {} {}", p, Name(e)));
  }
  void OnOrlinAdsShowFailure(const std::string& p, OrlinAdsShowError e, const std::string&) override {
    seen.push_back(fmt::format("show failed {} {}", p, Name(e)));
  }
  void OnOrlinAdsShowStart(const std::string& p) override { seen.push_back("start " + p); }
  void OnOrlinAdsShowClick(const std::string& p) override { seen.push_back("click " + p); }
  void OnOrlinAdsShowComplete(const std::string& p, OrlinAdsShowCompletionState s) override {
    seen.push_back(fmt::format("complete {} {}", p, Name(s)));
  }
};

class OrlinAdsTest : public SdkFixture {
 protected:
  Recorder* rec = nullptr;
  // Runs after the fixture's constructor, so the network is installed and the scene loaded before
  // the listener is made.
  void SetUp() override { rec = Make("Listener")->AddComponent<Recorder>(); }
  // The 0.6 s wait outlasts the 0.5 s latency, so the answer has arrived when this returns.
  void Initialise(const std::string& gameId = "brakenfell-android") {
    OrlinAds::Initialize(gameId, false, rec);
    Run(0.6);
  }
};

TEST_F(OrlinAdsTest, InitialisationAnswersLaterAndNeedsAGameId) {
  OrlinAds::Initialize("", false, rec);
  EXPECT_TRUE(rec->seen.empty());
  Run(0.6);
  EXPECT_EQ(rec->seen, Strings{"init failed INVALID_ARGUMENT"});
  EXPECT_FALSE(OrlinAds::isInitialized());

  rec->seen.clear();
  // An earlier failure does not block a second attempt with a proper id.
  Initialise();
  EXPECT_EQ(rec->seen, Strings{"init"});
  EXPECT_TRUE(OrlinAds::isInitialized());
  EXPECT_FALSE(rt->video.testMode);
}

TEST_F(OrlinAdsTest, PlacementsLoadOnlyAfterInitialisationAndShowOnce) {
  OrlinAds::Load("video", rec);
  // A single frame is enough: the refusal does not wait for the network's latency.
  Step(1, kDt);
  Initialise();
  OrlinAds::Load("video", rec);
  Run(0.6);
  OrlinAds::Show("video", rec);
  Step(1, kDt);
  // The first video is still running, as no "complete" line has come. The answer is NOT_READY
  // because its start already used up the load.
  OrlinAds::Show("video", rec);
  Step(1, kDt);
  EXPECT_EQ(rec->seen, (Strings{"load failed video NOT_INITIALIZED", "init", "loaded video", "start video",
                                "show failed video NOT_READY"}));
}

TEST_F(OrlinAdsTest, ShowCompletesAsWatchedOrSkipped) {
  rt->autoClose = false;
  Initialise();
  struct Case {
    double watch;
    const char* state;
  };
  // Stopping 0.1 s after the skip button appears counts as SKIPPED, and 0.1 s past the full length
  // as COMPLETED.
  for (const Case c : {Case{rt->settings.videoSkipAfter + 0.1, "SKIPPED"}, Case{rt->settings.videoLength + 0.1, "COMPLETED"}}) {
    SCOPED_TRACE(c.state);
    OrlinAds::Load("rewardedVideo", rec);
    Run(0.6);
    // Drops the "loaded" line, and on the second pass the lines of the first, so that only this
    // showing is compared.
    rec->seen.clear();
    OrlinAds::Show("rewardedVideo", rec);
    Run(1.0);
    // Holds only while videoSkipAfter is longer than the one second just run.
    EXPECT_FALSE(rt->CloseFullScreen()) << "no skip button yet";
    // The second already run is taken off, so the total watched is c.watch.
    Run(c.watch - 1.0);
    rt->ClickFullScreen();
    ASSERT_TRUE(rt->CloseFullScreen());
    Step(1, kDt);
    EXPECT_EQ(rec->seen, (Strings{"start rewardedVideo", "click rewardedVideo",
                                  std::string("complete rewardedVideo ") + c.state}));
    OrlinAds::Show("rewardedVideo", rec);
    Step(1, kDt);
    EXPECT_EQ(rec->seen.back(), "show failed rewardedVideo NOT_READY") << "a shown placement must load again";
  }
}

TEST_F(OrlinAdsTest, DestroyedListenerHearsNothing) {
  Initialise();
  OrlinAds::Load("video", rec);
  rec->seen.clear();
  // The load is still waiting for its answer, which falls due during the Run below when its
  // listener no longer exists. rec must not be used from here on.
  Destroy(rec->gameObject());
  EXPECT_NO_FATAL_FAILURE(Run(0.6));
}

TEST_F(OrlinAdsTest, BannerLoadsAtItsPositionThroughItsCallbacks) {
  Strings seen;
  // The first function hears a successful load, the second an error. Both write to the local list,
  // which outlives every Run in this test.
  BannerLoadOptions options{[&] { seen.push_back("loaded"); }, [&](const std::string&) { seen.push_back("error"); }};
  OrlinAds::Banner::Load("banner", options);
  Step(1, kDt);
  EXPECT_EQ(seen, Strings{"error"}) << "not initialised";
  Initialise();
  OrlinAds::Banner::SetPosition(OrlinBannerPosition::BOTTOM_CENTER);
  OrlinAds::Banner::Load("banner", options);
  Run(0.6);
  EXPECT_EQ(seen, (Strings{"error", "loaded"}));
  // A loaded banner stays hidden until Show, which then puts it at the position chosen before the
  // load.
  EXPECT_FALSE(rt->video.bannerVisible);
  OrlinAds::Banner::Show("banner");
  EXPECT_TRUE(rt->video.bannerVisible);
  EXPECT_EQ(rt->video.bannerPosition, OrlinBannerPosition::BOTTOM_CENTER);
  OrlinAds::Banner::Hide();
  EXPECT_FALSE(rt->video.bannerVisible);
}

}  // namespace
}  // namespace bf::test
