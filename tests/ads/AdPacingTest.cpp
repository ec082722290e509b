// The house networks pace their adverts as real networks do: interstitials neither fill nor show
// before the session's first mission is over or within the minimum interval of the last one, one
// full-screen advert and one banner at most are on screen, no banner while the consent question is
// up or where it would cover a button, and a rewarded advert watched to the end says so.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/ConsentQuestion.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/OrlinAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

class AdPacingTest : public AdsFixture {
 protected:
  AdPacingTest() {
    rt->settings.interstitialIntervalSeconds = 180;
    rt->settings.interstitialsAfterFirstMission = true;
    rt->autoClose = true;
  }
  // A button of the game that asks for an interstitial, pressed twice a second apart (the first
  // press finds nothing loaded and asks for one): whether an interstitial came up.
  bool PressTwice(AdMobManager* m) {
    bool shown = false;
    for (int press = 0; press < 2; ++press) {
      m->ShowInterstitial();
      Step(1, kDt);
      shown = shown || (rt->fullScreen() && rt->fullScreen()->kind == FullScreenAd::Kind::Interstitial);
      Run(1.0);
    }
    Run(rt->settings.interstitialCloseAfter + 0.5);  // closes by itself, headless
    return shown;
  }
};

TEST_F(AdPacingTest, InterstitialsAreSpacedAndNoneComesBeforeTheFirstMissionIsOver) {
  AdMobManager* m = MakeManager();
  Run(0.2);
  m->RequestInterstitial();
  Run(1);
  struct Case {
    const char* when;
    bool missionOver;   // the game reports the end of a mission before this press
    double waitBefore;  // seconds waited before the presses
    bool shown;
  };
  const Case cases[] = {
      {"before the first mission is over", false, 0, false},
      {"once the first mission is over", true, 0, true},
      {"a minute after the last one", true, 60, false},
      {"two minutes later, still within the interval", false, 60, false},
      {"past the interval", false, 60, true},
      {"right after that one", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Run(c.waitBefore);
    if (c.missionOver) rt->MissionOver();
    EXPECT_EQ(PressTwice(m), c.shown);
  }
}

TEST_F(AdPacingTest, TheSecondNetworksVideoIsPacedButItsRewardedVideoIsNot) {
  rt->MissionOver();
  AdMobManager* m = MakeManager();
  Run(0.2);
  m->InitOrlinAd();
  Run(1.5);  // initialised, and its interstitial-style video loaded
  ASSERT_TRUE(rt->video.loaded.count(m->videoPlacement));
  m->RequestInterstitial();
  Run(1);
  m->ShowInterstitial();
  Step(1, kDt);
  ASSERT_TRUE(rt->fullScreen());
  Run(6);
  ASSERT_FALSE(rt->fullScreen());

  // Within the interval the fallback video is refused, the rewarded one is not.
  OrlinAds::Show(m->videoPlacement, m);
  Step(1, kDt);
  EXPECT_FALSE(rt->fullScreen());
  OrlinAds::Load(m->rewardedVideoPlacement, m);
  Run(1);
  OrlinAds::Show(m->rewardedVideoPlacement, m);
  Step(1, kDt);
  ASSERT_TRUE(rt->fullScreen());
  EXPECT_EQ(rt->fullScreen()->unit, m->rewardedVideoPlacement);
}

TEST_F(AdPacingTest, AtMostOneFullScreenAdvertIsOnScreen) {
  rt->autoClose = false;
  rt->MissionOver();
  AdMobManager* m = MakeManager();
  Run(0.2);
  m->RequestInterstitial();
  m->RequestRewardBasedVideo();
  Run(1);
  m->ShowRewardedVideo();
  Step(1, kDt);
  ASSERT_TRUE(rt->fullScreen());
  m->ShowInterstitial();  // a button pressed under the advert cannot stack another one on it
  m->ShowAppOpenAd();
  Step(2, kDt);
  EXPECT_EQ(rt->fullScreen()->kind, FullScreenAd::Kind::Rewarded);
  EXPECT_TRUE(m->interstitial && !m->interstitial->isShowing());
}

class BannerPlacementTest : public AdsFixture {
 protected:
  static constexpr Vector2 kScreen{1280, 720};
  BannerPlacementTest() {
    Camera::SetScreenSize(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
    InstallUI(engine());
  }
  std::shared_ptr<BannerView> Banner(AdSize size, AdPosition at) {
    auto b = BannerView::Create("house/banner", size, at);
    b->LoadAd(AdRequest{});
    Run(0.5);
    b->Show();
    return b;
  }
  // A button of the game at the bottom left of a full-screen canvas.
  GameObject* ButtonAtBottomLeft() {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = GameObject::CreateUI("Restart", canvas->transform());
    RectTransform* r = button->rectTransform();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->sizeDelta = {200, 80};
    r->anchoredPosition = {40, 40};
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    EventSystem* ui = EventSystem::current();
    EXPECT_TRUE(ui);
    if (ui) ui->UpdateLayout();
    return button;
  }
};

TEST_F(BannerPlacementTest, OneBannerAtATimeNoneDuringConsentAndNoneOverAButton) {
  auto top = Banner(AdSize::Banner, AdPosition::Top);
  EXPECT_EQ(rt->BannerOnScreen(kScreen), top);
  auto rectangle = Banner(AdSize::MediumRectangle, AdPosition::BottomLeft);
  EXPECT_EQ(rt->VisibleBannerCount(), 2);
  EXPECT_EQ(rt->BannerOnScreen(kScreen), rectangle) << "the banner shown last is the one on screen";
  rectangle->Hide();
  EXPECT_EQ(rt->BannerOnScreen(kScreen), top) << "and the other comes back when it goes";

  // A button under the rectangle's place keeps it off the screen; the top strip is the layout's own.
  rectangle->Show();
  GameObject* button = ButtonAtBottomLeft();
  EXPECT_EQ(rt->BannerOnScreen(kScreen), top);
  button->SetActive(false);
  EXPECT_EQ(rt->BannerOnScreen(kScreen), rectangle);

  // The consent question keeps every banner off the screen while it is up.
  GameObject* consent = Make("PrivacyPolicyPanel");
  consent->AddComponent<ConsentQuestion>();
  EXPECT_EQ(rt->BannerOnScreen(kScreen), nullptr);
  consent->SetActive(false);
  EXPECT_EQ(rt->BannerOnScreen(kScreen), rectangle);
  consent->SetActive(true);
  DrawList2D out;
  DrawAdOverlay(*rt, kScreen, out);
  EXPECT_TRUE(out.quads.empty()) << "nothing is drawn during the question";
}

TEST(RewardedCard, AWatchedRewardedAdvertSaysTheRewardIsEarned) {
  FullScreenAd ad;
  ad.kind = FullScreenAd::Kind::Rewarded;
  ad.length = 15;
  struct Case {
    double shown;
    std::string progress;
    bool keepWatching;
  };
  for (const Case& c : {Case{0, "Reward in 15 s", true}, Case{14.2, "Reward in 1 s", true}, Case{15, "Reward earned", false},
                        Case{40, "Reward earned", false}}) {
    SCOPED_TRACE(c.shown);
    const AdCardTexts t = FullScreenTexts(ad, c.shown);
    EXPECT_EQ(t.progress, c.progress);
    const bool asksToWatch = t.cta == "KEEP WATCHING" || std::string(t.line).find("Watch") != std::string::npos;
    EXPECT_EQ(asksToWatch, c.keepWatching);
  }
}

}  // namespace
}  // namespace bf::test
