#include "platform/ui/EventSystem.h"

#include "platform/engine/Component.h"
#include "platform/host/Platform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsMessages.h"
#include "platform/render/Camera.h"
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
