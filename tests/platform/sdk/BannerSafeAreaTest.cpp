#include "platform/sdk/BannerSafeArea.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/MobileAds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "SdkFixture.h"

namespace bf::test {
namespace {

class BannerSafeAreaTest : public SdkFixture {};

// A screen of a full layer and a bar along the top: a top banner squeezes both, as one picture, into
// the band below it; a bottom banner or none leaves them as they were.
TEST_F(BannerSafeAreaTest, TopBannersPushTheScreenIntoTheBandBelowThem) {
  const Vector2 screen{1280, 720};
  Camera::SetScreenSize(1280, 720);
  InstallUI(engine());
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* layer = GameObject::CreateUI("Layer", canvas->transform());
  layer->rectTransform()->Fill();
  layer->AddComponent<BannerSafeArea>();
  GameObject* bar = GameObject::CreateUI("Bar", canvas->transform());
  bar->rectTransform()->anchorMin = {0, 1};
  bar->rectTransform()->anchorMax = {1, 1};
  bar->rectTransform()->pivot = {0.5f, 0.5f};
  bar->rectTransform()->sizeDelta = {0, 64};
  bar->rectTransform()->anchoredPosition = {0, -32};
  bar->AddComponent<BannerSafeArea>();
  Run(0.1);
  ASSERT_NEAR(layer->rectTransform()->rect().height, 720, 0.5f);

  auto top = BannerView::Create("house/b", AdSize::Banner, AdPosition::Top);
  top->LoadAd(AdRequest{});
  Run(0.7);
  ASSERT_TRUE(top->visible());
  const Rect strip = BannerRect(AdSize::Banner, AdPosition::Top, screen);
  const float band = strip.y;  // the screen below the banner, in pixels from the bottom
  const Rect l = layer->rectTransform()->rect(), b = bar->rectTransform()->rect();
  EXPECT_NEAR(l.y, 0, 0.5f) << "the bottom edge stays";
  EXPECT_NEAR(l.y + l.height, band, 1.0f) << "the top edge is under the banner";
  EXPECT_NEAR(l.width / l.height, 1280.0f / 720.0f, 0.01f) << "shrunk, not squashed";
  EXPECT_NEAR(b.y + b.height, band, 1.0f) << "the bar hangs from the banner's lower edge";
  EXPECT_NEAR(b.height, 64 * band / 720, 1.0f) << "and shrinks with the layer";

  top->SetPosition(AdPosition::Bottom);
  Run(0.1);
  EXPECT_NEAR(layer->rectTransform()->rect().height, 720, 0.5f);
  EXPECT_NEAR(bar->rectTransform()->rect().y + bar->rectTransform()->rect().height, 720, 0.5f);
}

}  // namespace
}  // namespace bf::test
