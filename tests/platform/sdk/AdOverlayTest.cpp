/*
 * Checks the house adverts on three levels: rectangles worked out from a screen size, clicks and
 * draw quads handled against the SDK runtime, and pixels of frames rendered offscreen. An advert
 * is created, loaded, given simulated time for the load to finish and, if it is full screen,
 * shown; only then is it clicked or sampled. Rectangles are in pixels with y growing upwards, so a
 * strip at the top has a large y. The rendered tests add a device, a render system and a small
 * scene to the plain fixture, while the window test builds its own engine with pointer input.
 */
#include "platform/sdk/AdOverlay.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/SdkFixture.h"
#include "platform/sdk/SdkHost.h"
#include "support/Screenshots.h"

namespace bf::test {
namespace {

// At 360 pixels tall one dp is one pixel, so the nominal advert sizes can be read directly as
// pixels.
const Vector2 kPhone{800, 360};

class AdOverlayTest : public SdkFixture {
 protected:
  // Loading takes simulated time, so the clock is run for 0.6 s between LoadAd and Show.
  void ShowInterstitial() {
    auto ad = InterstitialAd::Create("house/i");
    ad->LoadAd(AdRequest{});
    Run(0.6);
    ad->Show();
    // Keeps a reference after the local one goes out of scope, so the test still holds the advert
    // while it is on screen.
    held_ = ad;
  }
  std::shared_ptr<InterstitialAd> held_;
};

TEST_F(AdOverlayTest, BannersSitWhereTheirPositionSays) {
  struct Case {
    AdSize size;
    AdPosition position;
    Rect expected;  // at one pixel per dp (a 360-pixel-tall screen)
  };
  // The full-width request is only resolved against a screen: on the 800-pixel one below it
  // becomes 800 wide and 80 tall.
  const AdSize adaptive = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
  // A 320-wide banner is centred at (800 - 320) / 2 = 240, and at the top its lower edge is 360 -
  // 50 = 310. The top right rectangle starts at 800 - 300 = 500 and 360 - 250 = 110.
  for (const Case& c : {Case{AdSize::Banner, AdPosition::Top, {240, 310, 320, 50}},
                        Case{AdSize::Banner, AdPosition::Bottom, {240, 0, 320, 50}},
                        Case{AdSize::MediumRectangle, AdPosition::BottomLeft, {0, 0, 300, 250}},
                        Case{AdSize::MediumRectangle, AdPosition::TopRight, {500, 110, 300, 250}},
                        Case{adaptive, AdPosition::Top, {0, 280, 800, 80}}}) {
    EXPECT_EQ(BannerRect(c.size, c.position, kPhone), c.expected) << static_cast<int>(c.position);
  }
  // Twice the height doubles the size to 640 x 100, which gives x = (1600 - 640) / 2 = 480 and y =
  // 720 - 100 = 620.
  EXPECT_EQ(BannerRect(AdSize::Banner, AdPosition::Top, {1600, 720}), (Rect{480, 620, 640, 100})) << "scaled by density";
}

TEST_F(AdOverlayTest, FullScreenAdvertTakesEveryClickAndClosesOnlyByItsButton) {
  // With automatic closing off, a click is the only thing in this test that can take the advert
  // down.
  rt->autoClose = false;
  ShowInterstitial();
  const Vector2 close = CloseButtonRect(kPhone).center();
  // The return value says whether the overlay took the click, not whether the click closed
  // anything. It is true here although the advert stays up.
  EXPECT_TRUE(ClickAdOverlay(*rt, kPhone, close));
  EXPECT_TRUE(rt->fullScreen()) << "the button is not up yet";
  // The extra 0.1 s goes past the wait, so the check does not depend on landing exactly on the
  // limit.
  Run(rt->settings.interstitialCloseAfter + 0.1);
  EXPECT_TRUE(ClickAdOverlay(*rt, kPhone, {400, 180}));
  EXPECT_TRUE(rt->fullScreen());
  EXPECT_TRUE(ClickAdOverlay(*rt, kPhone, close));
  EXPECT_FALSE(rt->fullScreen());
  EXPECT_FALSE(ClickAdOverlay(*rt, kPhone, close)) << "nothing on screen: the game gets the click";
}

TEST_F(AdOverlayTest, OverlayDrawsOnlyWhatIsOnScreen) {
  DrawList2D list;
  DrawAdOverlay(*rt, kPhone, list);
  EXPECT_TRUE(list.quads.empty());
  auto banner = BannerView::Create("house/b", AdSize::Banner, AdPosition::Top);
  banner->LoadAd(AdRequest{});
  Run(0.6);
  // The list is still empty from the first call, so every quad checked below comes from the
  // banner. The banner needs no Show call: once loaded, it is drawn.
  DrawAdOverlay(*rt, kPhone, list);
  ASSERT_FALSE(list.quads.empty());
  const Rect strip = BannerRect(AdSize::Banner, AdPosition::Top, kPhone);
  // One pixel of slack allows for edges that lie slightly outside the strip.
  for (const Quad2D& q : list.quads) {
    EXPECT_GE(q.rect.x, strip.x - 1);
    EXPECT_LE(q.rect.x + q.rect.width, strip.x + strip.width + 1);
    EXPECT_GE(q.rect.y, strip.y - 1);
  }
}

// A small meadow scene under the overlay, rendered offscreen; with BRAKENFELL_SCREENSHOTS set the frames
// are kept as PNG files there.
class AdScreenshotTest : public AdOverlayTest {
 protected:
  static constexpr int kW = 960, kH = 540;
  // A fatal failure here makes gtest skip the test body, so the tests can use the device and the
  // render system without checking them.
  void SetUp() override {
    RenderSettings::Reset();
    QualitySettings::SetQualityLevel(2);
    std::string error;
    device_ = GraphicsDevice::CreateOffscreen(kW, kH, &error);
    ASSERT_TRUE(device_) << error;
    // The engine takes ownership of the render system; the fixture keeps a plain pointer for
    // reading frames back.
    render_ = engine().AddSubsystem(std::make_unique<RenderSystem>());
    render_->AttachDevice(device_.get());
    // Must match the size of the offscreen device, because the tests work out pixel positions from
    // the same kW and kH.
    Camera::SetScreenSize(kW, kH);
    // Reads the settings of the fixture's runtime, so that runtime must already exist. The last
    // field is true here and false in the window test, where automatic closing is then off.
    InstallSdk(engine(), {dataDir(), rt->settings, true});
    BuildScene();
  }
  void TearDown() override { RenderSettings::Reset(); }

