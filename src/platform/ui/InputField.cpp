/*
 * Edits one string from its end and keeps the focus flag and the display in step with it. Typed
 * bytes arrive in OnUpdateSelected, are gathered into a copy and go through SetText, which cuts to
 * the limit, stores, redraws and notifies. Focus and the event system's selection drive each
 * other: activating asks for the selection, OnSelect activates, OnDeselect ends the edit. Refresh
 * pushes text_, focused_ and blink_ out to the text component and placeholder.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace bf {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The end of the character that starts at `i`: a lead byte with its continuation bytes, or one
// byte of its own when the sequence is broken (a stray byte is drawn as one replacement character,
// so it counts as one against the limit too).
size_t CharEnd(const std::string& s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The high bits of the lead byte give the length: 0xC3 shifted right by 5 is 6, so two bytes.
  const size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (i + len > s.size()) return i + 1;
  for (size_t k = 1; k < len; ++k)
    if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return i + 1;
  return i + len;
}

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i = CharEnd(s, i)) ++n;
  return n;
}

void PopCodePoint(std::string& s) {
  size_t last = 0;
  // Sequences are measured forwards, so the start of the last one is found by walking from the
  // front. An empty string stays empty.
  for (size_t i = 0; i < s.size(); i = CharEnd(s, i)) last = i;
  s.resize(last);
}

// The first `limit` characters of `s` (all of it for 0).
std::string Cut(const std::string& s, int limit) {
  if (limit <= 0) return s;
  size_t seen = 0, i = 0;
  while (i < s.size() && seen < static_cast<size_t>(limit)) {
    i = CharEnd(s, i);
    ++seen;
  }
  return s.substr(0, i);
}

}  // namespace

void InputField::SetText(const std::string& value) {
  std::string cut = Cut(value, characterLimit);
  // Compared after cutting, so input past the limit raises no event.
  if (cut == text_) return;
  text_ = std::move(cut);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  blink_ = 0;
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject())
    es->SetSelectedGameObject(gameObject());
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a nested call returns at the guard and onEndEdit runs once per
  // edit.
  focused_ = false;
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnUpdateSelected() {
  if (!focused_) return;
  const std::string typed = Input::inputString();
  if (typed.empty()) return;
  std::string next = text_;
  bool submit = false;
  for (size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == '\b') {
      PopCodePoint(next);
    } else if (c == '\n' || c == '\r') {
      submit = true;
      break;
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
      // The limit is tested at lead bytes; continuation bytes complete a character already let in,
      // and the loop below drops those of a refused one.
      const bool lead = !IsContinuation(static_cast<unsigned char>(c));
      if (lead && characterLimit > 0 && CodePoints(next) >= static_cast<size_t>(characterLimit)) {
        while (i + 1 < typed.size() && IsContinuation(static_cast<unsigned char>(typed[i + 1]))) ++i;
        continue;
      }
      next += c;
    }
  }
  blink_ = 0;
  // Stored before the edit ends, so onEndEdit carries the final text.
  SetText(next);
  if (submit) {
    DeactivateInputField();
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
      es->SetSelectedGameObject(nullptr);
  }
}

void InputField::LateUpdate() {
  if (focused_) {
    blink_ += Time::unscaledDeltaTime();
    Refresh();
  }
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) {
    t->text = text_;
    // On for the first half of each second: blink_ 2.3 shows the caret, 2.7 hides it.
    const bool caretOn = focused_ && std::fmod(blink_, 1.0f) < 0.5f;
    t->SetCaret(focused_ ? static_cast<int>(CodePoints(text_)) : -1, caretOn);
  }
  if (Graphic* p = placeholder.get()) {
    GameObject* g = p->gameObject();
    const bool show = text_.empty() && !focused_;
    // A placeholder on the field's own object is left alone, since hiding it would deactivate the
    // field.
    if (g != gameObject() && g->activeSelf() != show) g->SetActive(show);
  }
}

}  // namespace bf
