/*
 * Keeps a chosen index within the options, mirrors it in the caption, and builds the open list
 * from plain UI objects on demand. Show puts a blocker and a list of buttons under the outermost
 * canvas; their click listeners lead back to SetValue and Hide. The two object references are the
 * whole open state, so Hide clears both.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace bf {

int Dropdown::Clamp(int v) const {
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::value() const {
  // Clamped on reading too, because the public options may have shrunk since the index was stored.
  return Clamp(value_);
}

// Fill the options first: while there are none, whatever index is given is stored as 0.
void Dropdown::SetValueWithoutNotify(int v) {
  value_ = Clamp(v);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  const int before = value();
  SetValueWithoutNotify(v);
  // Compares clamped values: with three options and 2 chosen, SetValue(9) stays at 2 and runs no
  // event.
  if (value() != before) onValueChanged.Invoke(value());
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  const int v = value();
  const bool has = v >= 0 && v < static_cast<int>(options.size());
  if (Text* t = captionText.get()) t->text = has ? options[static_cast<size_t>(v)].text : std::string();
  if (Image* i = captionImage.get()) {
    i->sprite = has ? options[static_cast<size_t>(v)].image : nullptr;
    // Without a sprite the image is switched off rather than drawn as a blank box.
    i->SetEnabled(i->sprite != nullptr);
  }
}

void Dropdown::Start() {
  RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  if (isShowing())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  if (isShowing() || !IsInteractable() || options.empty()) return;
  Canvas* canvas = Canvas::RootOf(this);
  RectTransform* self = gameObject()->rectTransform();
  if (!canvas || !self) return;
  Transform* root = canvas->transform();
  const Rect r = self->rect();  // canvas units, from the last layout
  const float itemH = std::max(20.0f, r.height);
  const float pad = 4.0f;
  // Three options in a box 30 high need 3 * 30 + 2 * 4 = 98 units, so the list opens downwards if
  // the box's bottom edge is at 98 or higher.
  const float listH = itemH * static_cast<float>(options.size()) + 2 * pad;

  // A see-through blocker over the whole canvas: a click beside the list closes it and reaches nothing else.
  GameObject* blocker = GameObject::CreateUI("Blocker", root);
  blocker->rectTransform()->Fill();
  blocker->AddComponent<Image>()->color = Color::clear();
  auto* close = blocker->AddComponent<Button>();
  close->transition = Transition::None;
  close->onClick.AddListener(this, [this] { Hide(); });

  GameObject* list = GameObject::CreateUI("Dropdown List", root);
  RectTransform* lrt = list->rectTransform();
  lrt->anchorMin = lrt->anchorMax = {0, 0};
  const bool below = r.y - listH >= 0;  // open downwards unless the list would leave the canvas
  lrt->pivot = below ? Vector2{0, 1} : Vector2{0, 0};
  // y grows upwards: the list's top meets the box's bottom edge, or its bottom meets the box's top
  // edge.
  lrt->anchoredPosition = below ? Vector2{r.x, r.y} : Vector2{r.x, r.y + r.height};
  lrt->sizeDelta = {r.width, listH};
  list->AddComponent<Image>()->color = listColor;

  const Text* caption = captionText.get();
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* item =
        GameObject::CreateUI("Item " + std::to_string(i) + ": " + options[i].text, list->transform());
    RectTransform* irt = item->rectTransform();
    irt->anchorMin = {0, 1};
    irt->anchorMax = {1, 1};
    irt->pivot = {0.5f, 1};
    irt->sizeDelta = {-2 * pad, itemH};
    // Offsets run down from the list's top edge: with 30-unit items, item 2 sits at -4 - 60 = -64.
    irt->anchoredPosition = {0, -pad - itemH * static_cast<float>(i)};
    item->AddComponent<Image>()->color = static_cast<int>(i) == value() ? chosenItemColor : itemColor;
    auto* b = item->AddComponent<Button>();
    b->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    // Captured by value, so each listener keeps its own index after the loop ends.
    const int index = static_cast<int>(i);
    b->onClick.AddListener(this, [this, index] {
      SetValue(index);
      Hide();
    });
    GameObject* label = GameObject::CreateUI("Item Label", item->transform());
    label->rectTransform()->Fill();
    label->rectTransform()->sizeDelta = {-16, 0};
    auto* t = label->AddComponent<Text>();
    t->text = options[i].text;
    t->fontSize = caption ? caption->fontSize : 14;
    t->color = itemTextColor;
    t->alignment = TextAnchor::MiddleLeft;
    t->raycastTarget = false;
  }
  blocker_ = blocker;
  list_ = list;
}

void Dropdown::Hide() {
  if (GameObject* l = list_.get()) Destroy(l);
  if (GameObject* b = blocker_.get()) Destroy(b);
  list_ = nullptr;
  blocker_ = nullptr;
}

void Dropdown::OnDisable() {
  // The list hangs under the root canvas, not under this object, so it would stay open if not
  // closed here.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnDestroy() {
  Hide();
}

}  // namespace bf
