/*
 * Checks the four advert formats against the house network, which answers 0.5 seconds after a
 * request. Calls such as LoadAd and Show return at once, and their results reach the listeners
 * only when the engine steps, so the tests alternate calls with Run or Step. Run(0.6) is the usual
 * wait for a load. Full-screen adverts share one slot in the runtime, and its autoClose flag
 * decides whether they close by themselves or wait for CloseFullScreen.
 */
#include "platform/sdk/MobileAds.h"

#include <gtest/gtest.h>

#include "platform/sdk/SdkFixture.h"

namespace bf::test {
namespace {

using Strings = std::vector<std::string>;

class MobileAdsTest : public SdkFixture {};

TEST_F(MobileAdsTest, EventsReachTheGameOnLaterFramesOnly) {
  auto ad = InterstitialAd::Create("house/i");
  ad->OnAdLoaded.AddListener(Note("loaded"));
  ad->OnAdOpening.AddListener(Note("opening"));
  ad->OnAdClosed.AddListener(Note("closed"));
  ad->LoadAd(AdRequest{});
  EXPECT_TRUE(events.empty()) << "never inside the call";
  // Eight frames of 0.05 s stop short of the 0.5 s latency; the next Run brings the total to 0.6 s
  // and passes it.
  Run(0.4);
  EXPECT_TRUE(events.empty()) << "not before the latency";
  EXPECT_FALSE(ad->IsLoaded());
  Run(0.2);
  EXPECT_EQ(events, Strings{"loaded"});

  ad->Show();
  // Show takes the screen at once, but the opening event waits for the next frame.
  EXPECT_EQ(events, Strings{"loaded"});
  ASSERT_TRUE(rt->fullScreen());
  Step(1, kDt);
  EXPECT_EQ(events, (Strings{"loaded", "opening"}));
  ad->Show();  // shown once per load
  // Nothing here closes the advert by hand: autoClose is on by default in this fixture. The
  // repeated Show above must leave no second "opening" in the list.
  Run(rt->settings.interstitialCloseAfter + 0.1);
  EXPECT_EQ(events, (Strings{"loaded", "opening", "closed"}));
  EXPECT_FALSE(rt->fullScreen());
}

TEST_F(MobileAdsTest, FillRateDecidesLoadsAndTestUnitsAlwaysFill) {
  struct Case {
    double fillRate;
    std::string unit;
    bool fills;
  };
  // Rates of 0 and 1 take chance out of the result. The test unit fills even at 0, and an empty
  // unit id fails even at 1.
  for (const Case& c : {Case{0.0, "house/i", false}, Case{1.0, "house/i", true},
                        Case{0.0, TestAdUnits::Interstitial, true}, Case{1.0, "", false}}) {
    SCOPED_TRACE(c.unit + " at " + std::to_string(c.fillRate));
    rt->settings.fillRate = c.fillRate;
    auto ad = InterstitialAd::Create(c.unit);
    std::string error;
    ad->OnAdFailedToLoad.AddListener([&](const LoadAdError& e) { error = e.GetMessage(); });
    ad->LoadAd(AdRequest{});
    Run(0.6);
    EXPECT_EQ(ad->IsLoaded(), c.fills);
    // Either the advert is loaded or an error text has arrived, never both or neither.
    EXPECT_EQ(error.empty(), c.fills);
  }
}

TEST_F(MobileAdsTest, RewardedPaysOnlyWhenWatchedToTheEnd) {
  // With autoClose on, the runtime would end the advert itself and the early close could not be
  // tried.
  rt->autoClose = false;
  for (const bool watch : {false, true}) {
    SCOPED_TRACE(watch);
    events.clear();
    auto ad = RewardedAd::Create("house/r");
    ad->OnUserEarnedReward.AddListener([this](const Reward&) { events.push_back("earned"); });
    ad->OnAdClosed.AddListener(Note("closed"));
    ad->LoadAd(AdRequest{});
    Run(0.6);
    ad->Show();
    // A rewarded advert can be closed after one second, before its end, at the price of the
    // reward. An interstitial refuses an early close instead.
    Run(watch ? rt->settings.rewardedLength + 0.1 : 1.0);
    ASSERT_TRUE(rt->CloseFullScreen());
    Step(1, kDt);
    // The reward must come before the close, so a game may settle it by the time OnAdClosed runs.
    EXPECT_EQ(events, watch ? (Strings{"earned", "closed"}) : Strings{"closed"});
    // The same object serves the next load.
    ad->LoadAd(AdRequest{});
    Run(0.6);
    EXPECT_TRUE(ad->IsLoaded());
  }
}

TEST_F(MobileAdsTest, HeadlessRuntimeClosesEachAdvertAfterItsMinimumTime) {
  ASSERT_TRUE(rt->autoClose);
  auto rewarded = RewardedAd::Create("house/r");
  bool earned = false;
  rewarded->OnUserEarnedReward.AddListener([&](const Reward&) { earned = true; });
  rewarded->LoadAd(AdRequest{});
  Run(0.6);
  rewarded->Show();
  // One second short of the full length the advert must still be up; the next 1.1 s carry it 0.1 s
  // past the end.
  Run(rt->settings.rewardedLength - 1);
  EXPECT_TRUE(rt->fullScreen()) << "not before it can be earned";
  Run(1.1);
  EXPECT_FALSE(rt->fullScreen());
  EXPECT_TRUE(earned);
}

TEST_F(MobileAdsTest, CloseButtonAppearsOnlyAfterTheWait) {
  rt->autoClose = false;
  auto ad = InterstitialAd::Create("house/i");
  ad->LoadAd(AdRequest{});
  Run(0.6);
  ad->Show();
  Run(rt->settings.interstitialCloseAfter - 1);
  // A refused close returns false and leaves the advert on screen.
  EXPECT_FALSE(rt->CloseFullScreen());
  EXPECT_TRUE(rt->fullScreen());
  Run(1.1);
  EXPECT_TRUE(rt->CloseFullScreen());
}

TEST_F(MobileAdsTest, OneFullScreenAdvertAtATime) {
  auto first = InterstitialAd::Create("house/i");
  auto second = RewardedAd::Create("house/r");
  std::string failure;
  second->OnAdFailedToShow.AddListener([&](const AdError& e) { failure = e.GetMessage(); });
  first->LoadAd(AdRequest{});
  second->LoadAd(AdRequest{});
  Run(0.6);
  first->Show();
  second->Show();
  Step(1, kDt);
  EXPECT_EQ(failure, "Another ad is already showing.");
  EXPECT_EQ(rt->fullScreen()->owner, first.get());
  // Being refused the screen does not use up the load, unlike a show that went ahead.
  EXPECT_TRUE(second->IsLoaded()) << "still there for a later show";
}

TEST_F(MobileAdsTest, BannersAreVisibleOnceLoadedAndNotHidden) {
  auto b = BannerView::Create("house/b", AdSize::Banner, AdPosition::Bottom);
  b->LoadAd(AdRequest{});
  EXPECT_FALSE(b->visible());
  Run(0.6);
  EXPECT_TRUE(b->visible());
  b->Hide();
  EXPECT_EQ(rt->VisibleBannerCount(), 0);
  // A position set while the banner is hidden is kept and applies when it is shown again.
  b->SetPosition(AdPosition::Top);
  b->Show();
  EXPECT_EQ(b->position(), AdPosition::Top);
  EXPECT_EQ(rt->VisibleBannerCount(), 1);
  b->Destroy();
  EXPECT_TRUE(rt->banners().empty());
  // After Destroy the banner can no longer be shown, but destroying it again is harmless.
  EXPECT_THROW(b->Show(), SdkError);
  EXPECT_NO_THROW(b->Destroy());
}

TEST_F(MobileAdsTest, AppOpenLoadAnswersThroughItsCallback) {
  struct Case {
    std::string unit;
    bool loads;
  };
  for (const Case& c : {Case{"house/app-open", true}, Case{"", false}}) {
    SCOPED_TRACE(c.unit);
    std::shared_ptr<AppOpenAd> got;
    std::string error;
    bool called = false;
    // One callback serves both results: an advert with a null error, or a null advert with an
    // error. The error text is copied inside the callback, so the test does not depend on how long
    // the pointer stays valid.
    AppOpenAd::Load(c.unit, ScreenOrientation::LandscapeLeft, AdRequest{},
                    [&](std::shared_ptr<AppOpenAd> ad, const LoadAdError* e) {
                      called = true;
                      got = ad;
                      if (e) error = e->GetMessage();
                    });
    EXPECT_FALSE(called);
    Run(0.6);
    ASSERT_TRUE(called);
    EXPECT_EQ(got != nullptr, c.loads);
    EXPECT_EQ(error.empty(), c.loads);
    if (got) {
      EXPECT_TRUE(got->CanShowAd());
      EXPECT_EQ(got->orientation(), ScreenOrientation::LandscapeLeft);
      EXPECT_FALSE(got->GetResponseInfo().ToString().empty());
      got->Show();
      // Showing uses up the advert at once, while it is still on screen.
      EXPECT_FALSE(got->CanShowAd());
      got->Destroy();
      EXPECT_FALSE(rt->fullScreen()) << "a destroyed advert leaves the screen";
    }
  }
}

// Uses plain TEST, since SdkFixture would install a runtime in its constructor. AppOpenAd::Load
// throws directly here instead of answering through its callback, which is null.
TEST(MobileAdsWithoutRuntime, EveryEntryPointThrowsSdkError) {
  Engine engine;
  EXPECT_THROW(BannerView::Create("b", AdSize::Banner, AdPosition::Top), SdkError);
  EXPECT_THROW(InterstitialAd::Create("i"), SdkError);
  EXPECT_THROW(RewardedAd::Create("r"), SdkError);
  EXPECT_THROW(AppOpenAd::Load("a", ScreenOrientation::LandscapeLeft, AdRequest{}, nullptr), SdkError);
}

}  // namespace
}  // namespace bf::test
