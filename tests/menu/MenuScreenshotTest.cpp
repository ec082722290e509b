// The menu's screens drawn offscreen at 1280x720 from the designed catalogue. Each picture is
// written to the test's folder, and to $BRAKENFELL_SCREENSHOTS when set (docs/screenshots).
#include <cstdlib>
#include <filesystem>

#include "menu/MenuFixture.h"
#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSystem.h"
#include "levels/LevelManager.h"
#include "levels/LevelStars.h"
#include "support/Screenshots.h"

namespace bf::test {
namespace {

class MenuScreenshotTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    std::string error;
    device_ = GraphicsDevice::CreateOffscreen(1280, 720, &error);
    ASSERT_TRUE(device_) << error;
    render_ = engine_->AddSubsystem(std::make_unique<RenderSystem>());
    render_->AttachDevice(device_.get());
    // The event system's quads are copied into the overlay list at draw time, so the picture shows
    // the UI as last laid out.
    render_->AddOverlayProvider([this](DrawList2D& ui) {
      ui.quads.insert(ui.quads.end(), es_->drawList().quads.begin(), es_->drawList().quads.end());
    });
    // Input and camera take the device's size, so layout and picture share one set of pixels.
    engine_->GetSubsystem<InputState>()->SetScreenSize(1280, 720);
    Camera::SetScreenSize(1280, 720);
    // Replaces the fixture's content before a test opens the menu.
    ASSERT_TRUE(LoadGameContent(FindContentFolder(), content_, &error)) << error;
  }
  void TearDown() override {
    // The engine owns the render system, which was given a bare pointer to the device, so the
    // engine goes first.
    engine_.reset();
    device_.reset();
    MenuFixture::TearDown();
  }

  // The returning player every sheet shows.
  static void Aurora() {
    GlobalValues::PlayerName = "Aurora";
    GlobalValues::Coins = 2500;
    GlobalValues::Diamonds = 45;
  }

  Bitmap Shot(const char* file) {
    // One frame runs first, so that the press just made shows in the picture.
    Step();
    Bitmap b = render_->ReadFrame();
    std::string error;
    EXPECT_TRUE(WritePng(dir_ / file, b, &error)) << error;
    KeepScreenshot(file, b);
    return b;
  }

  std::unique_ptr<GraphicsDevice> device_;
  RenderSystem* render_ = nullptr;
};

TEST_F(MenuScreenshotTest, ShowroomShopUpgradesAndSkins) {
  OpenReturning(Aurora);
  Step(90);
  Shot("menu-showroom.png");

  Press(Slot(2));  // a locked attack
  Shot("menu-shop.png");

  Press("Screens/MainMenuPanels/Button1_CUSTOMISE");
  Press("Screens/CustomizePanel/Panel/UpgradeTab");
  Press("Screens/CustomizePanel/Panel/UpgradeView/Health/Buy");
  Step(30);
  Shot("menu-upgrades.png");

  Press("Screens/CustomizePanel/Back");
  Press("Screens/MainMenuPanels/Button2_SKINS");
  Press("Screens/WolfTexturePanel/Skin2");
  Step(30);
  Shot("menu-skins.png");
}

// The animal browser: an owned animal to choose (the second, unlocked here: the shipped catalogue
// sells it), and one sold for coins (the third, at 4,000 whatever the catalogue asks).
TEST_F(MenuScreenshotTest, AnimalBrowser) {
  ASSERT_GE(content_.animals.size(), 3u);
  content_.animals[1].IsLock = false;
  content_.animals[2].IsLock = true;
  content_.animals[2].Price = 4000;
  OpenReturning(Aurora);
  Step(90);
  Press("Screens/MainMenuPanels/Button3_ANIMALS");
  Press("Screens/AnimalPanel/Next");
  Step(30);
  Shot("menu-animals-owned.png");
  Press("Screens/AnimalPanel/Next");
  Step(30);
  Shot("menu-animals.png");
}

// The main menu, the level selection of both modes and the settings, as a returning player sees them.
TEST_F(MenuScreenshotTest, MainMenuLevelsAndSettings) {
  OpenReturning([] {
    Aurora();
    for (int i : {0, 1, 2, 3, 15, 16}) PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, i), 1);
    for (auto [level, stars] : {std::pair{0, 3}, {1, 2}, {2, 1}, {15, 2}}) LevelStars::Keep(level, stars);
    GlobalValues::CurrentLevel = 3;
    GlobalValues::Sensitivity = 0.1f;
  });
  Step(90);
  Shot("menu-main.png");

  Press("Screens/MainMenuPanels/Button0_PLAY");
  Shot("levels-mode1.png");

  Press("Overlays/LevelSelection/Mode2Tab");
  ASSERT_GE(menu_.levelManager->SpawnedLevels.size(), 2u);
  Press(menu_.levelManager->SpawnedLevels[1].get());
  Shot("levels-mode2.png");

  Press("Overlays/LevelSelection/BackButton");
  Press("Screens/MainMenuPanels/Button8_SETTINGS");
  Shot("settings.png");
  Press("Overlays/Settings/Panel/Card/QualityDrop");
  Shot("settings-quality.png");
}

TEST_F(MenuScreenshotTest, FirstRunConsentAndName) {
  // Open, unlike OpenReturning, leaves the consent unanswered.
  Open([] { GlobalValues::Sound = 1; });
  Shot("menu-consent.png");
  Press("Overlays/PrivacyPolicyPanel/Box/Accept");
  Shot("menu-name.png");
}

}  // namespace
}  // namespace bf::test