  // Static because it needs nothing from the fixture: objects and render settings go to the
  // current engine. Nothing in the scene moves, which lets frames taken at different times be
  // compared pixel by pixel.
  static void BuildScene() {
    auto sky = std::make_shared<Material>(ShaderKind::Sky, Color(0.25f, 0.45f, 0.85f));
    sky->secondaryColor = Color(0.8f, 0.88f, 0.95f);
    RenderSettings::Get().skybox = sky;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 2.5f, -8});
    cam->transform()->SetEulerAngles({12, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quat::LookRotation(Vector3(0.4f, -0.8f, 0.5f)));
    sun->AddComponent<Light>();
    auto add = [](std::shared_ptr<Mesh> mesh, Color c, Vector3 at) {
      // The name must be read before the mesh pointer is moved into the filter two lines down.
      GameObject* g = GameObject::Create(mesh->name);
      g->transform()->SetPosition(at);
      g->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
      g->AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit, c);
    };
    add(Primitives::Plane(60, 1), Color(0.36f, 0.55f, 0.25f), {0, 0, 10});
    for (int i = 0; i < 7; ++i) {
      // Seven trees stand 3 apart from x = -9 to 9, and i % 3 staggers their depth over 8, 9 and
      // 10. For i = 4 the tree is at x = 3, z = 9.
      const float x = -9.0f + 3.0f * static_cast<float>(i);
      // A trunk 2.4 tall centred at 1.2 stands exactly on the ground. The crown spans 2.0 to 3.8,
      // so it overlaps the top of the trunk and leaves no gap.
      add(Primitives::Cube({0.5f, 2.4f, 0.5f}), Color(0.4f, 0.27f, 0.15f), {x, 1.2f, 8.0f + static_cast<float>(i % 3)});
      add(Primitives::Cube({1.8f, 1.8f, 1.8f}), Color(0.16f, 0.42f, 0.2f), {x, 2.9f, 8.0f + static_cast<float>(i % 3)});
    }
    add(Primitives::Cube({1.6f, 0.9f, 0.6f}), Color(0.45f, 0.45f, 0.48f), {1.0f, 0.45f, 2.0f});  // the wolf's rock
  }

