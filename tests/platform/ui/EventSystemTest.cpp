#include "platform/ui/EventSystem.h"

#include "platform/engine/Component.h"
#include "platform/host/Platform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsMessages.h"
#include "platform/render/Camera.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/UiFixture.h"

namespace bf::test {
namespace {

// A collider's object that counts the pointer presses the 3D world gives it.
class PressProbe : public Component, public PhysicsMessages {
 public:
  int downs = 0;
  void OnMouseDown() override { ++downs; }
};

class EventSystemTest : public UiFixture {};

TEST_F(EventSystemTest, ClickRunsEveryListenerOnce) {
  Button* b = MakeButton("Play", {640, 360});
  int persistent = 0, runtime = 0;
  b->onClick.AddPersistentListener([&] { ++persistent; });
  b->onClick.AddListener([&] { ++runtime; });

  Click("Canvas/Play");
  EXPECT_EQ(persistent, 1);
  EXPECT_EQ(runtime, 1);

  // By touch too: the mouse the touch drives must not make a second click.
  ASSERT_TRUE(ClickWidget(*script, "Canvas/Play", 0));
  Step(3);
  EXPECT_EQ(runtime, 2);

  // A press that is released off the button is no click, nor is a release without a press.
  script->MovePointer({640, 360}).Press().NextFrame().MovePointer({50, 50}).NextFrame().Release();
  Step(4);
  script->MovePointer({640, 360}).Release();
  Step(2);
  EXPECT_EQ(runtime, 2);
}

// While a full-screen advert is up nothing beneath it receives input: no click, tap, key, text,
// controller button or injected press reaches the game, and what was held when it came up ends
// without a click. The advert gets the presses; once it is gone the game's input works again.
TEST_F(EventSystemTest, NothingBeneathAFullScreenAdvertReceivesInput) {
  SdkRuntime& rt = SdkRuntime::Install(engine());
  rt.autoClose = false;
  Button* b = MakeButton("Play", {640, 360});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  script->MovePointer({640, 360}).Press().HoldKey(KeyCode::W);
  Step(2);
  ASSERT_TRUE(Input::GetKey(KeyCode::W));
  ASSERT_TRUE(rt.ShowFullScreen(FullScreenAd{}));

  bool seen = false, advertPressed = false;
  const auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Step(1);
      seen = seen || Input::GetKeyDown(KeyCode::Escape) || Input::GetKey(KeyCode::W) || Input::GetMouseButton(0) ||
             input->padButtonDown(PadButton::South) || Input::touchCount() > 0 || !Input::inputString().empty() ||
             !input->pointerEvents().empty();
      advertPressed = advertPressed || !input->layerPresses().empty();
    }
  };
  watch(1);
  script->Release().ReleaseKey(KeyCode::W);  // the press held when the advert came up
  watch(2);
  script->Click({640, 360});
  watch(3);
  script->Tap({640, 360}, 4);
  watch(3);
  script->TapKey(KeyCode::Escape).TapPad(PadButton::South).Type("x");
  watch(4);
  ui->InjectPointerDown(-1, {640, 360});
  ui->InjectPointerUp(-1, {640, 360});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(seen) << "the game read input under the advert";
  EXPECT_TRUE(advertPressed) << "the advert gets the presses";

