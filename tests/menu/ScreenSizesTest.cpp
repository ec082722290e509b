// Every screen of a first launch and of a mission, at the window sizes players have (a laptop's
// 1280x720 and 1920x1080, a phone's 2340x1080, an old 4:3 tablet's 1024x768), with the adverts'
// top banner up and without it, and a player name of the longest length the fields take. Checks
// that every control on show lies inside the window and that no two controls overlap (what a
// player could not read or could not press), without looking at pixels.
//
// With BRAKENFELL_SCREENSHOTS set each screen is also drawn, and one contact sheet per size and
// banner state is written to <folder>/sizes/ (the screens in the order of `kScreens`):
//   BRAKENFELL_SCREENSHOTS=$PWD/docs/screenshots SDL_VIDEODRIVER=offscreen
//     build/release/tests/test_menu --gtest_filter='Sizes/ScreenSizesTest.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Game.h"
#include "content/ui/Kit.h"
#include "core/GlobalValues.h"
#include "gameplay/GameManager.h"
#include "levels/LevelGrid.h"
#include "levels/LevelManager.h"
#include "menu/MainMenuManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/SdkHost.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

constexpr float kFrame = 1.0f / 30;
const std::string kLongName = "Wolfgang Amadeus Howlers";  // 24 characters, the fields' limit

struct Size {
  int width, height;
  bool banner;
};

std::string NameOf(const Size& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) + (s.banner ? "-banner" : "");
}
void PrintTo(const Size& s, std::ostream* os) { *os << NameOf(s); }