  // `file`: the name to keep the frame under, or null for a frame only compared against.
  Bitmap Frame(const char* file = nullptr) {
    // Reading a frame also advances the simulated time by one step, so waits in the tests are
    // slightly longer than their Run calls add up to.
    engine().Frame(kDt);
    Bitmap b = render_->ReadFrame();
    if (file) KeepScreenshot(file, b);
    return b;
  }

  std::unique_ptr<GraphicsDevice> device_;
  // Owned by the engine, and null until SetUp has created the device.
  RenderSystem* render_ = nullptr;
};

TEST_F(AdScreenshotTest, InterstitialCoversTheSceneWithItsCloseButtonUp) {
  rt->autoClose = false;
  ShowInterstitial();
  Run(rt->settings.interstitialCloseAfter + 0.1);
  const Bitmap f = Frame("ad-interstitial.png");
  ASSERT_EQ(f.width, kW);
  const Vector2 screen{kW, kH};
  // Sampled 3 pixels in from the left edge at half height rather than at the centre of the button.
  const Color close = f.At(static_cast<int>(CloseButtonRect(screen).x + 3), static_cast<int>(CloseButtonRect(screen).center().y));
  EXPECT_LT(close.r + close.g + close.b, 0.6f) << "the dark close button";
  const Color dimmed = f.At(3, 3);  // outside the card: the scene, darkened
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 0.4f);
  const Rect card = FullScreenCardRect(screen);
  // With y growing upwards, this is 2 pixels below the top edge of the card, in its left corner.
  const Color badge = f.At(static_cast<int>(card.x + 2), static_cast<int>(card.y + card.height - 2));
  EXPECT_GT(badge.r, 0.8f);
  EXPECT_GT(badge.g, 0.6f);
  EXPECT_LT(badge.b, 0.3f) << "the yellow advert badge";
}

TEST_F(AdScreenshotTest, BannerStripSitsOverTheTopOfTheScene) {
  // Taken before the banner exists, as the reference for what the strip covers and what it leaves
  // alone.
  const Bitmap bare = Frame();
  auto banner = BannerView::Create("house/b", AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
                                   AdPosition::Top);
  banner->LoadAd(AdRequest{});
  Run(0.6);
  const Bitmap f = Frame("ad-banner.png");
  const Rect strip = BannerRect(banner->size(), AdPosition::Top, {kW, kH});
  // The y of the strip is its lower edge, so 20 less is a point in the scene underneath it.
  const int belowY = static_cast<int>(strip.y) - 20;
  EXPECT_EQ(f.At(kW / 2, belowY), bare.At(kW / 2, belowY)) << "the scene below the strip is untouched";
  const Color stripe = f.At(kW / 2, static_cast<int>(strip.y + 1));
  EXPECT_GT(stripe.r, 0.8f) << "the amber edge of the strip";
  const Color inside = f.At(static_cast<int>(strip.x + strip.width * 0.45f), static_cast<int>(strip.y + strip.height * 0.9f));
  EXPECT_NE(inside, bare.At(static_cast<int>(strip.x + strip.width * 0.45f), static_cast<int>(strip.y + strip.height * 0.9f)));
}

// In a window nothing closes by itself: the player's click on the close button does.
TEST(AdWindowHost, PlayersClickOnTheCloseButtonClosesTheAdvert) {
  Engine engine;
  std::string error;
  auto device = GraphicsDevice::CreateOffscreen(640, 360, &error);
  ASSERT_TRUE(device) << error;
  // Clicks go in as pointer events here, so the whole path from input to advert is tested instead
  // of calling ClickAdOverlay directly.
  auto* input = engine.AddSubsystem(std::make_unique<InputState>());
  engine.AddSubsystem(std::make_unique<RenderSystem>())->AttachDevice(device.get());
  HouseNetworkSettings house;
  house.latencySeconds = 0.1;
  SdkRuntime& rt = InstallSdk(engine, {{}, house, false});
  EXPECT_FALSE(rt.autoClose);
  engine.RegisterScene(1, "Scene", [](Scene&) {});
  engine.LoadSceneNow(1);
  auto ad = InterstitialAd::Create("house/i");
  ad->LoadAd(AdRequest{});
  // Five frames of 0.05 s make 0.25 s, enough for the 0.1 s latency set above.
  for (int i = 0; i < 5; ++i) engine.Frame(0.05f);
  ad->Show();
  const Vector2 close = CloseButtonRect({640, 360}).center();
  // Press and release each get a frame of their own, so neither change is lost by both happening
  // between two frames.
  auto click = [&](Vector2 at) {
    input->PointerMove(at);
    input->PointerButton(0, true);
    engine.Frame(0.05f);
    input->PointerButton(0, false);
    engine.Frame(0.05f);
  };
  // 200 frames of 0.05 s are 10 s of simulated time.
  for (int i = 0; i < 200; ++i) engine.Frame(0.05f);
  EXPECT_TRUE(rt.fullScreen()) << "still up long after its close wait";
  click({320, 180});
  EXPECT_TRUE(rt.fullScreen()) << "a click on the picture does not close it";
  click(close);
  EXPECT_FALSE(rt.fullScreen());
}