  ASSERT_TRUE(rt.CloseFullScreen());
  Step(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  Click("Canvas/Play");
  EXPECT_EQ(clicks, 1);
  script->TapKey(KeyCode::Escape);
  Step(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameStillClick) {
  Button* b = MakeButton("Play", {640, 360});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  script->MovePointer({640, 360}).Press().Release();
  Step(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TopmostWidgetTakesThePress) {
  Button* under = MakeButton("Under", {640, 360});
  Button* over = MakeButton("Over", {660, 360});  // a later sibling draws and hits on top
  GameObject* popupCanvas = GameObject::CreateUI("Popup");
  popupCanvas->AddComponent<Canvas>()->sortingOrder = 5;
  GameObject* popup = GameObject::CreateUI("Ok", popupCanvas->transform());
  popup->rectTransform()->Anchor({0, 0}, {100, 100}, {400, 300});
  popup->AddComponent<Image>();
  Button* ok = popup->AddComponent<Button>();
  canvasObject->transform()->SetAsLastSibling();  // scene order must not beat the sort order

  int u = 0, o = 0, k = 0;
  under->onClick.AddListener([&] { ++u; });
  over->onClick.AddListener([&] { ++o; });
  ok->onClick.AddListener([&] { ++k; });
  ClickAt({650, 360});
  ClickAt({460, 360});  // the popup (400..500) covers the left edge of the lower button (540..)
  ClickAt({545, 360});
  EXPECT_EQ(o, 1);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(u, 1);
}

// A controller walks the widgets that can take a press: the first push shows where it is, the
// d-pad moves to the nearest widget that way (not to one under a panel), the south button presses.
TEST_F(EventSystemTest, AControllerWalksThePressableWidgetsAndPressesTheSelectedOne) {
  Button* left = MakeButton("Left", {300, 500});
  Button* middle = MakeButton("Middle", {640, 500});
  Button* right = MakeButton("Right", {980, 500});
  Button* below = MakeButton("Below", {640, 200});
  GameObject* cover = Widget("Cover", {980, 500}, {260, 100});  // a later sibling over Right
  cover->AddComponent<Image>();
  int clicks[4] = {0, 0, 0, 0};
  Button* all[4] = {left, middle, right, below};
  for (int i = 0; i < 4; ++i) all[i]->onClick.AddListener([&clicks, i] { ++clicks[i]; });
  const auto tap = [&](PadButton b) {
    script->TapPad(b);
    Step(3);
  };
  const auto selected = [&] { return ui->currentSelectedGameObject(); };

  tap(PadButton::DPadRight);
  EXPECT_EQ(selected(), nullptr) << "off until the scene switches it on";
  ui->padNavigation = true;
  tap(PadButton::DPadRight);
  EXPECT_EQ(selected(), left->gameObject()) << "the first push selects the widget nearest the top left";
  EXPECT_TRUE(ui->padFocus());
  tap(PadButton::DPadRight);
  EXPECT_EQ(selected(), middle->gameObject());
  tap(PadButton::DPadRight);
  EXPECT_EQ(selected(), middle->gameObject()) << "Right is covered";
  tap(PadButton::DPadDown);
  EXPECT_EQ(selected(), below->gameObject());
  tap(PadButton::South);
  EXPECT_EQ(clicks[3], 1);
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 0);

  // The outline is drawn while the controller has the selection, and goes with the mouse.
  const size_t withOutline = (ui->BuildDrawList(), ui->drawList().quads.size());
  script->MovePointer({50, 50});
  Step(2);
  EXPECT_FALSE(ui->padFocus());
  EXPECT_EQ(ui->drawList().quads.size() + 4, withOutline);

  // A stick held from the scene before waits to come back to the middle.
  ui->SceneUnloading(*engine().activeScene());
  ui->padNavigation = true;
  ui->SetSelectedGameObject(nullptr);
  script->Stick(PadAxis::LeftX, 1);
  Step(40);
  EXPECT_EQ(selected(), nullptr);
  script->Stick(PadAxis::LeftX, 0);
  Step(1);
  script->Stick(PadAxis::LeftX, 1);
  Step(1);
  EXPECT_EQ(selected(), left->gameObject());
}

// A widget in front of the 3D world keeps its presses from the world, even when it does nothing
// with them (disabled, or a plain image); a press beside it reaches the world.
TEST_F(EventSystemTest, DisabledWidgetsAndTheWorldBehindReceiveNothing) {
  InstallPlatform(engine(), 1280, 720);  // the collision world, aimed through the main camera
  GameObject* cam = Make("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  GameObject* wall = Make("Wall");
  wall->transform()->SetPosition({0, 0, 10});
  wall->AddComponent<BoxCollider>()->size = {100, 100, 1};
  auto* world = wall->AddComponent<PressProbe>();
  int worldDowns = 0;
  ui->onWorldPointerDown.AddListener([&](PointerEventData) { ++worldDowns; });

  Button* disabled = MakeButton("Locked", {640, 360});
  disabled->interactable = false;
  GameObject* groupRoot = Widget("Group", {300, 200}, {200, 100});
  groupRoot->AddComponent<Image>();
  groupRoot->AddComponent<CanvasGroup>()->interactable = false;
  Button* inGroup = MakeButton("Grouped", {300, 200}, {100, 50});
  inGroup->transform()->SetParent(groupRoot->transform(), false);
  inGroup->gameObject()->rectTransform()->Anchor({0.5f, 0.5f}, {100, 50});
  int clicks = 0;
  disabled->onClick.AddListener([&] { ++clicks; });
  inGroup->onClick.AddListener([&] { ++clicks; });

  struct Case {
    const char* what;
    Vector2 at;
    bool touch;
    int worldExpected;
  };
  const Case cases[] = {
      {"mouse on the disabled button", {640, 360}, false, 0},
      {"touch on the disabled button", {640, 360}, true, 0},
      {"mouse on a button in a non-interactable group", {300, 200}, false, 0},
      {"mouse beside every widget", {1100, 600}, false, 1},
      {"touch beside every widget", {1100, 100}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int worldBefore = world->downs, eventsBefore = worldDowns;
    if (c.touch)
      script->Tap(c.at, 0);
    else
      script->Click(c.at);
    Step(4, 0.02f);
    EXPECT_EQ(world->downs - worldBefore, c.worldExpected) << "the collider behind";
    EXPECT_EQ(worldDowns - eventsBefore, c.worldExpected) << "the event system's world press";
  }
  EXPECT_EQ(clicks, 0);

  // Once interactable again, the same press clicks.
  disabled->interactable = true;
  ClickAt({640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(disabled->CurrentTint(), disabled->colors.highlightedColor) << "the pointer is still over it";
  disabled->interactable = false;
  EXPECT_EQ(disabled->CurrentTint(), disabled->colors.disabledColor);
}

TEST_F(EventSystemTest, PointerDownTriggerRunsOnThePressOnly) {
  GameObject* pad = Widget("Attack", {200, 200}, {120, 120});
  pad->AddComponent<Image>();
  auto* trigger = pad->AddComponent<EventTrigger>();
  int downs = 0, clicks = 0;
  trigger->On(EventTriggerType::PointerDown).AddListener([&](PointerEventData& e) {
    ++downs;
    EXPECT_EQ(e.position, Vector2(200, 200));
  });
  trigger->On(EventTriggerType::PointerClick).AddListener([&](PointerEventData&) { ++clicks; });
  int worldDowns = 0;
  ui->onWorldPointerDown.AddListener([&](PointerEventData) { ++worldDowns; });

  script->MovePointer({200, 200}).Press();
  Step(1);
  EXPECT_EQ(downs, 1) << "on the press, before any release";
  EXPECT_EQ(clicks, 0);
  Step(3);
  EXPECT_EQ(downs, 1) << "holding is not pressing again";
  script->Release();
  Step(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(worldDowns, 0);
}

TEST_F(EventSystemTest, RemoveAllListenersKeepsThePersistentOnes) {
  Button* b = MakeButton("Shop", {640, 360});
  std::vector<std::string> ran;
  b->onClick.AddPersistentListener([&] { ran.push_back("wired"); });
  b->onClick.AddListener([&] { ran.push_back("added"); });
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener([&] { ran.push_back("added again"); });
  Click("Canvas/Shop");
  EXPECT_EQ(ran, (std::vector<std::string>{"wired", "added again"}));
}

TEST_F(EventSystemTest, PathsOfMissingOrHiddenWidgetsSendNothing) {
  Button* b = MakeButton("Hidden", {640, 360});
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(ClickWidget(*script, "Canvas/Hidden"));
  EXPECT_FALSE(ClickWidget(*script, "Canvas/Nowhere"));
  EXPECT_FALSE(ClickWidget(*script, "Nowhere/At/All"));
}

}  // namespace
}  // namespace bf::test
