/*
 * Builds interface elements as game objects: a builder creates an element through Node or Fill,
 * attaches its component and returns it for the caller to adjust. Larger pieces are stacked from
 * smaller ones, so a button is a Box holding a Label, RoundButton restyles a finished button, and
 * Modal puts a Dialog on a full-parent layer. Two components keep the result fitted while it runs.
 * FitReference chooses in Update which axis the canvas scales by, and CoverScreen stretches
 * backdrops in LateUpdate from the rectangles of the last layout.
 */
#include "content/ui/Kit.h"

#include "content/ui/KitArt.h"
#include "menu/MainMenuManager.h"
#include "platform/ui/Slider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf::kit {

GameObject* MakeCanvas(std::string name, int order) {
  GameObject* g = GameObject::CreateUI(std::move(name));
  auto* c = g->AddComponent<Canvas>();
  c->sortingOrder = order;
  c->referenceResolution = {1280, 720};
  // Added after the Canvas is set up, because its Awake looks up that Canvas and reads
  // referenceResolution.
  g->AddComponent<FitReference>();  // the whole 1280x720 layout on any window
  return g;
}

GameObject* Node(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos) {
  GameObject* g = GameObject::CreateUI(std::move(name), parent);
  g->rectTransform()->Anchor(at, size, pos);
  return g;
}

GameObject* Node(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos, Vector2 pivot) {
  GameObject* g = Node(parent, std::move(name), at, size, pos);
  // Must follow the first Node call, whose Anchor has already made `at` the pivot.
  g->rectTransform()->pivot = pivot;
  return g;
}

GameObject* Fill(Transform* parent, std::string name) {
  GameObject* g = GameObject::CreateUI(std::move(name), parent);
  g->rectTransform()->Fill();
  return g;
}

Image* Box(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos, Color c) {
  auto* img = Node(parent, std::move(name), at, size, pos)->AddComponent<Image>();
  // Slicing keeps the rounded corners at their own size however far the box is stretched. The
  // image stays a press target by default, unlike Plain, so callers such as Bar switch that off
  // themselves.
  img->sprite = RoundedSprite();
  img->type = Image::Type::Sliced;
  img->color = c;
  return img;
}

Image* Plain(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos, Color c) {
  auto* img = Node(parent, std::move(name), at, size, pos)->AddComponent<Image>();
  img->color = c;
  img->raycastTarget = false;
  return img;
}

