/*
 * Lays out the root canvases, routes pointer and controller input to widgets, and builds the UI's
 * draw list. A layout pass walks each canvas tree and refills items_ in drawing order; raycasts
 * read that list backwards and drawing reads it forwards, so what is seen on top is also what is
 * hit. BeginFrame turns input events into Down, Up and Move, then updates the selected object and
 * runs controller navigation. Changes set layoutDirty_, and EnsureLayout does the work when a
 * result is next needed. Handlers may alter widgets or pointers, so state is fetched again after
 * they run.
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
  // Cleared first, so a null or inactive object leaves an empty list rather than the previous
  // object's handlers.
  out.clear();
  if (!g || !g->activeInHierarchy()) return;
  for (auto& c : g->components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && Enabled(c.get())) out.push_back(h);
}

// Climbs from `start` itself to the nearest object with an enabled H; null if there is none.
template <typename H>
GameObject* GetEventHandler(GameObject* start) {
  std::vector<H*> found;
  for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
    Handlers<H>(t->gameObject(), found);
    if (!found.empty()) return t->gameObject();
  }
  return nullptr;
}

// Runs all enabled H handlers on this one object, without climbing, and returns false if it had
// none.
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

// The cast is unchecked, so pass only references that hold a GameObject.
GameObject* AsObject(const RefBase& r) {
  return static_cast<GameObject*>(r.raw());
}

}  // namespace

EventSystem* EventSystem::current() {
  Engine* e = Engine::current();
  return e ? e->GetSubsystem<EventSystem>() : nullptr;
}

// Can be called again: existing subsystems are reused, and a renderer added since the last call
// gets connected.
EventSystem* InstallUI(Engine& engine) {
  if (!engine.GetSubsystem<InputState>()) engine.AddSubsystem(std::make_unique<InputState>());
  EventSystem* es = engine.GetSubsystem<EventSystem>();
  if (!es) es = engine.AddSubsystem(std::make_unique<EventSystem>());
  if (RenderSystem* r = engine.GetSubsystem<RenderSystem>()) es->ConnectRenderer(*r);
  return es;
}

void EventSystem::ConnectRenderer(RenderSystem& render) {
  if (renderer_ == &render) return;
  // Moving to another renderer takes the overlay off the old one, which would otherwise go on
  // drawing this UI.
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
  // A canvas can arrive both from its own OnEnable and from the scan in UpdateLayout, so
  // duplicates are dropped here.
  for (RefBase& r : canvases_)
    if (r.raw() == c) return;
  canvases_.emplace_back(c);
  layoutDirty_ = true;
}

void EventSystem::UnregisterCanvas(Canvas* c) {
  std::erase_if(canvases_, [c](const RefBase& r) { return !r.alive() || r.raw() == c; });
  layoutDirty_ = true;
}

// --- layout ---

void EventSystem::EnsureLayout() {
  // Several raycasts in a row share one layout pass until something marks it dirty again.
  if (layoutDirty_) UpdateLayout();
}

// Rebuilds the sorted root canvases, the draw items and the selectables from scratch. Root
// canvases go lowest sortingOrder first, so items of a higher canvas land later in items_ and end
// up on top.
void EventSystem::UpdateLayout() {
  if (!scanned_ && Engine::current()) {
    // Canvases enabled before this system existed.
    scanned_ = true;
    for (Canvas* c : FindObjectsOfType<Canvas>()) RegisterCanvas(c);
  }
  std::erase_if(canvases_, [](const RefBase& r) { return !r.alive(); });
  sorted_.clear();
  for (RefBase& r : canvases_) {
    auto* c = static_cast<Canvas*>(r.raw());
    // A nested canvas is left out here because its root's tree walk already reaches it; listing it
    // would lay it out twice.
    if (Enabled(c) && c->isRootCanvas()) sorted_.push_back(c);
  }
  // A total order (instance ids are unique), so a plain sort: stable_sort takes a buffer every frame.
  std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->GetInstanceID() < b->GetInstanceID();
  });
  items_.clear();
  selectables_.clear();
  const InputState* in = input();
  // Without an input state there is no window size to ask for, so 1280x720 is assumed.
  const int w = in ? in->screenWidth() : 1280, h = in ? in->screenHeight() : 720;
  for (Canvas* c : sorted_) LayoutCanvas(c, w, h);
  layoutDirty_ = false;
}

void EventSystem::LayoutCanvas(Canvas* canvas, int screenW, int screenH) {
  RectTransform* rt = canvas->gameObject()->rectTransform();
  if (!rt) return;
  const float scale = canvas->ScaleFor(screenW, screenH);
  canvas->SetScaleFactor(scale);
  // The screen measured in canvas units: 1920x1080 against a 1280x720 reference gives scale 1.5
  // and a 1280x720 rectangle.
  const Rect whole{0, 0, static_cast<float>(screenW) / scale, static_cast<float>(screenH) / scale};
  // The canvas fills the screen whatever its own anchors say.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  rt->anchoredPosition = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->SetLocalScale({1, 1, 1});
  // The root starts with the identity mapping (times 1, plus 0), full alpha and raycasts blocked.
  LayoutNode(rt, {1, 1}, {0, 0}, whole, scale, 1.0f, true);
}

// `a` and `b` map the parent's local units to canvas units (canvas = a * local + b), which is how
// the local scales of the ancestors compose; `parentLocal` is the parent's rectangle in its own units.
void EventSystem::LayoutNode(RectTransform* rt, Vector2 a, Vector2 b, Rect parentLocal, float scale,
                             float alpha, bool blocks) {
  GameObject* go = rt->gameObject();
  // Skips the whole subtree, so nothing below an inactive object is drawn, hit or navigated to.
  if (!go->activeSelf()) return;

  const Vector2 pMin{parentLocal.x, parentLocal.y}, pSize{parentLocal.width, parentLocal.height};
  // Anchors are fractions of the parent, and sizeDelta adds to the span between them. In a parent
  // 200 wide, anchors 0 to 1 with sizeDelta -20 and pivot 0.5 give width 180, pivot point 100 and
  // left edge 10.
  const Vector2 aMin = pMin + rt->anchorMin * pSize, aMax = pMin + rt->anchorMax * pSize;
  const Vector2 size = (aMax - aMin) + rt->sizeDelta;
  const Vector2 pivotPt = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
  const Vector2 lo = pivotPt - size * rt->pivot;
  const Rect local{lo.x, lo.y, size.x, size.y};

  const Vector3 ls = rt->localScale();
  const Vector2 s{ls.x, ls.y};
  // Scales about the pivot, which therefore stays put. With a = 1, b = 0, pivot point 100 and
  // scale 0.5, ca is 0.5 and cb is 50: local 100 maps to 100 and local 10 to 55.
  const Vector2 ca = a * s, cb = a * pivotPt * (Vector2(1) - s) + b;
  Vector2 c0 = ca * lo + cb, c1 = ca * (lo + size) + cb;
  // A negative scale swaps the corners; min and abs keep the position at the lower left and the
  // size positive.
  const Rect canvasRect{std::min(c0.x, c1.x), std::min(c0.y, c1.y), std::abs(c1.x - c0.x),
                        std::abs(c1.y - c0.y)};
  // Stored before the layout controllers run, so they can read this object's new rectangle.
  rt->SetComputedRect(canvasRect);

  for (const auto& comp : go->components()) {
    auto* g = dynamic_cast<CanvasGroup*>(comp.get());
    if (!g || !Enabled(g)) continue;
    // Nested alphas multiply: 0.5 inside 0.5 gives 0.25, while ignoreParentGroups starts again
    // from the group's own 0.5.
    alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (!g->blocksRaycasts) blocks = false;
  }
  // Controllers first: they place the children visited below.
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (auto* lc = dynamic_cast<ILayoutController*>(c); lc && Enabled(c)) lc->SetLayout();
  }
  const Rect screen{canvasRect.x * scale, canvasRect.y * scale, canvasRect.width * scale,
                    canvasRect.height * scale};
  for (auto& c : go->components()) {
    if (!Enabled(c.get())) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      g->SetScreenRect(screen);
      // Added before the children are visited, so children draw over their parent and are hit
      // first.
      items_.push_back({g, screen, scale, alpha, blocks});
    } else if (auto* sel = dynamic_cast<Selectable*>(c.get())) {
      selectables_.push_back(sel);
    }
  }
  // A child without a RectTransform is passed over together with everything under it.
  for (size_t i = 0; i < rt->children().size(); ++i)
    if (RectTransform* child = rt->children()[i]->gameObject()->rectTransform())
      LayoutNode(child, ca, cb, local, scale, alpha, blocks);
}

// Pixels from the last layout pass; a null transform gives an empty rectangle, and one outside a
// canvas is taken at scale 1.
Rect EventSystem::ScreenRect(const RectTransform* rt) const {
  if (!rt) return {};
  const Canvas* c = Canvas::RootOf(rt);
  const float s = c ? c->scaleFactor() : 1.0f;
  const Rect r = rt->rect();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// --- raycasts ---

GameObject* EventSystem::RaycastTop(Vector2 screenPos) {
  EnsureLayout();
  // Drawing order reversed: the first match is the topmost graphic.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    // Enabled is tested again because a handler may have switched the graphic off since the
    // layout. Colour and alpha play no part, so a see-through image still takes hits.
    if (!it->blocks || !it->graphic->raycastTarget || !Enabled(it->graphic)) continue;
    if (it->screen.width > 0 && it->screen.height > 0 && it->screen.Contains(screenPos))
      return it->graphic->gameObject();
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  const InputState* in = input();
  if (!in) return false;
  // Negative ids stand for the mouse; others are looked up among the current touches, and an
  // unknown finger is over nothing.
  if (pointerId < 0) return RaycastTop(in->mousePosition()) != nullptr;
  for (const Touch& t : in->touches())
    if (t.fingerId == pointerId) return RaycastTop(t.position) != nullptr;
  return false;
}

// --- selection ---

GameObject* EventSystem::currentSelectedGameObject() const {
  return AsObject(selected_);
}

// Changes the selection, then tells the old object and the new one; null clears it.
void EventSystem::SetSelectedGameObject(GameObject* g) {
  GameObject* old = AsObject(selected_);
  if (old == g) return;
  // Set before the handlers run, so they already see the new selection.
  selected_.Reset(g);
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  // An OnDeselect handler may have selected something else; then this object is no longer current
  // and must not be told it is.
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
  for (PointerState& p : pointers_)
    if (p.id == id) return p;
  PointerState fresh;
  fresh.id = id;
  pointers_.push_back(std::move(fresh));
  return pointers_.back();
}

PointerEventData EventSystem::MakeData(PointerState& p, Vector2 pos, GameObject* hit) const {
  // Reads p.last for the delta and p.press for the target, so call it before changing either.
  // Mouse ids are -1 left, -2 right and -3 middle; fingers count as the left button.
  PointerEventData d;
  d.pointerId = p.id;
  d.button = p.id == -2   ? PointerEventData::InputButton::Right
             : p.id == -3 ? PointerEventData::InputButton::Middle
                          : PointerEventData::InputButton::Left;
  d.position = pos;
  d.delta = pos - p.last;
  d.pressPosition = p.pressPosition;
  d.pointerEnter = hit;
  d.pointerPress = AsObject(p.press);
  d.clickCount = 1;
  d.dragging = p.pressed;
  return d;
}

// Sends exit to the objects the pointer left and enter to those it reached, innermost first.
void EventSystem::SetHover(PointerState& p, GameObject* hit, PointerEventData& data) {
  // The chain is the hit object and all its ancestors. Moving from one button to another in the
  // same panel exits the first and enters the second, while the panel itself hears nothing.
  std::vector<GameObject*> chain;
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
  auto inChain = [&](GameObject* g) { return std::find(chain.begin(), chain.end(), g) != chain.end(); };
  for (RefBase& r : p.hovered)
    if (GameObject* g = AsObject(r); g && !inChain(g))
      Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  // Gathered after the exit handlers have run, since those may have destroyed some of the objects.
  std::vector<GameObject*> before;
  for (RefBase& r : p.hovered)
    if (GameObject* g = AsObject(r)) before.push_back(g);
  for (GameObject* g : chain)
    if (std::find(before.begin(), before.end(), g) == before.end())
      Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  p.hovered.clear();
  for (GameObject* g : chain) p.hovered.emplace_back(g);
}

// Starts a press: updates hover and selection, runs the down handlers, then remembers which
// objects will get the release and the drags.
void EventSystem::Down(int id, Vector2 pos) {
  EnsureLayout();
  if (Pointer(id).pressed) Up(id, Pointer(id).last);  // the release was lost
  GameObject* hit = RaycastTop(pos);
  PointerState& p = Pointer(id);
  p.pressPosition = pos;
  PointerEventData data = MakeData(p, pos, hit);
  // The right and middle buttons share the mouse's position, so hover is tracked under id -1
  // alone.
  if (id >= -1) SetHover(Pointer(id), hit, data);

  // Pressing anything without a select handler on it or above it gives null here, which clears the
  // selection.
  GameObject* selectable = GetEventHandler<ISelectHandler>(hit);
  if (selectable != AsObject(selected_)) SetSelectedGameObject(selectable);

  GameObject* press =
      ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // An object that handles clicks but not presses must still be remembered, or Up would have no
  // target to click.
  if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
  PointerState& q = Pointer(id);  // handlers may have added pointers
  q.pressed = true;
  q.press.Reset(press);
  // Looked up separately, so the drag target may be a different object from the press target, such
  // as a parent of the button.
  q.drag.Reset(GetEventHandler<IDragHandler>(hit));
  q.last = pos;
  if (hit) {
    // Marks the press as taken by the UI; one that hits no graphic goes to onWorldPointerDown
    // instead.
    if (InputState* in = input()) in->pointerOverUI = true;
  } else {
    onWorldPointerDown.Invoke(data);
  }
  layoutDirty_ = true;
}

void EventSystem::Up(int id, Vector2 pos) {
  // A release without a known press is dropped, for instance after CancelPresses has already ended
  // it.
  if (!Pointer(id).pressed) return;
  EnsureLayout();
  GameObject* hit = RaycastTop(pos);
  PointerState& p = Pointer(id);
  // Built before the state is cleared, so handlers still see the pressed object and dragging set.
  PointerEventData data = MakeData(p, pos, hit);
  GameObject* press = AsObject(p.press);
  // The press ends before any handler runs, so a handler that cancels presses cannot release this
  // one twice.
  p.pressed = false;
  p.press.Reset(nullptr);
  p.drag.Reset(nullptr);
  p.last = pos;
  if (press) {
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the release to lead to the same object: from a button's label to its
    // background counts, sliding onto another button does not.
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
    // The mouse hovers with no button held; a finger hovers only while it is down.
    if (id >= 0 ? p.pressed : true) SetHover(Pointer(id), hit, data);
  }
  // Every pressed mouse button drags along with the one mouse position.
  for (int pid : id < 0 ? std::vector<int>{-1, -2, -3} : std::vector<int>{id}) {
    PointerState& p = Pointer(pid);
    if (!p.pressed) {
      // Kept up to date while idle, so the first delta after a press starts from the current
      // position.
      p.last = pos;
      continue;
    }
    PointerEventData data = MakeData(p, pos, hit);
    p.last = pos;
    // Goes to the object found when the press began, even if the pointer has since left it.
    if (GameObject* drag = AsObject(p.drag))
      Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
  }
}

bool EventSystem::UnderModalLayer() const {
  const InputState* in = input();
  return in && in->modalLayer && in->modalLayer();
}

// Ends all held presses without a click. Each is marked released before its handler runs, and the
// index loop copes with handlers that add pointers.
void EventSystem::CancelPresses() {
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
  // Moves first, so the target gets its enter before its press, as with a real pointer; right and
  // middle presses move the mouse as id -1.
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
  // Widgets may have changed since the last pass, so the first raycast of the frame lays out
  // again.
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
      // A copy, so the event stays intact whatever a handler does to the list.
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
    // Down may already have set this. Otherwise the mouse position is tried first, then each
    // touch, stopping at the first hit.
    if (!in->pointerOverUI) in->pointerOverUI = IsPointerOverGameObject(-1);
    for (const Touch& t : in->touches())
      if (!in->pointerOverUI && RaycastTop(t.position)) in->pointerOverUI = true;
  }
  GameObject* sel = AsObject(selected_);
  // An object hidden since it was selected cannot stay selected, or text input and navigation
  // would go on using it.
  if (sel && !sel->activeInHierarchy()) {
    SetSelectedGameObject(nullptr);
    sel = nullptr;
  }
  if (sel) Execute<IUpdateSelectedHandler>(sel, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
  if (in) Navigate(*in);
}

// --- controller navigation ---

bool EventSystem::CanTakeAPress(const Selectable* s) {
  if (!s || !s->IsInteractable()) return false;
  const auto* rt = s->gameObject()->rectTransform();
  if (!rt) return false;
  const Rect r = ScreenRect(rt);
  // A widget squeezed to nothing has no centre to press.
  if (r.width <= 0 || r.height <= 0) return false;
  // What a tap on its centre would reach: itself (or a part of it), not a panel over it.
  GameObject* top = RaycastTop({r.x + r.width / 2, r.y + r.height / 2});
  return top && top->transform()->IsChildOf(s->transform());
}

// Picks the reachable selectable with the lowest score; on a tie the one laid out first stays.
Selectable* EventSystem::NextInDirection(const Selectable* from, Vector2 dir) {
  Selectable* best = nullptr;
  float bestScore = Mathf::Infinity;
  const auto centre = [this](const Selectable* s) {
    const Rect r = ScreenRect(s->gameObject()->rectTransform());
    return Vector2(r.x + r.width / 2, r.y + r.height / 2);
  };
  // y grows upwards, so the top left corner is x 0 and y the screen height.
  const Vector2 at = from ? centre(from) : Vector2(0, Camera::screenSize().y);
  for (Selectable* s : selectables_) {
    if (s == from || !CanTakeAPress(s)) continue;
    const Vector2 d = centre(s) - at;
    float score;
    if (from) {
      const float along = glm::dot(d, dir);
      // Candidates must lie more than one pixel ahead, which rules out those level with or behind
      // the start.
      if (along <= 1) continue;
      // Sideways distance counts double. Going right, a widget at (100, 0) scores 100 and one at
      // (60, 40) scores 60 + 80 = 140, so the straight one wins.
      score = along + 2 * std::abs(d.x * dir.y - d.y * dir.x);
    } else {
      score = glm::length(d);  // the first selection: the widget nearest the top left
    }
    if (score < bestScore) bestScore = score, best = s;
  }
  return best;
}

void EventSystem::HoldPadNavigation(bool on) {
  // The first hold disarms the stick, so a push already under way does not move the selection.
  if (on && padHolds_ == 0 && !padNavigation) stickArmed_ = false;
  // Holds are counted, so navigation stays on until each holder has let go; an extra release stops
  // at 0.
  padHolds_ = std::max(0, padHolds_ + (on ? 1 : -1));
  if (padHolds_ == 0 && !padNavigation) padFocus_ = false;
}

void EventSystem::Navigate(const InputState& in) {
  if (!in.pointerEvents().empty() || !in.touches().empty()) padFocus_ = false;  // the pointer took over
  if (!padNavigation && padHolds_ == 0) return;
  Vector2 dir{0, 0};
  // Up is tested first and one direction is taken per frame; the pad's buttons go before the
  // stick.
  if (in.padButtonDown(PadButton::DPadUp)) dir = {0, 1};
  else if (in.padButtonDown(PadButton::DPadDown)) dir = {0, -1};
  else if (in.padButtonDown(PadButton::DPadLeft)) dir = {-1, 0};
  else if (in.padButtonDown(PadButton::DPadRight)) dir = {1, 0};
  // The stick moves once when pushed, then again every so often while it is held.
  const Vector2 stick{in.padAxis(PadAxis::LeftX), in.padAxis(PadAxis::LeftY)};
  Vector2 stickDir{0, 0};
  // Pushes of half way or less are ignored, and the larger axis decides: (0.6, 0.7) means up.
  if (glm::length(stick) > 0.5f)
    stickDir = std::abs(stick.x) > std::abs(stick.y) ? Vector2(stick.x > 0 ? 1.0f : -1.0f, 0.0f)
                                                     : Vector2(0.0f, stick.y > 0 ? 1.0f : -1.0f);
  const Engine* e = Engine::current();
  stickRepeat_ -= e ? e->time.unscaledDeltaTime : 0.0f;
  // A stick still held from the scene before (steering the animal) waits to come back to the middle.
  if (stickDir == Vector2(0, 0)) stickArmed_ = true;
  // A new direction moves at once, then waits 0.4 and repeats every 0.15: moves fall at about 0,
  // 0.4, 0.55 and 0.7 while the stick is held.
  if (stickArmed_ && stickDir != Vector2(0, 0) && (stickDir != stickHeld_ || stickRepeat_ <= 0)) {
    if (dir == Vector2(0, 0)) dir = stickDir;
    stickRepeat_ = stickDir != stickHeld_ ? 0.4f : 0.15f;
  }
  stickHeld_ = stickDir;
  const bool press = in.padButtonDown(PadButton::South);
  if (dir == Vector2(0, 0) && !press) return;

  EnsureLayout();
  auto* current = AsObject(selected_) ? AsObject(selected_)->GetComponent<Selectable>() : nullptr;
  // A widget that has been covered or disabled loses its place, and the search starts again from
  // the top left.
  if (current && !CanTakeAPress(current)) current = nullptr;
  if (!current || !padFocus_) {
    // The first push only shows where the controller is.
    padFocus_ = true;
    if (!current) current = NextInDirection(nullptr, dir);
    if (current) SetSelectedGameObject(current->gameObject());
    return;
  }
  if (press) {
    // Invoked directly rather than through a pointer event; CanTakeAPress has already checked that
    // the button is interactable.
    if (auto* b = dynamic_cast<Button*>(current)) b->onClick.Invoke();
    return;
  }
  if (auto* slider = dynamic_cast<Slider*>(current); slider && dir.x != 0) {
    // A tenth of the range per push: 0 to 50 moves by 5, or by 1 with wholeNumbers. Up and down
    // still leave the slider.
    const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
    slider->SetValue(slider->value() + step * dir.x);
    return;
  }
  if (Selectable* next = NextInDirection(current, dir)) SetSelectedGameObject(next->gameObject());
}

void EventSystem::Render() {
  BuildDrawList();
}

void EventSystem::BuildDrawList() {
  const Engine* e = Engine::current();
  const long long frame = e ? e->time.frameCount : -1;
  // Render and the overlay callback both come here, and the second call in a frame reuses the
  // list. With no engine the frame is -1, so each call builds.
  if (frame >= 0 && frame == drawListFrame_) return;
  drawListFrame_ = frame;
  layoutDirty_ = true;
  EnsureLayout();
  // Tints are brought up to date before any graphic adds its quads, so they show in this frame.
  for (Selectable* s : selectables_) s->UpdateTint();
  // Two tries at most: the second refills the cleared atlas, and a UI that overflows it again must
  // not loop for ever.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const uint64_t resets = Font::atlasResets();
    drawList_.Clear();
    for (const DrawItem& it : items_) {
      // Fully faded items are not drawn, though they stay in items_ for raycasts.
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
      // A gap of 3 and a bar of 4 on each side: a widget 100 wide gets an outline 114 wide.
      const Rect o{r.x - m - w, r.y - m - w, r.width + 2 * (m + w), r.height + 2 * (m + w)};
      drawList_.quads.push_back({{o.x, o.y, o.width, w}, nullptr, {0, 0, 1, 1}, c, {}});
      drawList_.quads.push_back({{o.x, o.y + o.height - w, o.width, w}, nullptr, {0, 0, 1, 1}, c, {}});
      // The side bars are shortened by both bar widths so they do not overlap the top and bottom
      // ones at the corners.
      drawList_.quads.push_back({{o.x, o.y + w, w, o.height - 2 * w}, nullptr, {0, 0, 1, 1}, c, {}});
      drawList_.quads.push_back({{o.x + o.width - w, o.y + w, w, o.height - 2 * w}, nullptr, {0, 0, 1, 1}, c, {}});
    }
}

void EventSystem::EndFrame() {
  layoutDirty_ = true;
  drawListFrame_ = -1;  // widgets may be gone: the next frame builds afresh
}

// Forgets everything tied to the old scene. items_, selectables_ and sorted_ hold plain pointers,
// so they must be emptied before the widgets go; canvases_ is pruned by the next layout pass.
void EventSystem::SceneUnloading(Scene&) {
  padNavigation = false;  // each scene says whether the controller walks its widgets
  padFocus_ = false;
  // A stick still held across the change must return to the middle before it moves anything in the
  // next scene.
  stickArmed_ = false;
  drawList_.Clear();
  drawListFrame_ = -1;
  pointers_.clear();
  // Dropped directly, so no OnDeselect runs on an object that is about to go.
  selected_.Reset(nullptr);
  items_.clear();
  selectables_.clear();
  sorted_.clear();
  layoutDirty_ = true;
}

}  // namespace bf
