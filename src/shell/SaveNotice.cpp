/*
 * Builds a hidden banner in code and then polls the preference store to decide whether it shows.
 * Add creates the canvas, texts and button and hands the banner and reason text to the component;
 * Update compares the store's problem text with the dismissed one, and Dismiss records the current
 * text as seen. That comparison is the whole state, so the same problem stays hidden and a
 * different text brings the banner back.
 */
#include "shell/SaveNotice.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {
namespace {

// Above every panel of the menu and the mission, below the adverts (drawn by their own overlay).
constexpr int kSortingOrder = 60;

// The calls here pass the same point as anchor and pivot, so `position` is the gap between
// matching points of parent and child.
GameObject* Node(const char* name, Transform* parent, Vector2 at, Vector2 size, Vector2 position, Vector2 pivot) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->rectTransform()->Anchor(at, size, position);
  g->rectTransform()->pivot = pivot;
  return g;
}

Text* Label(const char* name, Transform* parent, Vector2 position, Vector2 size, int fontSize, FontStyle style,
            Color colour) {
  GameObject* g = Node(name, parent, {0, 1}, size, position, {0, 1});
  auto* t = g->AddComponent<Text>();
  t->fontSize = fontSize;
  t->fontStyle = style;
  t->color = colour;
  t->alignment = TextAnchor::MiddleLeft;
  t->raycastTarget = false;
  return t;
}

}  // namespace

SaveNotice* SaveNotice::Add(float width, Vector2 position) {
  GameObject* root = GameObject::CreateUI("SaveNoticeCanvas");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  canvas->referenceResolution = {1280, 720};
  // The component sits on the canvas root, not on the banner, so hiding the banner leaves the
  // object that runs Update active.
  auto* notice = root->AddComponent<SaveNotice>();

  GameObject* banner = Node("SaveNotice", root->transform(), {0.5f, 0}, {width, 78}, position, {0.5f, 0});
  auto* back = banner->AddComponent<Image>();
  back->color = {0.42f, 0.1f, 0.08f, 0.94f};
  // Leaves room for the button: at width 600 the text spans 16 to 490 and the button 500 to 586.
  Text* title = Label("Title", banner->transform(), {16, -6}, {width - 126, 34}, 22, FontStyle::Bold, Color::white());
  title->text = kTitle;
  Text* why = Label("Reason", banner->transform(), {16, -40}, {width - 126, 32}, 18, FontStyle::Normal,
                    {1.0f, 0.88f, 0.8f, 1});
  why->resizeTextForBestFit = true;
  why->resizeTextMinSize = 12;
  why->resizeTextMaxSize = 18;

  GameObject* ok = Node("Dismiss", banner->transform(), {1, 0.5f}, {86, 50}, {-14, 0}, {1, 0.5f});
  ok->AddComponent<Image>()->color = {0.93f, 0.62f, 0.16f, 1};
  // The listener holds a Ref and tests it, so a press after the notice is gone does nothing.
  ok->AddComponent<Button>()->onClick.AddPersistentListener([n = Ref<SaveNotice>(notice)] {
    if (SaveNotice* s = n.get()) s->Dismiss();
  });
  GameObject* label = Node("Label", ok->transform(), {0.5f, 0.5f}, {86, 50}, {0, 0}, {0.5f, 0.5f});
  auto* text = label->AddComponent<Text>();
  text->text = "OK";
  text->fontSize = 24;
  text->fontStyle = FontStyle::Bold;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color::white();
  text->raycastTarget = false;

  notice->banner = banner;
  notice->reason = why;
  banner->SetActive(false);
  return notice;
}

void SaveNotice::Update() {
  const PreferenceStore* store = PreferenceStore::current;
  // Without a store the problem reads as the dismissed text, which makes `show` false.
  const std::string& problem = store ? store->problem() : dismissed;
  const bool show = !problem.empty() && problem != dismissed;
  GameObject* b = banner.get();
  if (!b) return;
  if (show) {
    if (Text* t = reason.get(); t && t->text != problem) t->text = problem;
  }
  if (b->activeSelf() != show) b->SetActive(show);
}

void SaveNotice::Dismiss() {
  if (const PreferenceStore* store = PreferenceStore::current) dismissed = store->problem();
  if (GameObject* b = banner.get()) b->SetActive(false);
}

}  // namespace bf