Image* Icon(Transform* parent, std::string name, std::shared_ptr<Sprite> sprite, Vector2 at, Vector2 size, Vector2 pos) {
  auto* img = Node(parent, std::move(name), at, size, pos)->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

Image* Padlock(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos) {
  return Icon(parent, std::move(name), PadlockSprite(), at, size, pos);
}

Text* Label(Transform* parent, std::string name, std::string text, Vector2 at, Vector2 size, Vector2 pos, int fontSize,
            TextAnchor align, Color c, bool bold) {
  auto* t = Node(parent, std::move(name), at, size, pos)->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = c;
  t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  // Lets a press on a caption reach the button beneath it.
  t->raycastTarget = false;
  // Names and numbers of any length stay inside their box.
  t->resizeTextForBestFit = true;
  t->resizeTextMaxSize = fontSize;
  // The lower limit must not exceed the upper one: size 24 may shrink to 10, while size 8 stays at
  // 8.
  t->resizeTextMinSize = std::min(10, fontSize);
  return t;
}

Button* MakeButton(Transform* parent, std::string name, std::string caption, Vector2 at, Vector2 size, Vector2 pos,
                   Color c, MainMenuManager* clicks, std::function<void()> action, int fontSize) {
  Image* bg = Box(parent, std::move(name), at, size, pos, c);
  auto* b = bg->gameObject()->AddComponent<Button>();
  // The caption box is inset by 8 units left and right and 2 above and below, so a 200 x 50 button
  // leaves 184 x 46 for the text.
  Label(bg->transform(), "Caption", std::move(caption), {0.5f, 0.5f}, size - Vector2(16, 4), {0, 0}, fontSize,
        TextAnchor::MiddleCenter, colors::text, true);
  if (clicks) {
    // Presses come long after this call, so the listener holds a Ref and tests it each time. It is
    // added before the action's listener so that the sound comes first.
    Ref<MainMenuManager> menu = clicks;
    b->onClick.AddPersistentListener([menu] {
      if (menu) menu->PlaySoundOnClick(0);
    });
  }
  // An empty function is not registered, since calling an empty std::function throws.
  if (action) b->onClick.AddPersistentListener(std::move(action));
  return b;
}

Button* RoundButton(Transform* parent, std::string name, std::string caption, Vector2 at, float diameter, Vector2 pos,
                    Color fill, Color rim, std::function<void()> action, int fontSize) {
  // White leaves the disc's own fill and rim untinted, and the null menu means this button plays
  // no click sound.
  Button* b = MakeButton(parent, std::move(name), std::move(caption), at, {diameter, diameter}, pos, Color::white(),
                         nullptr, std::move(action), fontSize);
  // With the pivot moved to the middle, `pos` places the disc's centre whatever anchor was given.
  b->gameObject()->rectTransform()->pivot = {0.5f, 0.5f};
  auto* img = b->GetComponent<Image>();
  img->sprite = CircleSprite(fill, rim);
  // The disc has no slice borders, so the Sliced type set by Box is replaced.
  img->type = Image::Type::Simple;
  return b;
}

Slider* Bar(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos, Color fill) {
  Image* track = Box(parent, std::move(name), at, size, pos, colors::track);
  track->raycastTarget = false;
  auto* fillImage = Fill(track->transform(), "Fill")->AddComponent<Image>();
  fillImage->type = Image::Type::Filled;
  fillImage->fillMethod = Image::FillMethod::Horizontal;
  fillImage->fillOrigin = 0;
  fillImage->color = fill;
  fillImage->raycastTarget = false;
  auto* s = track->gameObject()->AddComponent<Slider>();
  s->fillImage = fillImage;
  // Set after fillImage is assigned, so that the bar starts out empty.
  s->SetValue(0);
  return s;
}

Image* Dialog(Transform* layer, std::string name, Vector2 size, Color dim) {
  ScreenBackdrop(layer, dim);  // catches presses meant for what lies below
  Color opaque = colors::panelLight;
  opaque.a = 1;  // a modal over another shows nothing of the one below
  return Box(layer, std::move(name), kCentre, size, {0, 0}, opaque);
}

GameObject* Modal(Transform* parent, std::string name, Vector2 boxSize, Transform** box) {
  GameObject* layer = Fill(parent, std::move(name));
  Image* b = Dialog(layer->transform(), "Box", boxSize);
  // `box` is optional and receives the parent for the content; the returned object is the whole
  // layer, backdrop included.
  if (box) *box = b->transform();
  return layer;
}

// Works out how far the parent's edges lie from the screen's and converts those pixel gaps into
// the parent's units. If something it needs is absent, the element keeps its present rectangle
// until a later frame.
void CoverScreen::LateUpdate() {
  RectTransform* rt = gameObject()->rectTransform();
  Transform* parentTransform = transform()->parent();
  auto* parent = parentTransform ? dynamic_cast<RectTransform*>(parentTransform) : nullptr;
  EventSystem* es = EventSystem::current();
  const Canvas* canvas = Canvas::RootOf(this);
  if (!rt || !parent || !es || !canvas) return;
  const Rect p = es->ScreenRect(parent);  // pixels, from the last layout
  // Pixels per unit of the parent's own space: the canvas scale and every scale from the parent up.
  float k = canvas->scaleFactor();
  // Stops before the canvas object, whose scale is already in scaleFactor. A canvas scale of 1.5
  // over a layer shrunk to 0.8 gives 1.2 pixels per unit.
  for (Transform* t = parent; t && t->gameObject() != canvas->gameObject(); t = t->parent()) k *= t->localScale().x;
  // Written as a negation so that NaN is refused along with zero and negative scales before the
  // divisions.
  if (!(k > 0)) return;
  const Vector2 screen = Camera::screenSize();
  // On a 1280x720 screen with k = 1 and fromX = 0, a parent 640 high at the origin gives lo = (0,
  // 0) and hi = (0, 80). The element then becomes 80 units taller than its parent.
  const Vector2 lo{(fromX * screen.x - p.x) / k, -p.y / k};
  const Vector2 hi{(screen.x - (p.x + p.width)) / k, (screen.y - (p.y + p.height)) / k};
  // With the anchors on the parent's corners, sizeDelta is the difference from the parent's size,
  // and the zero pivot makes anchoredPosition the offset of the lower-left corner.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0, 0};
  rt->anchoredPosition = lo;
  rt->sizeDelta = hi - lo;
}

Image* ScreenBackdrop(Transform* parent, Color c, float fromX) {
  GameObject* g = Fill(parent, "Backdrop");
  // First among the siblings means drawn beneath them, so the backdrop does not cover content that
  // was added earlier.
  g->transform()->SetAsFirstSibling();
  g->AddComponent<CoverScreen>()->fromX = fromX;
  Image* img = g->AddComponent<Image>();
  img->color = c;
  return img;
}

void FitReference::Update() {
  auto* canvas = GetComponent<Canvas>();
  const Vector2 screen = Camera::screenSize();
  if (!canvas || !(screen.y > 0) || !(canvas->referenceResolution.y > 0)) return;
  const float aspect = screen.x / screen.y;
  const float reference = canvas->referenceResolution.x / canvas->referenceResolution.y;
  // 1 matches the height and 0 the width. A 1600x720 window (2.22 against 1.78) matches height and
  // gains 320 units across; 1280x960 (1.33) matches width and gains 240 down.
  canvas->matchWidthOrHeight = aspect >= reference ? 1.0f : 0.0f;
}

}  // namespace bf::kit
