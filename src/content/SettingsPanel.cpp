#include "content/SettingsPanel.h"

#include <fmt/format.h>

#include "content/PanelKit.h"
#include "platform/render/QualitySettings.h"
#include "shell/Setting.h"

namespace bf {

namespace {

using namespace panelkit;

constexpr float kRowTop = -112, kRowPitch = 74;
constexpr Vector2 kControlSize{300, 56};
constexpr float kControlX = 380;

float RowY(int row) {
  return kRowTop - kRowPitch * static_cast<float>(row);
}

void RowLabel(Transform* card, int row, std::string text) {
  AddText(Node("Row" + std::to_string(row), card, {0, 1}, {320, kControlSize.y}, {48, RowY(row)}),
          std::move(text), 26, kInk, TextAnchor::MiddleLeft);
}

Button* RowButton(Transform* card, int row, std::string name, std::string label, Color colour) {
  return MakeButton(std::move(name), card, std::move(label), colour, {0, 1}, kControlSize,
                    {kControlX, RowY(row)});
}

widgets::Slider* MakeSlider(Transform* card, int row, Text** valueText) {
  GameObject* g =
      Node("SteerSensitivity", card, {0, 1}, {kControlSize.x - 70, 20}, {kControlX, RowY(row) - 18});
  AddImage(g, Color(0.08f, 0.07f, 0.05f, 1), RoundedSprite(8, false));
  auto* slider = g->AddComponent<widgets::Slider>();
  slider->minValue = 0;
  slider->maxValue = 1;
  GameObject* fill = FillNode("Fill", g->transform());
  AddImage(fill, kAccent, RoundedSprite(8, false))->raycastTarget = false;
  slider->fillRect = fill->rectTransform();
  GameObject* handle = Node("Handle", g->transform(), {0, 0.5f}, {26, 0});
  handle->rectTransform()->sizeDelta = {26, 22};
  AddImage(handle, kInk, RoundedSprite(10, true));
  slider->handleRect = handle->rectTransform();
  slider->targetGraphic = handle->GetComponent<Image>();
  *valueText =
      AddText(Node("Value", card, {0, 1}, {60, kControlSize.y}, {kControlX + kControlSize.x - 56, RowY(row)}),
              "0", 24, kInk, TextAnchor::MiddleRight);
  return slider;
}

widgets::Dropdown* MakeDropdown(Transform* card, int row) {
  GameObject* g = Node("QualityDrop", card, {0, 1}, kControlSize, {kControlX, RowY(row)});
  AddImage(g, kIdle, RoundedSprite());
  auto* drop = g->AddComponent<widgets::Dropdown>();
  GameObject* caption = FillNode("Label", g->transform());
  caption->rectTransform()->sizeDelta = {-40, 0};
  caption->rectTransform()->anchoredPosition = {-8, 0};
  drop->captionText = AddText(caption, "", 26, kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
  AddText(Node("Arrow", g->transform(), {1, 0.5f}, {40, 40}, {-8, 0}), "\u25BC", 20, kAccent);

  for (const std::string& name : QualitySettings::names()) drop->options.push_back({name});
  drop->itemHeight = 48;
  const float listHeight = drop->itemHeight * static_cast<float>(drop->options.size()) + 8;
  GameObject* list = Node("List", g->transform(), {0, 0}, {kControlSize.x, listHeight}, {0, -4});
  list->rectTransform()->pivot = {0, 1};
  AddImage(list, kCard, RoundedSprite());
  GameObject* item = Node("Item", list->transform(), {0, 1}, {kControlSize.x - 8, 44}, {4, -4});
  AddImage(item, Color(0.26f, 0.22f, 0.16f, 1), RoundedSprite(10, false));
  item->AddComponent<Button>();
  GameObject* check = Node("Check", item->transform(), {0, 0.5f}, {16, 16}, {14, 0});
  AddImage(check, kAccent, RoundedSprite(7, false))->raycastTarget = false;
  AddText(FillNode("Label", item->transform()), "", 24, kInk, TextAnchor::MiddleCenter);
  item->SetActive(false);
  list->SetActive(false);
  drop->list = list;
  drop->itemTemplate = item->GetComponent<Button>();
  drop->itemCheck = check;
  drop->SetValueWithoutNotify(QualitySettings::GetQualityLevel());
  return drop;
}

// Pressing one of a pair of controls hides it and shows the other.
void SwapOnClick(Button* pressed, GameObject* other) {
  GameObject* self = pressed->gameObject();
  pressed->onClick.AddPersistentListener([self, other] {
    self->SetActive(false);
    other->SetActive(true);
  });
}

}  // namespace

std::string SensitivityText(float value) {
  std::string s = fmt::format("{:.2f}", value);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

GameObject* BuildSettingsPanel(Transform* canvas, const SettingsLinks& links) {
  GameObject* root = FillNode("Settings", canvas);
  auto* setting = root->AddComponent<Setting>();
  GameObject* panel = FillNode("Panel", root->transform());
  AddImage(panel, kBackdrop);
  GameObject* card = Node("Card", panel->transform(), {0.5f, 0.5f}, {760, 600});
  AddImage(card, kCard, RoundedSprite());
  Transform* c = card->transform();
  AddText(Node("Title", c, {0.5f, 1}, {600, 60}, {0, -24}), "Settings", 40, kInk, TextAnchor::MiddleCenter,
          FontStyle::Bold);

  RowLabel(c, 0, "Music");
  Button* musicOn = RowButton(c, 0, "MusicOn", "On", kGo);
  Button* musicOff = RowButton(c, 0, "MusicOff", "Off", kIdle);
  musicOn->onClick.AddPersistentListener([setting] { setting->MusicSystem(0); });
  musicOff->onClick.AddPersistentListener([setting] { setting->MusicSystem(1); });
  setting->MusicButton = {musicOn->gameObject(), musicOff->gameObject()};

  RowLabel(c, 1, "Sound effects");
  Button* soundOn = RowButton(c, 1, "SoundOn", "On", kGo);
  Button* soundOff = RowButton(c, 1, "SoundOff", "Off", kIdle);
  soundOn->onClick.AddPersistentListener([setting] { setting->SoundSystem(0); });
  soundOff->onClick.AddPersistentListener([setting] { setting->SoundSystem(1); });
  setting->SoundButton = {soundOn->gameObject(), soundOff->gameObject()};

  RowLabel(c, 2, "All audio");
  Button* mute = RowButton(c, 2, "Mute", "Mute", kIdle);
  Button* unmute = RowButton(c, 2, "Unmute", "Unmute", kAccent);
  mute->onClick.AddPersistentListener([setting] { setting->soundoff(); });
  unmute->onClick.AddPersistentListener([setting] { setting->soundon(); });
  SwapOnClick(mute, unmute->gameObject());
  SwapOnClick(unmute, mute->gameObject());
  unmute->gameObject()->SetActive(false);
  setting->soundoffbutton = mute->gameObject();
  setting->Sounonbutton = unmute->gameObject();
  // Until the player picks one, each switch shows its "on" side.
  musicOff->gameObject()->SetActive(false);
  soundOff->gameObject()->SetActive(false);

  RowLabel(c, 3, "Steering sensitivity");
  Text* value = nullptr;
  widgets::Slider* slider = MakeSlider(c, 3, &value);
  slider->onValueChanged.AddPersistentListener([setting, value](float v) {
    value->text = SensitivityText(v);
    setting->SensitivitySystem();
  });
  setting->SteerSensitivity = slider;

  if (!links.privacyPolicy.empty()) {
    std::string url = links.privacyPolicy;
    MakeButton("PrivacyPolicy", c, "Privacy policy", kIdle, {0, 0}, {300, 56}, {48, 40})
        ->onClick.AddPersistentListener([setting, url] { setting->OpenLink(url); });
  }
  if (!links.moreGames.empty()) {
    std::string url = links.moreGames.front();
    MakeButton("MoreGames", c, "More games", kIdle, {0, 0}, {300, 56}, {kControlX, 40})
        ->onClick.AddPersistentListener([setting, url] { setting->OpenLink(url); });
  }

  // Made last so that its open list lies over the rows below it.
  RowLabel(c, 4, "Graphics quality");
  widgets::Dropdown* drop = MakeDropdown(c, 4);
  drop->onValueChanged.AddPersistentListener([setting](int) { setting->QualitySystem(); });
  setting->QualityDrop = drop;

  Button* close = MakeButton("Close", c, "X", kIdle, {1, 1}, {56, 56}, {-20, -20});
  close->onClick.AddPersistentListener([setting, drop, panel] {
    drop->Hide();
    setting->rectoff();
    panel->SetActive(false);
  });
  panel->SetActive(false);
  return root;
}

}  // namespace bf