class ScreenSizesTest : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    std::string error;
    content_ = std::make_shared<GameContent>();
    ASSERT_TRUE(LoadGameContent(FindContentFolder(), *content_, &error)) << error;
    store_ = PreferenceStore::Open(dir_ / "prefs.sqlite", &error);
    ASSERT_TRUE(store_) << error;
    PreferenceStore::current = store_.get();
    engine_ = std::make_unique<Engine>();
    engine_->log.OpenFile(dir_ / "brakenfell.log");
    es_ = InstallUI(*engine_);
    engine_->AddSubsystem(std::make_unique<PhysicsWorld>());
    engine_->AddSubsystem(std::make_unique<AudioMixer>());
    const Size s = GetParam();
    draw_ = ScreenshotFolder().has_value();
    if (draw_) {
      device_ = GraphicsDevice::CreateOffscreen(s.width, s.height, &error);
      ASSERT_TRUE(device_) << error;
      render_ = engine_->AddSubsystem(std::make_unique<RenderSystem>());
      render_->AttachDevice(device_.get());
      render_->drawEnabled = false;  // drawn for the shots only
      render_->AddOverlayProvider([this](DrawList2D& ui) {
        ui.quads.insert(ui.quads.end(), es_->drawList().quads.begin(), es_->drawList().quads.end());
      });
    }
    engine_->GetSubsystem<InputState>()->SetScreenSize(s.width, s.height);
    Camera::SetScreenSize(s.width, s.height);
    SdkHostOptions ads;
    ads.dataDir = dir_.path();
    // Full-screen adverts may be closed at once: they are not what these pictures are about.
    ads.house.interstitialCloseAfter = ads.house.appOpenCloseAfter = ads.house.videoSkipAfter = 0;
    sdk_ = &InstallSdk(*engine_, ads);
    RegisterScenes(*engine_, content_);
    Time::SetTimeScale(1);
  }
  void TearDown() override {
    engine_.reset();
    device_.reset();
    if (PreferenceStore::current == store_.get()) PreferenceStore::current = nullptr;
    store_.reset();
    RenderSettings::Reset();
  }

  // One frame; without the banner state asked for, the banners are kept down, and full-screen
  // adverts are closed at once (they are not what these pictures are about).
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine_->Frame(kFrame);
      // The top banner as asked; the mission's rectangle advert is kept out of these pictures.
      for (const auto& b : sdk_->banners()) {
        const AdPosition at = b ? b->position() : AdPosition::Top;
        const bool top = at == AdPosition::Top || at == AdPosition::TopLeft || at == AdPosition::TopRight;
        if (b && b->visible() && (!top || !GetParam().banner)) b->Hide();
      }
      if (sdk_->fullScreen()) sdk_->CloseFullScreen();
    }
  }
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }

  static GameObject* Find(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  // A tap at the centre of the widget, as a player's: it must be on top there.
  void Press(const std::string& path) {
    GameObject* g = Find(path);
    ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not on show";
    es_->UpdateLayout();
    const Vector2 p = es_->ScreenRect(g->rectTransform()).center();
    GameObject* top = es_->RaycastTop(p);
    ASSERT_TRUE(top && top->transform()->IsChildOf(g->transform()))
        << path << " is covered by " << (top ? top->name() : std::string("nothing"));
    es_->InjectPointerDown(-1, p);
    es_->InjectPointerUp(-1, p);
    Step(2);
  }

  // The rectangles of the controls a player sees: buttons, input fields and texts that are on show.
  struct Widget {
    std::string path;
    Rect rect;
    bool control;
  };
  std::vector<Widget> OnShow() {
    es_->UpdateLayout();
    std::vector<Widget> out;
    for (GameObject* root : engine_->activeScene()->GetRootGameObjects()) {
      if (!root->activeInHierarchy()) continue;
      for (Text* t : root->GetComponentsInChildren<Text>()) {
        if (t->text.empty() || !t->isActiveAndEnabled() || t->color.a <= 0.05f) continue;
        if (!Uncovered(t->gameObject(), false)) continue;
        out.push_back({PathOf(t->gameObject()), es_->ScreenRect(t->gameObject()->rectTransform()), false});
      }
      for (Button* b : root->GetComponentsInChildren<Button>())
        if (b->isActiveAndEnabled() && Uncovered(b->gameObject(), true))
          out.push_back({PathOf(b->gameObject()), es_->ScreenRect(b->gameObject()->rectTransform()), true});
    }
    return out;
  }
  // Not hidden under a screen or a modal drawn over it: a tap at its centre reaches it (a control),
  // or reaches it or what it lies on (a text).
  bool Uncovered(GameObject* g, bool control) {
    const Rect r = es_->ScreenRect(g->rectTransform());
    GameObject* top = es_->RaycastTop(r.center());
    if (!top) return !control;
    if (top->transform()->IsChildOf(g->transform())) return true;
    return !control && g->transform()->IsChildOf(top->transform());
  }
  static std::string PathOf(GameObject* g) {
    std::string p = g->name();
    for (Transform* t = g->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
  }

  // The screen as it stands: the layout checks, and the picture when pictures are kept.
  void Shot(const std::string& screen) {
    Step();
    SCOPED_TRACE(screen);
    const Size s = GetParam();
    const std::vector<Widget> widgets = OnShow();
    for (const Widget& w : widgets) {
      const Rect& r = w.rect;
      // Wholly outside is put away on purpose (the objective list slides off the left edge).
      if (r.x >= s.width || r.y >= s.height || r.x + r.width <= 0 || r.y + r.height <= 0) continue;
      // Half a pixel of slack for rounding; a control reaching off the screen cannot be read or hit.
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= s.width + 0.5f && r.y + r.height <= s.height + 0.5f)
          << w.path << " lies outside the " << s.width << "x" << s.height << " window";
    }
    // Backdrops that stand for the whole screen reach its edges (a banner shrinks their layers).
    for (GameObject* root : engine_->activeScene()->GetRootGameObjects())
      for (kit::CoverScreen* cover : root->GetComponentsInChildren<kit::CoverScreen>()) {
        const Rect r = es_->ScreenRect(cover->gameObject()->rectTransform());
        const float left = cover->fromX * s.width;
        EXPECT_TRUE(r.x <= left + 1 && r.y <= 1 && r.x + r.width >= s.width - 1 && r.y + r.height >= s.height - 1)
            << PathOf(cover->gameObject()) << " covers " << r.x << "," << r.y << " " << r.width << "x" << r.height;
      }
    // Two controls on one spot: the player can press only one of them.
    for (size_t i = 0; i < widgets.size(); ++i)
      for (size_t j = i + 1; j < widgets.size(); ++j) {
        const Widget& a = widgets[i];
        const Widget& b = widgets[j];
        if (!a.control || !b.control) continue;
        const float ox = std::min(a.rect.x + a.rect.width, b.rect.x + b.rect.width) - std::max(a.rect.x, b.rect.x);
        const float oy = std::min(a.rect.y + a.rect.height, b.rect.y + b.rect.height) - std::max(a.rect.y, b.rect.y);
        // The corners of round buttons beside each other may touch: more than a sliver is an overlap.
        const float smaller = std::min(a.rect.width * a.rect.height, b.rect.width * b.rect.height);
        if (ox <= 1 || oy <= 1 || ox * oy <= 0.08f * smaller) continue;
        // A button inside another's modal backdrop, or a tile's own parts, are not two controls.
        if (a.path.starts_with(b.path + "/") || b.path.starts_with(a.path + "/")) continue;
        ADD_FAILURE() << a.path << " and " << b.path << " overlap";
      }
    if (!draw_) return;
    render_->DrawFrame();
    shots_.push_back({screen, render_->ReadFrame()});
  }

  // One sheet of the shots, each scaled down to a cell of the same aspect as the window.
  void WriteSheet() {
    if (!draw_ || shots_.empty()) return;
    const Size s = GetParam();
    constexpr int kColumns = 5;
    const int cellW = 320;
    const int cellH = cellW * s.height / s.width;
    const int gap = 6;
    const int rows = (static_cast<int>(shots_.size()) + kColumns - 1) / kColumns;
    Bitmap sheet;
    sheet.width = kColumns * (cellW + gap) + gap;
    sheet.height = rows * (cellH + gap) + gap;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 40);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4) sheet.rgba[i + 3] = 255;
    for (size_t n = 0; n < shots_.size(); ++n) {
      const Bitmap& b = shots_[n].second;
      const int col = static_cast<int>(n) % kColumns, row = static_cast<int>(n) / kColumns;
      const int x0 = gap + col * (cellW + gap);
      const int y0 = sheet.height - (gap + row * (cellH + gap)) - cellH;  // rows bottom first
      for (int y = 0; y < cellH; ++y)
        for (int x = 0; x < cellW; ++x) {
          // A box filter over the source pixels of this cell pixel.
          const int sx0 = x * b.width / cellW, sx1 = std::max(sx0 + 1, (x + 1) * b.width / cellW);
          const int sy0 = y * b.height / cellH, sy1 = std::max(sy0 + 1, (y + 1) * b.height / cellH);
          int sum[3] = {0, 0, 0}, count = 0;
          for (int sy = sy0; sy < sy1; ++sy)
            for (int sx = sx0; sx < sx1; ++sx) {
              const uint8_t* p = &b.rgba[(static_cast<size_t>(sy) * b.width + sx) * 4];
              for (int k = 0; k < 3; ++k) sum[k] += p[k];
              ++count;
            }
          uint8_t* q = &sheet.rgba[(static_cast<size_t>(y0 + y) * sheet.width + x0 + x) * 4];
          for (int k = 0; k < 3; ++k) q[k] = static_cast<uint8_t>(sum[k] / count);
        }
    }
    std::string index =
        "# Every screen at four window sizes\n\nOne contact sheet per size, with the top banner up (`-banner`) and "
        "without it, a 24-character player name, written by `tests/menu/ScreenSizesTest.cpp`. The screens, left to "
        "right and top to bottom:\n\n";
    for (size_t n = 0; n < shots_.size(); ++n) index += std::to_string(n + 1) + ". " + shots_[n].first + "\n";
    const auto folder = ScreenshotFolder();
    std::error_code ec;
    std::filesystem::create_directories(*folder / "sizes", ec);
    KeepScreenshot("sizes/" + NameOf(s) + ".png", sheet);
    std::ofstream(*folder / "sizes" / "README.md") << index;
    // Each screen at full size as well, for a closer look (not kept in the documentation).
    if (const char* each = std::getenv("BRAKENFELL_SIZES_EACH"); each && *each) {
      std::filesystem::create_directories(*folder / "sizes" / NameOf(s), ec);
      for (const auto& [screen, picture] : shots_) KeepScreenshot("sizes/" + NameOf(s) + "/" + screen + ".png", picture);
    }
  }

  static MainMenuManager& menu() { return *MainMenuManager::Instance; }
  static GameManager& gm() { return *GameManager::Instance; }

  TempDir dir_{"bf-sizes"};
  std::shared_ptr<GameContent> content_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GraphicsDevice> device_;
  RenderSystem* render_ = nullptr;
  EventSystem* es_ = nullptr;
  SdkRuntime* sdk_ = nullptr;
  bool draw_ = false;
  std::vector<std::pair<std::string, Bitmap>> shots_;
};

