// The UI's frame work: lays out every canvas, routes this frame's mouse and touch events to the
// topmost raycast target (canvases by sort order, later siblings over earlier ones), tracks the
// selected widget, and fills the DrawList2D the renderer draws over the 3D scene.
// A press that lands on no widget goes to `onWorldPointerDown` instead, for the 3D world.
#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/PointerEventData.h"

namespace bf {

class Canvas;
class Graphic;
class RenderSystem;
class RectTransform;
class Selectable;

class EventSystem : public Subsystem {
 public:
  EventSystem() = default;
  // The current engine's, or null.
  static EventSystem* current();

  // Phase 2 (after InputState): lay out, then deliver the frame's pointer events and text.
  void BeginFrame() override;
  // Phase 9: lay out again (Update and LateUpdate may have changed widgets) and fill drawList().
  void Render() override;
  // Objects may be deleted after the frame: nothing of this layout is trusted afterwards.
  void EndFrame() override;
  void SceneUnloading(Scene& scene) override;

  const DrawList2D& drawList() const { return drawList_; }
  // Lays out and fills drawList() for this frame, once per frame whoever asks first.
  void BuildDrawList();
  // The renderer draws this system's UI over the 3D view from now on. Both belong to one engine and
  // end with it, so the renderer's hold on this system never outlives it in use.
  void ConnectRenderer(RenderSystem& render);

  // Whether the mouse (-1) or the touch with this finger id is over a raycast target.
  bool IsPointerOverGameObject(int pointerId = -1);
  // The object of the topmost raycast target at a screen point, or null.
  GameObject* RaycastTop(Vector2 screenPos);

  GameObject* currentSelectedGameObject() const;
  void SetSelectedGameObject(GameObject* g);

  // Controller navigation: the d-pad or the left stick moves the selection to the nearest widget in
  // that direction that can take a press and is not covered, the south button presses a selected
  // button, left and right move a selected slider. The selection is outlined until the mouse or a
  // touch is used. Off unless a scene switches it on (in a mission the stick steers the animal).
  bool padNavigation = false;
  // Panels shown that hold navigation on besides (PadNavigationArea); a new hold waits for the stick
  // to come back to the middle, as it may be steering.
  void HoldPadNavigation(bool on);
  // Whether the controller has the selection (it is outlined).
  bool padFocus() const { return padFocus_; }
  // True while a text field has the focus (hosts start the on-screen keyboard / text input).
  bool wantsTextInput() const;

  // Lays out every canvas now (the headless helpers call it before they aim at a widget).
  void UpdateLayout();
  // A rectangle of the last layout in screen pixels.
  Rect ScreenRect(const RectTransform* rt) const;

  // Pointer events delivered at once, outside the input state (headless helpers); refused, as
  // every other input is, while the input state's modal layer (a full-screen advert) is up.
  void InjectPointerDown(int pointerId, Vector2 pos);
  void InjectPointerUp(int pointerId, Vector2 pos);
  void InjectPointerMove(int pointerId, Vector2 pos);

  Event<PointerEventData> onWorldPointerDown;

  void RegisterCanvas(Canvas* c);
  void UnregisterCanvas(Canvas* c);

 private:
  struct DrawItem {
    Graphic* graphic;
    Rect screen;
    float scale;
    float alpha;
    bool blocks;
  };
  struct PointerState {
    int id;
    bool pressed = false;
    RefBase press;  // the object that took the press
    RefBase drag;
    std::vector<RefBase> hovered;  // the entered chain, innermost first
    Vector2 pressPosition{0, 0};
    Vector2 last{0, 0};
  };

  InputState* input() const;
  // Whether the input state's modal layer is up now (injected presses are refused under it too).
  bool UnderModalLayer() const;
  // Ends every held press without a click.
  void CancelPresses();
  void LayoutCanvas(Canvas* canvas, int screenW, int screenH);
  void LayoutNode(RectTransform* rt, Vector2 a, Vector2 b, Rect parentLocal, float scale, float alpha,
                  bool blocks);
  void EnsureLayout();
  void Navigate(const InputState& in);
  Selectable* NextInDirection(const Selectable* from, Vector2 dir);
  bool CanTakeAPress(const Selectable* s);
  PointerState& Pointer(int id);
  PointerEventData MakeData(PointerState& p, Vector2 pos, GameObject* hit) const;
  void SetHover(PointerState& p, GameObject* hit, PointerEventData& data);
  void Down(int id, Vector2 pos);
  void Up(int id, Vector2 pos);
  void Move(int id, Vector2 pos);

  std::vector<RefBase> canvases_;
  bool scanned_ = false;
  std::vector<Canvas*> sorted_;
  std::vector<DrawItem> items_;
  std::vector<Selectable*> selectables_;
  bool padFocus_ = false;
  Vector2 stickHeld_{0, 0};   // the stick direction last acted on
  float stickRepeat_ = 0;     // unscaled seconds until a held stick moves on again
  bool stickArmed_ = false;   // the stick has been in the middle since navigation came on
  int padHolds_ = 0;
  std::vector<PointerState> pointers_;
  RefBase selected_;
  bool layoutDirty_ = true;
  DrawList2D drawList_;
  long long drawListFrame_ = -1;
  RenderSystem* renderer_ = nullptr;
  int overlayId_ = 0;
};

// Adds the input state (when missing) and the event system to an engine, in the order the frame
// needs: input first. When the engine has a renderer, the UI is drawn by it. Returns the event system.
EventSystem* InstallUI(Engine& engine);

}  // namespace bf
