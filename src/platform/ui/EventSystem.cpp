/*
 * Turns pointer input into calls on widget handlers, keeps the one selected object, and builds the
 * quads of the UI. Hit tests and drawing share one list of laid-out items: drawing walks it from
 * the front, hit tests from the back, and setting layoutDirty_ has it rebuilt at the next use.
 * BeginFrame replays the queued pointer events through Down, Move and Up, whose per-pointer state
 * links a press to its later drag and release, and then serves the selected object and the pad.
 * BuildDrawList does its work once per frame number, whoever asks first, until EndFrame or
 * SceneUnloading voids that result.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace bf {

namespace {

bool Enabled(const Component* c) {
  return c && c->isActiveAndEnabled();
}

// Every enabled handler of type H on `g`, gathered before any runs (a handler may add components).
template <typename H>
void Handlers(GameObject* g, std::vector<H*>& out) {
  out.clear();
  // An inactive object yields no handlers, so calls sent to it do nothing.
  if (!g || !g->activeInHierarchy()) return;
  for (auto& c : g->components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && Enabled(c.get())) out.push_back(h);
}

// Finds the nearest object, `start` included, with an enabled handler of type H. A disabled
// handler is passed over, so the event can land on an ancestor instead.
template <typename H>
GameObject* GetEventHandler(GameObject* start) {
  std::vector<H*> found;
  for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
    Handlers<H>(t->gameObject(), found);
    if (!found.empty()) return t->gameObject();
  }
  return nullptr;
}

template <typename H, typename F>
bool Execute(GameObject* g, F&& call) {
  std::vector<H*> found;
  Handlers<H>(g, found);
  for (H* h : found) call(*h);
  return !found.empty();
}

// Runs the handlers of the first object, from `start` up, that has any; returns that object.
template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
  GameObject* target = GetEventHandler<H>(start);
  if (target) Execute<H>(target, call);
  return target;
}

// The cast is unchecked: pass only references that were set from a GameObject, not the entries of
// canvases_.
GameObject* AsObject(const RefBase& r) {
  return static_cast<GameObject*>(r.raw());
}

}  // namespace

EventSystem* EventSystem::current() {
  Engine* e = Engine::current();
  return e ? e->GetSubsystem<EventSystem>() : nullptr;
}

// Can be called repeatedly: subsystems already present are kept. If the renderer is added only
// later, calling this again connects it.
EventSystem* InstallUI(Engine& engine) {
  if (!engine.GetSubsystem<InputState>()) engine.AddSubsystem(std::make_unique<InputState>());
  EventSystem* es = engine.GetSubsystem<EventSystem>();
  if (!es) es = engine.AddSubsystem(std::make_unique<EventSystem>());
  if (RenderSystem* r = engine.GetSubsystem<RenderSystem>()) es->ConnectRenderer(*r);
  return es;
}

void EventSystem::ConnectRenderer(RenderSystem& render) {
  // A second connection to the same renderer would add a second provider and draw the whole UI
  // twice.
  if (renderer_ == &render) return;
  // The provider captures `this`, so the previous renderer must let go of it before the new one
  // takes over.
  if (renderer_ && overlayId_) renderer_->RemoveOverlayProvider(overlayId_);
  renderer_ = &render;
  // Whichever of the two renders first in the frame, the UI is built from this frame's widgets.
  overlayId_ = render.AddOverlayProvider([this](DrawList2D& out) {
    BuildDrawList();
    out.quads.insert(out.quads.end(), drawList_.quads.begin(), drawList_.quads.end());
  });
}

InputState* EventSystem::input() const {
  Engine* e = Engine::current();
  return e ? e->GetSubsystem<InputState>() : nullptr;
}

void EventSystem::RegisterCanvas(Canvas* c) {
  for (RefBase& r : canvases_)
    if (r.raw() == c) return;
  canvases_.emplace_back(c);
  layoutDirty_ = true;
}

void EventSystem::UnregisterCanvas(Canvas* c) {
  // Matches the canvas by address and sweeps out dead references in the same pass.
  std::erase_if(canvases_, [c](const RefBase& r) { return !r.alive() || r.raw() == c; });
  layoutDirty_ = true;
}

// --- raycasts ---

GameObject* EventSystem::RaycastTop(Vector2 screenPos) {
  EnsureLayout();
  // Items are stored in draw order, parents before their children and lower canvases first, so the
  // first match from the back is the topmost. Alpha is not tested: a graphic faded to 0 is not
  // drawn but still catches the pointer unless its group stops blocking raycasts.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    // Enabled is asked again because a graphic may have been switched off since the layout pass
    // that listed it.
    if (!it->blocks || !it->graphic->raycastTarget || !Enabled(it->graphic)) continue;
    if (it->screen.width > 0 && it->screen.height > 0 && it->screen.Contains(screenPos))
      return it->graphic->gameObject();
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  const InputState* in = input();
  if (!in) return false;
  // Any negative id means the mouse; an id from 0 up must be a finger that is touching now,
  // otherwise the answer is false.
  if (pointerId < 0) return RaycastTop(in->mousePosition()) != nullptr;
  for (const Touch& t : in->touches())
    if (t.fingerId == pointerId) return RaycastTop(t.position) != nullptr;
  return false;
}

// --- selection ---

GameObject* EventSystem::currentSelectedGameObject() const {
  return AsObject(selected_);
}

void EventSystem::SetSelectedGameObject(GameObject* g) {
  GameObject* old = AsObject(selected_);
  if (old == g) return;
  // Stored before any handler runs, so OnDeselect already sees the new selection. If A's
  // OnDeselect selects C while B is being selected, the nested call wins, and the check below then
  // skips B's OnSelect.
  selected_.Reset(g);
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (g && AsObject(selected_) == g) Execute<ISelectHandler>(g, [](ISelectHandler& h) { h.OnSelect(); });
  layoutDirty_ = true;
}

bool EventSystem::wantsTextInput() const {
  GameObject* g = AsObject(selected_);
  InputField* f = g ? g->GetComponent<InputField>() : nullptr;
  return f && f->isFocused();
}

// --- pointers ---

EventSystem::PointerState& EventSystem::Pointer(int id) {
  // Finds the state for this id or creates it. Creating one can move the whole vector, which
  // leaves earlier PointerState references dangling; that is why callers fetch the state again
  // after handlers have run.
  for (PointerState& p : pointers_)
    if (p.id == id) return p;
  PointerState fresh;
  fresh.id = id;
  pointers_.push_back(std::move(fresh));
  return pointers_.back();
}

PointerEventData EventSystem::MakeData(PointerState& p, Vector2 pos, GameObject* hit) const {
  PointerEventData d;
  d.pointerId = p.id;
  // Ids -2 and -3 are the right and middle mouse buttons; -1 and every finger count as left.
  d.button = p.id == -2   ? PointerEventData::InputButton::Right
             : p.id == -3 ? PointerEventData::InputButton::Middle
                          : PointerEventData::InputButton::Left;
  d.position = pos;
  // Measured from the pointer's last position, so call this before p.last is updated or the delta
  // comes out zero.
  d.delta = pos - p.last;
  d.pressPosition = p.pressPosition;
  d.pointerEnter = hit;
  d.pointerPress = AsObject(p.press);
  d.clickCount = 1;
  // There is no distance threshold: a pointer counts as dragging as soon as its state is marked
  // pressed.
  d.dragging = p.pressed;
  return d;
}

// Sends exit to the objects the pointer left and enter to those it reached, innermost first.
void EventSystem::SetHover(PointerState& p, GameObject* hit, PointerEventData& data) {
  // The chain holds the hit object and all its ancestors. Moving from a button's label to its icon
  // therefore sends an exit to the label and an enter to the icon, while the button itself hears
  // nothing. A null hit gives an empty chain, so everything hovered gets an exit.
  std::vector<GameObject*> chain;
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
  auto inChain = [&](GameObject* g) { return std::find(chain.begin(), chain.end(), g) != chain.end(); };
  for (RefBase& r : p.hovered)
    if (GameObject* g = AsObject(r); g && !inChain(g))
      Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  std::vector<GameObject*> before;
  for (RefBase& r : p.hovered)
    if (GameObject* g = AsObject(r)) before.push_back(g);
  for (GameObject* g : chain)
    if (std::find(before.begin(), before.end(), g) == before.end())
      Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  p.hovered.clear();
  for (GameObject* g : chain) p.hovered.emplace_back(g);
}

void EventSystem::Down(int id, Vector2 pos) {
  EnsureLayout();
  // Ends the old press first, at its last known place, so its handlers get their release before a
  // new press begins.
  if (Pointer(id).pressed) Up(id, Pointer(id).last);  // the release was lost
  GameObject* hit = RaycastTop(pos);
  PointerState& p = Pointer(id);
  p.pressPosition = pos;
  PointerEventData data = MakeData(p, pos, hit);
  // The right and middle buttons share the mouse's position, so only id -1 and fingers carry
  // hover.
  if (id >= -1) SetHover(Pointer(id), hit, data);

  // With no selectable at or above the hit, this is null and the press clears the selection.
  GameObject* selectable = GetEventHandler<ISelectHandler>(hit);
  if (selectable != AsObject(selected_)) SetSelectedGameObject(selectable);

  GameObject* press =
      ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // With no down handler, the click target is remembered instead, so that the release can still
  // match it.
  if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
  PointerState& q = Pointer(id);  // handlers may have added pointers
  q.pressed = true;
  q.press.Reset(press);
  // The drag target is fixed at the press, so a slider keeps receiving drags after the pointer has
  // left it.
  q.drag.Reset(GetEventHandler<IDragHandler>(hit));
  q.last = pos;
  if (hit) {
    if (InputState* in = input()) in->pointerOverUI = true;
  } else {
    onWorldPointerDown.Invoke(data);
  }
  layoutDirty_ = true;
}

void EventSystem::Up(int id, Vector2 pos) {
  if (!Pointer(id).pressed) return;
  EnsureLayout();
  GameObject* hit = RaycastTop(pos);
  PointerState& p = Pointer(id);
  // Built before the press is cleared, so handlers still see which object was pressed.
  PointerEventData data = MakeData(p, pos, hit);
  GameObject* press = AsObject(p.press);
  // Cleared before the handlers run, so a nested Up for the same pointer returns at once instead
  // of releasing twice.
  p.pressed = false;
  p.press.Reset(nullptr);
  p.drag.Reset(nullptr);
  p.last = pos;
  if (press) {
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the release to resolve to the pressed object, not to hit the same graphic:
    // pressing a button's label and releasing on its background both lead up to the button, so it
    // is clicked.
    if (press == GetEventHandler<IPointerClickHandler>(hit))
      Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (id >= 0) SetHover(Pointer(id), nullptr, data);  // a lifted finger hovers nothing
  layoutDirty_ = true;
}

void EventSystem::Move(int id, Vector2 pos) {
  EnsureLayout();
  GameObject* hit = RaycastTop(pos);
  {
    PointerState& p = Pointer(id);
    PointerEventData data = MakeData(p, pos, hit);
    // The mouse hovers at any time, a finger only while it is down.
    if (id >= 0 ? p.pressed : true) SetHover(Pointer(id), hit, data);
  }
  // Every pressed mouse button drags along with the one mouse position.
  for (int pid : id < 0 ? std::vector<int>{-1, -2, -3} : std::vector<int>{id}) {
    PointerState& p = Pointer(pid);
    if (!p.pressed) {
      p.last = pos;
      continue;
    }
    PointerEventData data = MakeData(p, pos, hit);
    p.last = pos;
    if (GameObject* drag = AsObject(p.drag))
      Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
  }
}

bool EventSystem::UnderModalLayer() const {
  const InputState* in = input();
  return in && in->modalLayer && in->modalLayer();
}

void EventSystem::CancelPresses() {
  // Walked by index, and looked up again after the handlers, because they may add pointers and
  // move the vector.
  for (size_t i = 0; i < pointers_.size(); ++i) {
    if (!pointers_[i].pressed) continue;
    PointerState& p = pointers_[i];
    PointerEventData data = MakeData(p, p.last, nullptr);
    GameObject* press = AsObject(p.press);
    p.pressed = false;
    p.press.Reset(nullptr);
    p.drag.Reset(nullptr);
    // Released where it was, with no click: a held stick lets go, a held button comes up.
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (pointers_[i].id >= 0) SetHover(pointers_[i], nullptr, data);
  }
  std::erase_if(pointers_, [](const PointerState& p) { return p.id >= 0 && !p.pressed; });
  layoutDirty_ = true;
}

void EventSystem::InjectPointerDown(int pointerId, Vector2 pos) {
  if (UnderModalLayer()) return;
  // Brings hover and the last position up to date first, as real movement would. Every mouse
  // button moves as -1, the id that carries the hover.
  Move(pointerId < 0 ? -1 : pointerId, pos);
  Down(pointerId, pos);
}
void EventSystem::InjectPointerUp(int pointerId, Vector2 pos) {
  if (UnderModalLayer()) return;
  Up(pointerId, pos);
}
void EventSystem::InjectPointerMove(int pointerId, Vector2 pos) {
  if (UnderModalLayer()) return;
  Move(pointerId, pos);
}

// --- the frame ---

void EventSystem::BeginFrame() {
  layoutDirty_ = true;
  InputState* in = input();
  // Under a modal layer (a full-screen advert) the input state hands the game nothing; presses
  // that were held when it came up end here without a click.
  if (in && in->modalLayerUp()) {
    CancelPresses();
    padFocus_ = false;
    in = nullptr;
  }
  if (in) {
    const auto& events = in->pointerEvents();
    for (size_t i = 0; i < events.size(); ++i) {
      // Copied, so the event stays valid even if a handler makes the list change.
      const PointerEvent e = events[i];
      switch (e.kind) {
        case PointerEvent::Kind::Down:
          Down(e.pointerId, e.position);
          break;
        case PointerEvent::Kind::Up:
          Up(e.pointerId, e.position);
          break;
        case PointerEvent::Kind::Move:
          Move(e.pointerId, e.position);
          break;
      }
    }
    // Finger states that are done with.
    std::erase_if(pointers_, [](const PointerState& p) { return p.id >= 0 && !p.pressed; });
    // The mouse is tested first, then each touch; one hit on the UI is enough to set the flag for
    // the frame.
    if (!in->pointerOverUI) in->pointerOverUI = IsPointerOverGameObject(-1);
    for (const Touch& t : in->touches())
      if (!in->pointerOverUI && RaycastTop(t.position)) in->pointerOverUI = true;
  }
  GameObject* sel = AsObject(selected_);
  if (sel && !sel->activeInHierarchy()) {
    SetSelectedGameObject(nullptr);
    sel = nullptr;
  }
  // This runs even under a modal layer; only pad navigation depends on the input state.
  if (sel) Execute<IUpdateSelectedHandler>(sel, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
  if (in) Navigate(*in);
}

void EventSystem::Render() {
  BuildDrawList();
}

void EventSystem::BuildDrawList() {
  const Engine* e = Engine::current();
  const long long frame = e ? e->time.frameCount : -1;
  // Both Render and the overlay provider come here, and the second call in a frame reuses the
  // list. Without an engine the frame is -1 and the list is built on every call.
  if (frame >= 0 && frame == drawListFrame_) return;
  drawListFrame_ = frame;
  // Widgets may have changed since the input was handled, so the layout is always redone before
  // drawing.
  layoutDirty_ = true;
  EnsureLayout();
  for (Selectable* s : selectables_) s->UpdateTint();
  // If the reset count goes from 3 to 4 during the first pass, the whole list is built again; the
  // second pass is kept whatever happens.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const uint64_t resets = Font::atlasResets();
    drawList_.Clear();
    for (const DrawItem& it : items_) {
      if (it.alpha <= 0) continue;
      it.graphic->Populate(drawList_, GraphicDraw{it.screen, it.scale, it.alpha, {0, 0, 0, 0}});
    }
    // A font atlas filled up and was cleared mid-way: the earlier texts point at lost glyphs.
    if (Font::atlasResets() == resets) break;
  }
  // The controller's selection, outlined over everything.
  GameObject* sel = AsObject(selected_);
  if (padFocus_ && sel && sel->activeInHierarchy())
    if (const RectTransform* rt = sel->rectTransform()) {
      const Rect r = ScreenRect(rt);
      const float w = 4, m = 3;
      const Color c{1.0f, 0.82f, 0.25f, 1};
      // The frame sits 3 pixels outside the widget and is 4 thick, in screen pixels at any canvas
      // scale. A widget at (100, 50) sized 200 by 40 gives an outer box at (93, 43) sized 214 by
      // 54.
      const Rect o{r.x - m - w, r.y - m - w, r.width + 2 * (m + w), r.height + 2 * (m + w)};
      drawList_.quads.push_back({{o.x, o.y, o.width, w}, nullptr, {0, 0, 1, 1}, c, {}});
      drawList_.quads.push_back({{o.x, o.y + o.height - w, o.width, w}, nullptr, {0, 0, 1, 1}, c, {}});
      // The side bars start below the top bar and stop above the bottom one, so the corners are
      // not drawn twice.
      drawList_.quads.push_back({{o.x, o.y + w, w, o.height - 2 * w}, nullptr, {0, 0, 1, 1}, c, {}});
      drawList_.quads.push_back({{o.x + o.width - w, o.y + w, w, o.height - 2 * w}, nullptr, {0, 0, 1, 1}, c, {}});
    }
}

void EventSystem::EndFrame() {
  layoutDirty_ = true;
  drawListFrame_ = -1;  // widgets may be gone: the next frame builds afresh
}

void EventSystem::SceneUnloading(Scene&) {
  padNavigation = false;  // each scene says whether the controller walks its widgets
  padFocus_ = false;
  stickArmed_ = false;
  drawList_.Clear();
  drawListFrame_ = -1;
  // Presses, hovers and the selection are dropped without calling any handler.
  pointers_.clear();
  selected_.Reset(nullptr);
  // These lists hold plain pointers into the scene, so they must not outlive its objects.
  // canvases_ is kept, as its dead references are swept out at the next layout.
  items_.clear();
  selectables_.clear();
  sorted_.clear();
  layoutDirty_ = true;
}

}  // namespace bf