TEST_P(ScreenSizesTest, EveryScreenFitsTheWindow) {
  // A first launch: the splash, consent, the name, the first skin.
  engine_->LoadSceneNow(0);
  Step(45);
  Shot("splash");
  ASSERT_TRUE(StepUntil([] { return MainMenuManager::Instance && MainMenuManager::Instance->PrivacyPolicyPanel &&
                                    MainMenuManager::Instance->PrivacyPolicyPanel->activeInHierarchy(); },
                        20));
  Step(30);  // the menu's start-up and the banner
  Shot("consent");
  if (Find("MenuCanvas/Overlays/PrivacyPolicyPanel/Box/ReadPolicy")) {
    Press("MenuCanvas/Overlays/PrivacyPolicyPanel/Box/ReadPolicy");
    Shot("consent-policy-opened");
  }
  Press("MenuCanvas/Overlays/PrivacyPolicyPanel/Box/Accept");
  menu().PlayerName->SetText(kLongName);
  Shot("name");
  Press("MenuCanvas/Overlays/PlayerNamePanel/Box/Confirm");
  Shot("skin-first-run");
  Press("MenuCanvas/Screens/WolfTexturePanel/Confirm");
  ASSERT_EQ(static_cast<std::string>(GlobalValues::PlayerName.get()), kLongName);
  // Enough to buy something, and levels to choose from: a preselected level on the third row.
  GlobalValues::Coins = 2600;
  GlobalValues::Diamonds = 15;
  for (int i = 0; i < 13; ++i) PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, i), 1);
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, 15), 1);
  GlobalValues::CurrentLevel = 12;
  for (int a = 0; a < 6; ++a) PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterSpecialAttack, 0, a), 1);  // every button on the HUD
  Step(30);
  Shot("menu");

  // The animal browser, its shop, customisation's two tabs, the skins.
  Press("MenuCanvas/Screens/MainMenuPanels/Button3_ANIMALS");
  for (int i = 0; i < 4; ++i) Press("MenuCanvas/Screens/AnimalPanel/Next");  // the tiger
  Press("MenuCanvas/Screens/AnimalPanel/Details/Attack2");
  Step(20);
  Shot("animals-shop");
  Press("MenuCanvas/Screens/AnimalPanel/AnimalsBack");
  Press("MenuCanvas/Screens/MainMenuPanels/Button1_CUSTOMISE");
  Step(10);
  Shot("customise-info");
  Press("MenuCanvas/Screens/CustomizePanel/Panel/UpgradeTab");
  Press("MenuCanvas/Screens/CustomizePanel/Panel/UpgradeView/Health/Buy");
  Step(10);
  Shot("customise-upgrade");
  // Damage until the coins run short (the not-enough-coins panel then covers the buttons).
  for (int i = 0; i < 5 && !Find("MenuCanvas/Overlays/NoShopPanel")->activeSelf(); ++i)
    Press("MenuCanvas/Screens/CustomizePanel/Panel/UpgradeView/Damage/Buy");
  Shot("not-enough-coins");
  Press("MenuCanvas/Overlays/NoShopPanel/Box/Close");
  Press("MenuCanvas/Screens/CustomizePanel/Back");
  Press("MenuCanvas/Screens/MainMenuPanels/Button2_SKINS");
  Press("MenuCanvas/Screens/WolfTexturePanel/Skin2");
  Step(10);
  Shot("skins");
  Press("MenuCanvas/Screens/WolfTexturePanel/Buy");
  Shot("not-enough-diamonds");
  Press("MenuCanvas/Overlays/NoDiamondPanel/Box/Close");
  Press("MenuCanvas/Screens/WolfTexturePanel/Back");

  // Level selection in both modes, the settings, the exit question.
  Press("MenuCanvas/Screens/MainMenuPanels/Button0_PLAY");
  {
    // The preselected level, on the third row, is in view and can be pressed.
    LevelManager* levels = LevelManager::Instance.get();
    ASSERT_GT(levels->SpawnedLevels.size(), 12u);
    GameObject* preselected = levels->SpawnedLevels[12].get();
    es_->UpdateLayout();
    EXPECT_TRUE(preselected && Uncovered(preselected, true)) << "level 13 starts out of view";
    // All three rows of the view are used, banner or not.
    auto* grid = Find("MenuCanvas/Overlays/LevelSelection/FirstMode/Grid")->GetComponent<LevelGrid>();
    EXPECT_EQ(grid->visibleRows(), 3);
  }
  Shot("levels-mode1");
  Press("MenuCanvas/Overlays/LevelSelection/Mode2Tab");
  Shot("levels-mode2");
  Press("MenuCanvas/Overlays/LevelSelection/BackButton");
  Press("MenuCanvas/Screens/MainMenuPanels/Button8_SETTINGS");
  Shot("settings");
  Press("MenuCanvas/Overlays/Settings/Panel/Card/Close");
  Press("MenuCanvas/Screens/MainMenuPanels/Button9_EXIT");
  Shot("exit");
  Press("MenuCanvas/Overlays/ExitPanel/Box/No");

  // A mission: its objectives, the hunt, pause, completion; then a failure.
  GlobalValues::CurrentLevel = 0;
  LevelManager::Instance->OnClickLevelButton(0);
  LevelManager::Instance->StartLevel(0);
  menu().OnPlay();
  ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->MissionObjectivePanel &&
                                    GameManager::Instance->MissionObjectivePanel->activeInHierarchy(); },
                        30));
  Step(30);
  Shot("mission-objective");
  gm().OnContinue();
  Step(30);
  Shot("hunt");
  Press("MainCanvas/PauseButton");
  Step(5);
  Shot("pause");
  Press("PauseCanvas/Panel/ResumeButton");
  Step(5);
  gm().OnGameCompleted(0);
  ASSERT_TRUE(StepUntil([] { return GameManager::Instance->CanvasGameCompleted->activeInHierarchy(); }, 20));
  Step(60);
  Shot("completed");
  gm().OnRestart();
  ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->MissionObjectivePanel &&
                                    GameManager::Instance->MissionObjectivePanel->activeInHierarchy(); },
                        30));
  gm().OnContinue();
  Step(10);
  gm().OnGameOver(0);
  ASSERT_TRUE(StepUntil([] { return GameManager::Instance->CanvasGameFailed->activeInHierarchy(); }, 20));
  Step(30);
  Shot("failed");
  WriteSheet();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizesTest,
                         ::testing::Values(Size{1280, 720, false}, Size{1280, 720, true}, Size{1920, 1080, false},
                                           Size{1920, 1080, true}, Size{2340, 1080, false}, Size{2340, 1080, true},
                                           Size{1024, 768, false}, Size{1024, 768, true}),
                         [](const ::testing::TestParamInfo<Size>& p) {
                           std::string n = NameOf(p.param);
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

}  // namespace
}  // namespace bf::test
