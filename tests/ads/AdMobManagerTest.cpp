/*
 * Drives an ad manager against simulated ad networks and checks the traces it leaves: requested
 * units, what is on screen, log lines, and the pending reward with its grant count. A typical test
 * makes a manager, steps one frame so that it starts, asks for an advert, runs time until the
 * answer is in, then shows the advert and checks. Events arrive on later frames, so the point at
 * which a test steps is part of what it proves. Tests that loop over cases reuse one fixture, and
 * most of their clearing and destroying keeps one round out of the next.
 */
#include "ads/AdMobManager.h"

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/engine/GameObject.h"

namespace bf::test {
namespace {

class AdMobManagerTest : public AdsFixture {};

// Every operation another scene may call, in the order a session would call them.
void CallEverything(AdMobManager& m) {
  // Loads come before shows, so the show calls have something to act on when memory allows it;
  // with too little memory the same calls must leave no trace.
  m.LoadAdMobAddaptiveBasnner();
  m.LoadAdMobRectangle();
  m.LoadAdMobBanner();
  m.ShowAdMobAddaptiveBanner();
  m.ShowAdMobRectangle();
  m.ShowAdMobBanner();
  m.RequestInterstitial();
  m.RequestRewardBasedVideo();
  m.InitOrlinAd();
  m.ShowInterstitial();
  m.ShowRewardedVideo();
  m.ShowAppOpenAd();
  m.LoadBannerAd();
  m.HideAdMobRectBanner();
}

// The cases sit on both sides of two limits: 1024 MB allows no ad contact and 1025 does, while
// 1999 MB shows no app-open advert and 2000 does.
TEST_F(AdMobManagerTest, MemoryGateDecidesWhatHappens) {
  struct Case {
    int memoryMB;
    bool anything;       // any SDK contact at all
    bool appOpenShown;
  };
  for (const Case c : {Case{512, false, false}, Case{1024, false, false}, Case{1025, true, false},
                       Case{1999, true, false}, Case{2000, true, true}}) {
    SCOPED_TRACE(c.memoryMB);
    // Requests and log lines outlast a manager, so what the previous round left must go before
    // this one is judged.
    rt->requests.clear();
    engine().log.ClearLines();
    AdMobManager* m = MakeManager(c.memoryMB);
    Run(1.0);  // Start, and the app-open load answers
    bool appOpenSeen = false;
    m->ShowAppOpenAd();
    for (int i = 0; i < 40; ++i) {
      Step(1, kDt);
      // The flag latches, because the advert may open and close again within these 40 frames.
      appOpenSeen = appOpenSeen || (rt->fullScreen() && rt->fullScreen()->kind == FullScreenAd::Kind::AppOpen);
    }
    // Comes after the watch, since it asks for other full-screen adverts that would get in the way
    // of the app-open check.
    CallEverything(*m);
    Run(1.0);
    EXPECT_EQ(!rt->requests.empty(), c.anything);
    // The two cases that expect no banner run first, before any round has created one.
    EXPECT_EQ(!rt->banners().empty(), c.anything);
    EXPECT_EQ(Logged("Loading the app open ad."), c.anything);
    EXPECT_EQ(LoggedStartingWith("App open ad loaded with response : "), c.anything);
    EXPECT_EQ(appOpenSeen, c.appOpenShown);
    EXPECT_EQ(Logged("Showing app open ad."), c.appOpenShown);
    if (!c.anything) {
      // With too little memory the manager does not even log that it skipped a call.
      EXPECT_TRUE(engine().log.Lines().empty());
    }
    Destroy(m->gameObject());
    // An advert still on screen would block the next round, so it is dismissed in its owner's
    // name; the screen is checked first because it may be empty.
    rt->DismissFullScreen(rt->fullScreen() ? rt->fullScreen()->owner : nullptr);
    Step(1, kDt);
  }
}

// The counter names the unit for the next request and wraps at the end of the list: the third
// request uses house/i2 and sets it to 0, so the fourth uses house/i0 again. No time runs between
// the requests, so the rotation cannot depend on an answer.
TEST_F(AdMobManagerTest, InterstitialUnitsRotateOncePerLoadRequest) {
  AdMobManager* m = MakeManager();
  Step(1, kDt);
  const std::vector<std::pair<std::string, int>> expected = {
      {"house/i0", 1}, {"house/i1", 2}, {"house/i2", 0}, {"house/i0", 1}};
  for (size_t i = 0; i < expected.size(); ++i) {
    m->RequestInterstitial();
    // Asserted rather than expected, because back() on an empty list is undefined.
    ASSERT_EQ(Units("interstitial").size(), i + 1);
    EXPECT_EQ(Units("interstitial").back(), expected[i].first);
    EXPECT_EQ(m->adCounter, expected[i].second);
  }
}

TEST_F(AdMobManagerTest, TestModeUsesThePublishedTestUnits) {
  AdMobManager* m = MakeManager();
  // Set before the manager's first frame; the ids are compared only after time has run, when
  // start-up has put the test units in place.
  m->testAds = true;
  Run(0.5);
  EXPECT_EQ(m->AppOpenID, TestAdUnits::AppOpen);
  EXPECT_EQ(m->bannerAdId1, TestAdUnits::Banner);
  EXPECT_EQ(m->AddaptivebannerAdId, TestAdUnits::Banner);
  EXPECT_EQ(m->bannerRectangle, TestAdUnits::Banner);
  EXPECT_EQ(m->rewardVideoAdId, TestAdUnits::Rewarded);
  m->RequestInterstitial();
  m->RequestInterstitial();
  // Two requests in a row show that rotation does not lead back to a house unit in test mode.
  EXPECT_EQ(Units("interstitial"), (std::vector<std::string>{TestAdUnits::Interstitial, TestAdUnits::Interstitial}));
}

TEST_F(AdMobManagerTest, UnusableUnitListIsLoggedAndRequestsNothing) {
  struct Case {
    std::vector<std::string> ids;
    int counter;
  };
  // The cases are an empty list, a counter past the end of a one-entry list, and a counter below
  // zero.
  for (const Case& c : {Case{{}, 0}, Case{{"house/i0"}, 5}, Case{{"house/i0"}, -1}}) {
    SCOPED_TRACE(c.ids.size());
    engine().log.ClearLines();
    rt->requests.clear();
    AdMobManager* m = MakeManager();
    m->interstitialAdIds = c.ids;
    m->adCounter = c.counter;
    Step(1, kDt);
    m->RequestInterstitial();
    m->RequestInterstitial();
    EXPECT_TRUE(Units("interstitial").empty());
    EXPECT_EQ(m->interstitial, nullptr);
    // A failed request must not advance the counter: 5 is still 5 after two attempts.
    EXPECT_EQ(m->adCounter, c.counter);
    int lines = 0;
    for (const LogLine& l : engine().log.Lines())
      if (l.text.starts_with("Request May occure Eception  ")) {
        ++lines;
        EXPECT_GT(l.text.size(), std::string("Request May occure Eception  ").size()) << "the description follows";
      }
    // One line for each of the two requests, so the second failure is reported like the first.
    EXPECT_EQ(lines, 2);
  }
}

// The call has to return normally: the failure becomes a log line, and no interstitial is
// requested or shown as a side effect.
TEST_F(AdMobManagerTest, ShowInterstitialBeforeAnyRequestOnlyLogs) {
  AdMobManager* m = MakeManager();
  Step(1, kDt);
  rt->requests.clear();
  m->ShowInterstitial();
  Run(1.0);
  EXPECT_TRUE(LoggedStartingWith("Exception Generated"));
  EXPECT_TRUE(Units("interstitial").empty());
  EXPECT_FALSE(rt->fullScreen().has_value());
}

// Fixes the timing seen by callers: nothing arrives inside the request or within 0.2 s, and the
// load event is there by 0.5 s. Showing takes the screen at once, but its opened event waits for
// the next frame.
TEST_F(AdMobManagerTest, InterstitialEventsArriveOnLaterFramesAndCloseRequestsTheNextUnit) {
  AdMobManager* m = MakeManager();
  Step(1, kDt);
  m->RequestInterstitial();
  EXPECT_FALSE(Logged("HandleAdLoaded event received")) << "never inside the request";
  Run(0.2);
  EXPECT_FALSE(Logged("HandleAdLoaded event received")) << "not before the network answers";
  Run(0.3);
  EXPECT_TRUE(Logged("HandleAdLoaded event received"));

  m->ShowInterstitial();
  EXPECT_FALSE(Logged("HandleAdOpened event received"));
  ASSERT_TRUE(rt->fullScreen().has_value());
  EXPECT_EQ(rt->fullScreen()->unit, "house/i0");
  Step(1, kDt);
  EXPECT_TRUE(Logged("HandleAdOpened event received"));
  EXPECT_TRUE(StepUntil([&] { return Logged("HandleAdClosed event received"); }, 400, kDt) > 0)
      << "the headless host closes the advert itself";
  // The test asked only for house/i0; the second entry comes from the close event, which requests
  // the next unit by itself.
  EXPECT_EQ(Units("interstitial"), (std::vector<std::string>{"house/i0", "house/i1"}));
}

TEST_F(AdMobManagerTest, RequestWhileAnInterstitialIsOnScreenLetsItFinish) {
  AdMobManager* m = MakeManager();
  Step(1, kDt);
  m->RequestInterstitial();
  Run(0.5);
  m->ShowInterstitial();
  // Keeps a handle on the advert being shown, because the next request puts a new one in the
  // manager's slot.
  auto onScreen = m->interstitial;
  m->RequestInterstitial();
  EXPECT_NE(m->interstitial, onScreen);
  EXPECT_FALSE(onScreen->destroyed());
  ASSERT_TRUE(rt->fullScreen());
  EXPECT_EQ(rt->fullScreen()->owner, onScreen.get());
  // The replaced advert must still deliver its close event, although the manager no longer holds
  // it in that slot.
  EXPECT_TRUE(StepUntil([&] { return Logged("HandleAdClosed event received"); }, 400, kDt) > 0);
}

TEST_F(AdMobManagerTest, LoadFailuresAreLoggedWithTheNetworksText) {
  // Set before the manager exists, so that the app-open load made at start-up fails too.
  rt->settings.fillRate = 0;
  AdMobManager* m = MakeManager();
  Step(1, kDt);
  m->RequestInterstitial();
  m->RequestRewardBasedVideo();
  // An empty game id makes the second network fail at initialisation, with a text of its own
  // instead of "No fill."
  m->_androidGameId = "";
  m->InitOrlinAd();
  Run(1.0);
  for (const char* line : {"Interstitial Failed to load: No fill.",
                           "HandleRewardedAdFailedToLoad event received with message: No fill.",
                           "Orlin Ads Initialization Failed: INVALID_ARGUMENT - The game id is empty."})
    EXPECT_TRUE(Logged(line)) << line;
  bool appOpenError = false;
  // The level is compared as well as the text, since this failure has to be logged as an error.
  for (const LogLine& l : engine().log.Lines())
    appOpenError = appOpenError ||
                   (l.level == LogLevel::Error && l.text == "app open ad failed to load an ad with error : No fill.");
  EXPECT_TRUE(appOpenError);
  EXPECT_EQ(m->appOpenAd, nullptr);
}

TEST_F(AdMobManagerTest, RewardedWithNothingLoadedOnlyRequestsALoadAndTheRewardWaits) {
  AdMobManager* m = MakeManager();
  Step(1, kDt);
  // Drops the start-up requests, so the count of one below covers only what the show call caused.
  rt->requests.clear();
  menureward = true;
  m->ShowRewardedVideo();
  Run(1.0);
  EXPECT_EQ(Units("rewarded"), std::vector<std::string>{"house/rewarded"});
  EXPECT_EQ(rt->requests.size(), 1u) << "nothing else is contacted";
  EXPECT_FALSE(rt->fullScreen().has_value());
  // The pending flag must survive a show that had nothing to play, or the player would lose the
  // reward.
  EXPECT_TRUE(menureward);
  EXPECT_EQ(grants, 0);
  EXPECT_TRUE(Logged("HandleRewardedAdLoaded event received"));

  // A later rewarded advert watched to the end pays the pending reward once.
  m->ShowRewardedVideo();
  EXPECT_TRUE(StepUntil([&] { return Logged("HandleRewardedAdClosed event received"); }, 1000, kDt) > 0);
  EXPECT_EQ(grants, 1);
  EXPECT_FALSE(menureward);
  Run(1.0);
  // The first request came from the show that found nothing loaded, the second from closing the
  // advert.
  EXPECT_EQ(Units("rewarded").size(), 2u) << "reloaded after closing";
  EXPECT_TRUE(m->rewardedAd->IsLoaded());
}

TEST_F(AdMobManagerTest, RewardedLeftEarlyPaysNothing) {
  // The test closes the advert itself, so that it can do so before the reward is earned.
  rt->autoClose = false;
  AdMobManager* m = MakeManager();
  Step(1, kDt);
  m->RequestRewardBasedVideo();
  Run(0.5);
  menureward = true;
  m->ShowRewardedVideo();
  Run(2.0);
  ASSERT_TRUE(rt->CloseFullScreen());
  Run(0.2);
  EXPECT_TRUE(Logged("HandleRewardedAdOpening event received"));
  EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
  EXPECT_EQ(grants, 0);
  // Leaving early does not use up the pending reward; a later advert can still pay it.
  EXPECT_TRUE(menureward);
}

TEST_F(AdMobManagerTest, RewardWithNoMenuToPayStaysPending) {
  // Stands in for a scene with no menu: the payout throws, and the manager must still log the
  // close, keep the reward pending and report no general exception.
  AdMobManager::Menu.MenuRewrdGranted = [] { throw MissingReferenceException("no menu in this scene"); };
  AdMobManager* m = MakeManager();
  Step(1, kDt);
  m->RequestRewardBasedVideo();
  Run(0.5);
  menureward = true;
  m->ShowRewardedVideo();
  EXPECT_TRUE(StepUntil([&] { return Logged("HandleRewardedAdClosed event received"); }, 1000, kDt) > 0);
  EXPECT_TRUE(menureward);
  EXPECT_FALSE(LoggedStartingWith("Exception Generated"));
}

// The second network plays when the first has nothing loaded; the game stands still meanwhile.
TEST_F(AdMobManagerTest, SecondNetworkPaysOnlyACompletedRewardedPlacement) {
  struct Case {
    bool rewarded;      // the rewarded placement, else the interstitial-style video
    bool watchToEnd;
    const char* state;
    bool pays;
  };
  // Payment needs both conditions: a rewarded video that was skipped pays nothing, and neither
  // does an ordinary video watched to the end.
  for (const Case c : {Case{true, false, "SKIPPED", false}, Case{true, true, "COMPLETED", true},
                       Case{false, true, "COMPLETED", false}}) {
    SCOPED_TRACE(std::string(c.rewarded ? "rewarded " : "video ") + c.state);
    engine().log.ClearLines();
    grants = 0;
    rt->autoClose = false;
    AdMobManager* m = MakeManager();
    Step(1, kDt);
    m->InitOrlinAd();
    Run(1.0);  // initialised, and the video placement loaded
    ASSERT_TRUE(Logged("Orlin Ads initialization complete."));
    ASSERT_TRUE(Logged("OnOrlinAdsAdLoaded"));
    if (c.rewarded) {
      // The rewarded placement needs a load of its own; initialising has loaded only the video
      // placement.
      m->LoadRewardedAd();
      Run(0.5);
    }
    menureward = true;
    m->RequestInterstitial();  // an interstitial exists but is not loaded yet
    c.rewarded ? m->ShowRewardedVideo() : m->ShowInterstitial();
    Step(1, kDt);
    ASSERT_TRUE(Logged("OnOrlinAdsShowStart"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Runs 0.1 s past the end of the video, or past the point where skipping is allowed, so that
    // the close below is accepted. The time scale is 0 meanwhile, yet the video has to progress.
    Run((c.watchToEnd ? rt->settings.videoLength : rt->settings.videoSkipAfter) + 0.1);
    ASSERT_TRUE(rt->CloseFullScreen());
    Step(1, kDt);
    EXPECT_TRUE(Logged(std::string("OnOrlinAdsShowComplete ") + c.state));
    EXPECT_EQ(Logged("rewared Player"), c.pays);
    EXPECT_EQ(grants, c.pays ? 1 : 0);
    // The flag is cleared exactly when the reward is paid.
    EXPECT_EQ(menureward, !c.pays);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Destroy(m->gameObject());
    Step(1, kDt);
  }
}

// A video of the second network stops the game while it plays and gives back the time scale it
// found: shown from the pause screen (0.1) it leaves the mission paused, shown in play it resumes.
TEST_F(AdMobManagerTest, SecondNetworkVideoGivesBackTheTimeScaleItFound) {
  for (const float before : {0.1f, 1.0f}) {
    SCOPED_TRACE(before);
    rt->autoClose = false;
    AdMobManager* m = MakeManager();
    Step(1, kDt);
    m->InitOrlinAd();
    Run(1.0);
    // Changed only after the network is ready, just before the show, because the scale in force at
    // that moment is the one to be restored.
    Time::SetTimeScale(before);
    m->RequestInterstitial();  // not loaded yet: the second network shows its video
    m->ShowInterstitial();
    Step(1, kDt);
    ASSERT_TRUE(rt->fullScreen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Run(rt->settings.videoLength + 0.1);
    ASSERT_TRUE(rt->CloseFullScreen());
    Step(1, kDt);
    EXPECT_FLOAT_EQ(Time::timeScale(), before);
    Destroy(m->gameObject());
    Step(1, kDt);
  }
}

// Loading and showing are separate steps: after 1 s the banners exist and the standard one is
// loaded, yet none is visible until its own show call.
TEST_F(AdMobManagerTest, BannersLoadHiddenAndShowOnlyWhenAsked) {
  AdMobManager* m = MakeManager();
  Step(1, kDt);
  m->LoadAdMobBanner();
  m->LoadAdMobRectangle();
  m->LoadAdMobAddaptiveBasnner();
  Run(1.0);
  // Asserted because the checks below dereference all three.
  ASSERT_TRUE(m->bannerView1 && m->bannerView2 && m->bannerView3);
  EXPECT_TRUE(m->bannerView1->loaded());
  EXPECT_EQ(rt->VisibleBannerCount(), 0);
  EXPECT_EQ(m->bannerView2->position(), AdPosition::BottomLeft);
  EXPECT_EQ(m->bannerView2->size(), AdSize::MediumRectangle);
  EXPECT_EQ(m->bannerView3->position(), AdPosition::Top);
  EXPECT_EQ(m->bannerView3->size().type, AdSize::Type::AnchoredAdaptive);

  m->ShowAdMobBanner();
  m->ShowAdMobAddaptiveBanner();
  EXPECT_TRUE(m->bannerView1->visible());
  EXPECT_TRUE(m->bannerView3->visible());
  m->HideAdMobAddaptiveBanner();
  EXPECT_FALSE(m->bannerView3->visible());

  // A reload replaces the slot; the banner it replaces leaves the screen with it.
  auto first = m->bannerView1;
  m->LoadAdMobBanner();
  // The old banner is held in `first` so that its state can still be read after the slot has moved
  // on.
  EXPECT_TRUE(first->destroyed());
  EXPECT_NE(m->bannerView1, first);

  // Quitting destroys the standard banner and the rectangle, while the adaptive banner is expected
  // to remain.
  engine().NotifyQuit();
  EXPECT_TRUE(m->bannerView1->destroyed());
  EXPECT_TRUE(m->bannerView2->destroyed());
  EXPECT_FALSE(m->bannerView3->destroyed());
}

// Hiding the rectangle also sends the standard banner from wherever it was loaded to the top. The
// round without a rectangle shows that this works with an empty slot and logs no exception.
TEST_F(AdMobManagerTest, HideRectBannerMovesTheStandardBannerToTheTop) {
  for (const bool withRectangle : {false, true}) {
    SCOPED_TRACE(withRectangle);
    AdMobManager* m = MakeManager();
    Step(1, kDt);
    m->LoadAdMobBannerAtPosition(AdPosition::BottomRight);
    if (withRectangle) {
      m->LoadAdMobRectangle();
      m->ShowAdMobRectangle();
    }
    EXPECT_EQ(m->bannerView1->position(), AdPosition::BottomRight);
    m->HideAdMobRectBanner();
    EXPECT_EQ(m->bannerView1->position(), AdPosition::Top);
    if (withRectangle) {
      EXPECT_TRUE(m->bannerView2->hidden());
    } else {
      EXPECT_EQ(m->bannerView2, nullptr);
    }
    EXPECT_FALSE(LoggedStartingWith("Exception Generated"));
    Destroy(m->gameObject());
    Step(1, kDt);
  }
}

TEST_F(AdMobManagerTest, AppOpenAdvertNotReadyTriesOnceMore) {
  struct Case {
    double latency;
    bool shownByRetry;
  };
  // After the first attempt fails, a retry answered in 0.2 s is shown, while one that takes 2 s
  // comes too late.
  for (const Case c : {Case{0.2, true}, Case{2.0, false}}) {
    SCOPED_TRACE(c.latency);
    engine().log.ClearLines();
    rt->settings.latencySeconds = 5.0;  // the start's load is still out when the splash asks
    AdMobManager* m = MakeManager();
    Step(1, kDt);
    // Changed after the start-up load has gone out with its 5 s, so the new latency applies to the
    // retry.
    rt->settings.latencySeconds = c.latency;
    m->ShowAppOpenAd();
    bool error = false;
    for (const LogLine& l : engine().log.Lines())
      error = error || (l.level == LogLevel::Error && l.text == "App open ad is not ready yet.");
    EXPECT_TRUE(error);
    bool shown = false;
    for (int i = 0; i < 60; ++i) {
      Step(1, kDt);
      shown = shown || rt->fullScreen().has_value();
    }
    EXPECT_EQ(shown, c.shownByRetry);
    EXPECT_EQ(Logged("Showing app open ad."), c.shownByRetry);
    if (c.shownByRetry) {
      ASSERT_TRUE(StepUntil([&] { return Logged("App open ad full screen content closed."); }, 400, kDt) > 0);
      for (const char* line : {"App open ad full screen content opened.", "App open ad recorded an impression.",
                               "App open ad paid 0 USD."})
        EXPECT_TRUE(Logged(line)) << line;
      EXPECT_GE(engine().log.Count("Loading the app open ad."), 3) << "start, retry, and again after closing";
    }
    Destroy(m->gameObject());
    // Clears any advert a retry left on screen, so the next case starts with an empty one.
    rt->DismissFullScreen(rt->fullScreen() ? rt->fullScreen()->owner : nullptr);
    Step(1, kDt);
  }
}

// The first manager is still alive when the second is made, so the newer one has to take over
// without the older being destroyed.
TEST_F(AdMobManagerTest, InstanceIsTheLatestManager) {
  AdMobManager* a = MakeManager();
  EXPECT_EQ(AdMobManager::Instance, a);
  AdMobManager* b = MakeManager();
  EXPECT_EQ(AdMobManager::Instance, b);
}

}  // namespace
}  // namespace bf::test
