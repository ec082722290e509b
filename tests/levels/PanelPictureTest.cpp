// The level-selection and settings panels drawn offscreen at 1280x720 over a plain backdrop: what the
// player must be able to tell apart (padlocks, the selection frame, switch states, the open list).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Game.h"
#include "content/LevelSelectPanel.h"
#include "content/SettingsPanel.h"
#include "core/GlobalValues.h"
#include "levels/LevelButton.h"
#include "levels/LevelManager.h"
#include "platform/engine/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace bf {
namespace {

// Checks panels by sampling single pixels of a rendered frame and comparing their colours, with no
// stored reference pictures. SetUp joins an in-memory store, loaded content, an offscreen device,
// the UI event system and a renderer that draws the UI's quads. A test writes its settings, builds
// a scene, steps it, clicks through the event system and then draws. Device, input and camera
// share one screen size, so a point computed from a widget's rectangle serves both as a click
// position and as a pixel position.
constexpr int kW = 1280, kH = 720;

class PanelPictureTest : public test::EngineFixture {
 protected:
  // A failed assertion here skips the test body but TearDown still runs, so TearDown must not rely
  // on the device or the renderer existing.
  void SetUp() override {
    store_ = PreferenceStore::OpenInMemory();
    PreferenceStore::current = store_.get();
    std::string error;
    ASSERT_TRUE(LoadGameContent(FindContentFolder(), content_, &error)) << error;
    device_ = GraphicsDevice::CreateOffscreen(kW, kH, &error);
    ASSERT_TRUE(device_) << "no offscreen OpenGL ES context: " << error;
    events_ = InstallUI(engine());
    engine().GetSubsystem<InputState>()->SetScreenSize(kW, kH);
    render_ = engine().AddSubsystem(std::make_unique<RenderSystem>());
    render_->AttachDevice(device_.get());
    Camera::SetScreenSize(kW, kH);
    // The UI reaches the picture only through this callback. It appends to the list, so quads
    // already there stay, and it looks up the draw list anew on every call.
    render_->AddOverlayProvider([this](DrawList2D& out) {
      const auto& q = events_->drawList().quads;
      out.quads.insert(out.quads.end(), q.begin(), q.end());
    });
    QualitySettings::SetQualityLevel(2);
  }
  void TearDown() override {
    // The global pointer is cleared while store_ is still alive, since the fixture's members are
    // destroyed after TearDown.
    PreferenceStore::current = nullptr;
    // The quality level is static state that would otherwise carry over into the next test.
    QualitySettings::SetQualityLevel(2);
  }

  // The menu's scenery behind the panels: a dusk sky over the plain.
  static void Scenery(Transform* canvas) {
    GameObject* sky = GameObject::CreateUI("Sky", canvas);
    sky->rectTransform()->Fill();
    sky->AddComponent<Image>()->color = Color(0.55f, 0.36f, 0.22f, 1);
    GameObject* ground = GameObject::CreateUI("Ground", canvas);
    ground->rectTransform()->anchorMin = {0, 0};
    ground->rectTransform()->anchorMax = {1, 0.4f};
    ground->rectTransform()->sizeDelta = {0, 0};
    ground->AddComponent<Image>()->color = Color(0.28f, 0.3f, 0.14f, 1);
  }

  // Clicks alone do not redraw anything; the frame run here brings their effects into the picture
  // that is read back.
  Bitmap Draw() {
    Step();
    return render_->ReadFrame();
  }
  // frac picks a point inside the widget: with x = 100 and width 200, a fraction of 0.78 gives
  // 256. The layout is refreshed first, so widgets created since the last frame have valid
  // rectangles.
  Vector2 Centre(GameObject* g, Vector2 frac = {0.5f, 0.5f}) {
    events_->UpdateLayout();
    const Rect r = events_->ScreenRect(g->rectTransform());
    return {r.x + r.width * frac.x, r.y + r.height * frac.y};
  }
  static Color At(const Bitmap& b, Vector2 p) { return b.At(static_cast<int>(p.x), static_cast<int>(p.y)); }
  void Click(GameObject* g) {
    const Vector2 c = Centre(g);
    events_->InjectPointerDown(-1, c);
    events_->InjectPointerUp(-1, c);
  }

