/*
 * Keeps the state of two controls and turns pointer input into value changes. In the slider a
 * press or drag becomes a fraction of the width on screen, passes through Clamp into the value,
 * and SetLayout turns it back into anchors. In the drop-down a click opens a list built afresh
 * from the options, and a click on an entry sets the value and removes the list. Both SetValue
 * methods compare values after clamping, so input that ends at the current value raises no event.
 */
#include "shell/SettingWidgets.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/EventSystem.h"

namespace bf::widgets {

// --- Slider ---

float Slider::Clamp(float v) const {
  // The bounds may come in either order; std::clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // Infinity is caught here as well as NaN, and both give the lower bound.
  if (!std::isfinite(v)) return lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
}

void Slider::SetValue(float v) {
  const float before = value_;
  value_ = Clamp(v);
  if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  // A range of zero width would divide by zero. A reversed range works: from 10 to 0, the value 8
  // gives 0.2.
  return span == 0 ? 0.0f : std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
  EventSystem* es = EventSystem::current();
  RectTransform* rt = gameObject()->rectTransform();
  if (!es || !rt) return;
  const Rect r = es->ScreenRect(rt);
  if (r.width <= 0) return;
  // A pointer at x 150 on a slider starting at 100 and 200 wide gives 0.25, which is 2.5 in a
  // range of 0 to 10. Dragging past an end stays at that end.
  const float t = std::clamp((e.position.x - r.x) / r.width, 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  SetFromPointer(e);
}

// Places both parts by anchors, so no width has to be known: at 0.25 the fill covers the left
// quarter of its parent. The handle's sizeDelta is not touched, which keeps its designed width.
void Slider::SetLayout() {
  const float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin = {0, 0};
    f->anchorMax = {t, 1};
    f->sizeDelta = {0, 0};
    f->anchoredPosition = {0, 0};
  }
  if (RectTransform* h = handleRect.get()) {
    h->anchorMin = {t, 0};
    h->anchorMax = {t, 1};
    h->pivot = {0.5f, 0.5f};
    h->anchoredPosition = {0, 0};
  }
}

// --- Dropdown ---

int Dropdown::Clamp(int v) const {
  // With no options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int v) {
  value_ = Clamp(v);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  const int before = value_;
  // The caption is refreshed in here, so listeners of the event already find the new text on show.
  SetValueWithoutNotify(v);
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  if (Text* t = captionText.get())
    t->text = value_ >= 0 && value_ < static_cast<int>(options.size())
                  ? options[static_cast<size_t>(value_)].text
                  : "";
}

bool Dropdown::IsExpanded() const {
  const GameObject* l = list.get();
  return l && l->activeSelf();
}

void Dropdown::Show() {
  GameObject* l = list.get();
  Button* tmpl = itemTemplate.get();
  if (!l || !tmpl) return;
  // Entries from an earlier Show go first, so opening twice does not double the list.
  for (Ref<GameObject>& g : items_)
    if (GameObject* o = g.get()) Destroy(o);
  items_.clear();
  // The template is switched off before copying, so it is not an entry itself, and each copy is
  // activated only once it is set up.
  tmpl->gameObject()->SetActive(false);
  Transform* parent = tmpl->transform()->parent();
  for (int k = 0; k < static_cast<int>(options.size()); ++k) {
    GameObject* item = Instantiate(tmpl->gameObject(), parent);
    item->SetName("Item " + std::to_string(k) + ": " + options[static_cast<size_t>(k)].text);
    // With a height of 40, entry 2 sits 80 units below the template's place.
    if (RectTransform* rt = item->rectTransform())
      rt->anchoredPosition.y -= itemHeight * static_cast<float>(k);
    if (Text* label = item->GetComponentInChildren<Text>(true))
      label->text = options[static_cast<size_t>(k)].text;
    // The copy of the check mark is the first object of the copy carrying the template check's name.
    if (GameObject* check = itemCheck.get())
      item->ForEachInTree([&](GameObject* g) {
        // Matching is by name within the copy, leaving out its root; only the entry at the current
        // value keeps its mark.
        if (g != item && g->name() == check->name()) g->SetActive(k == value_);
      });
    if (auto* b = item->GetComponent<Button>())
      b->onClick.AddListener(this, [this, k] {
        SetValue(k);
        Hide();
      });
    item->SetActive(true);
    items_.emplace_back(item);
  }
  l->SetActive(true);
}

void Dropdown::Hide() {
  for (Ref<GameObject>& g : items_)
    if (GameObject* o = g.get()) {
      // Deactivating first hides the entry without depending on when Destroy takes effect.
      o->SetActive(false);
      Destroy(o);
    }
  items_.clear();
  if (GameObject* l = list.get()) l->SetActive(false);
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

}  // namespace bf::widgets