TEST_F(AdScreenshotTest, RewardedProgressGrowsAndTheShareToastShowsItsText) {
  auto ad = RewardedAd::Create("house/r");
  ad->LoadAd(AdRequest{});
  Run(0.6);
  ad->Show();
  const Rect card = FullScreenCardRect({kW, kH});
  // Measures the progress bar in pixels: from one pixel inside the card's left edge, 2 above its
  // lower edge, it walks right while green stays above 0.7. It returns 0 when the bar has not
  // started and stops at the card's right edge.
  auto progressEnd = [&](const Bitmap& b) {
    const int start = static_cast<int>(card.x) + 1;
    int x = start;
    while (x < static_cast<int>(card.x + card.width) && b.At(x, static_cast<int>(card.y) + 2).g > 0.7f) ++x;
    return x - start;
  };
  Run(3.0);
  const int early = progressEnd(Frame());
  Run(6.0);
  const int later = progressEnd(Frame("ad-rewarded.png"));
  EXPECT_GT(early, 0);
  // The second frame is about 6 s later, and the bar must have grown by more than 30 percent of
  // the card's width, so a few stray pixels cannot pass.
  EXPECT_GT(later, early + card.width * 0.3f);
  // Runs past the end of the advert before the toast is raised, so the two frames compared below
  // are meant to differ by the toast alone.
  Run(rt->settings.rewardedLength);
  rt->ShowToast("Share Via", "https://play.google.com/store/apps/details?id=com.brakenfell.game");
  const Bitmap toast = Frame("share-toast.png");
  Run(rt->settings.toastSeconds + 0.1);
  // The frame after the timeout serves as the background; a toast that never appeared, or never
  // left, would make both pixels equal.
  const Bitmap after = Frame();
  const int y = static_cast<int>(48 * AdDpScale({kW, kH}));  // the middle of the toast's box
  EXPECT_NE(toast.At(kW / 2, y), after.At(kW / 2, y)) << "drawn until it times out";
}

TEST_F(AdScreenshotTest, ARewardedAdvertWatchedToTheEndSaysTheRewardIsEarned) {
  rt->autoClose = false;  // the player has not closed it yet
  auto ad = RewardedAd::Create("house/r");
  ad->LoadAd(AdRequest{});
  Run(0.6);
  ad->Show();
  const Bitmap watching = Frame();
  Run(rt->settings.rewardedLength + 0.5);
  const Bitmap earned = Frame("ad-rewarded-earned.png");
  // If the advert had gone, the frames would differ everywhere and the count below would prove
  // nothing, so the test stops here.
  ASSERT_TRUE(rt->fullScreen());
  // The call to action changes from "KEEP WATCHING" to "REWARD EARNED": its button reads otherwise.
  const Rect card = FullScreenCardRect({kW, kH});
  int changed = 0;
  // Samples every third pixel in the part of the card that holds the button, 60 to 95 percent
  // across and 11 to 26 percent up.
  for (int x = static_cast<int>(card.x + card.width * 0.6f); x < static_cast<int>(card.x + card.width * 0.95f); x += 3)
    for (int y = static_cast<int>(card.y + card.height * 0.11f); y < static_cast<int>(card.y + card.height * 0.26f); y += 3)
      if (watching.At(x, y) != earned.At(x, y)) ++changed;
  EXPECT_GT(changed, 20);
}

}  // namespace
}  // namespace bf::test