  GameContent content_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<GraphicsDevice> device_;
  RenderSystem* render_ = nullptr;
  EventSystem* events_ = nullptr;
};

// Perceived brightness; the weights sum to 1 and alpha is ignored. The sky colour (0.55, 0.36,
// 0.22) gives 0.165 + 0.212 + 0.024, about 0.40.
float Luma(Color c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Locked levels carry the padlock, the selected one the bright frame, in both modes.
TEST_F(PanelPictureTest, LevelModesShowLocksAndSelection) {
  // Progress and current level are stored before the scene is built, because the panel reads them
  // when it spawns its list.
  for (int i : {0, 1, 2, 3, 15, 16}) PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, i), 1);
  GlobalValues::CurrentLevel = 3;
  LevelManager* manager = nullptr;
  GameObject* panel = nullptr;
  LoadScene(1, [&](Scene&) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    Scenery(canvas->transform());
    manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    manager->_Levels = content_.levels;
    panel = BuildLevelSelectionPanel(canvas->transform(), manager, content_);
  });
  Step();
  // The list is looked up on every call, so these helpers follow it when the mode tab replaces the
  // buttons. Positions count within the list shown and are not range-checked.
  auto button = [&](size_t p) { return manager->SpawnedLevels[p]->GetComponent<LevelButton>(); };
  auto padlockSpot = [&](size_t p) { return Centre(button(p)->gameObject(), {0.78f, 0.66f}); };
  auto frameSpot = [&](size_t p) { return Centre(button(p)->gameObject(), {0.5f, 0.015f}); };

  Bitmap first = Draw();
  // Position 5 is locked and position 2 open; comparing the same spot on both buttons avoids
  // depending on an exact padlock colour.
  EXPECT_GT(Luma(At(first, padlockSpot(5))), Luma(At(first, padlockSpot(2))) + 0.2f)
      << "padlock on locked level 6";
  const Color frame = At(first, frameSpot(3));
  EXPECT_GT(frame.r, 0.7f) << "selection frame on the current level";
  // Low blue rules out a white pixel, which would pass the red check alone.
  EXPECT_LT(frame.b, 0.4f);
  EXPECT_LT(At(first, frameSpot(2)).r, 0.6f);

  Click(panel->transform()->Find("Mode2Tab")->gameObject());
  // The second list starts at level index 15, so position 1 is index 16, one of the levels opened
  // above.
  Click(button(1)->gameObject());  // level 17
  Bitmap second = Draw();
  // Position 4 is index 19, locked; position 0 is index 15, open.
  EXPECT_GT(Luma(At(second, padlockSpot(4))), Luma(At(second, padlockSpot(0))) + 0.2f);
  EXPECT_GT(At(second, frameSpot(1)).r, 0.7f);
}

TEST_F(PanelPictureTest, SettingsPanelShowsItsControls) {
  GlobalValues::Music = 1;
  GlobalValues::Sound = 0;
  GlobalValues::Sensitivity = 0.1f;
  GlobalValues::Quality = 1;
  GameObject* root = nullptr;
  LoadScene(1, [&](Scene&) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    Scenery(canvas->transform());
    root = BuildSettingsPanel(canvas->transform(),
                              {"https://brakenfell.example.org/privacy", {"https://example.org"}});
  });
  Step();
  root->transform()->Find("Panel")->gameObject()->SetActive(true);
  Bitmap b = Draw();
  const Color on = At(b, Centre(root->transform()->Find("Panel/Card/MusicOn")->gameObject(), {0.1f, 0.5f}));
  const Color off = At(b, Centre(root->transform()->Find("Panel/Card/SoundOff")->gameObject(), {0.1f, 0.5f}));
  // Grey has nearly equal green and red, so the difference between them tells the switch states
  // apart whatever the brightness.
  EXPECT_GT(on.g, on.r + 0.15f) << "music shows its green 'on' switch";
  EXPECT_LT(off.g, off.r + 0.1f) << "sound effects show the grey 'off' switch";
  // The slider's fill reaches a tenth of the way.
  GameObject* slider = root->transform()->Find("Panel/Card/SteerSensitivity")->gameObject();
  // The samples at 4% and 60% lie on either side of the 10% fill, so both an empty and a full
  // slider would fail.
  EXPECT_GT(At(b, Centre(slider, {0.04f, 0.5f})).r, 0.7f);
  EXPECT_LT(At(b, Centre(slider, {0.6f, 0.5f})).r, 0.3f);

  // The open quality list lies over the link buttons below it, the chosen level marked.
  auto* drop = root->transform()->Find("Panel/Card/QualityDrop")->GetComponent<Dropdown>();
  Click(drop->gameObject());
  Bitmap open = Draw();
  ASSERT_NE(drop->list(), nullptr);
  const auto& names = QualitySettings::names();
  GameObject* chosen = drop->list()->transform()->Find("Item 1: " + names[1])->gameObject();
  GameObject* other = drop->list()->transform()->Find("Item 2: " + names[2])->gameObject();
  GameObject* links = root->transform()->Find("Panel/Card/MoreGames")->gameObject();
  events_->UpdateLayout();
  const Rect a = events_->ScreenRect(chosen->rectTransform()), l = events_->ScreenRect(links->rectTransform());
  // Two rectangles overlap when each starts before the other ends on both axes; touching edges do
  // not count. Without an overlap, the raycast below would say nothing about which widget lies on
  // top.
  EXPECT_TRUE(a.x < l.x + l.width && l.x < a.x + a.width && a.y < l.y + l.height && l.y < a.y + a.height);
  EXPECT_EQ(events_->RaycastTop(Centre(chosen)), chosen);
  // Item 1 matches the stored quality of 1; item 2 is the unmarked row it is compared with.
  EXPECT_GT(At(open, Centre(chosen, {0.9f, 0.5f})).r, 0.7f) << "the chosen level stands out";
  EXPECT_LT(At(open, Centre(other, {0.9f, 0.5f})).r, 0.4f);
}

}  // namespace
}  // namespace bf
