/*
 * Builds the settings window in code and connects its controls to a Setting component. Small
 * helpers place labels, buttons, the slider and the drop-down on numbered rows of one card;
 * BuildSettingsPanel calls them, adds the listeners and stores the finished controls in the
 * component's fields. Input then runs from a control through its listener into Setting. The
 * listeners hold raw pointers to the component and to sibling controls, so they rely on the whole
 * tree living and dying together.
 */
#include "content/SettingsPanel.h"

#include <fmt/format.h>

#include "content/MenuWidgets.h"
#include "content/PanelKit.h"
#include "platform/render/QualitySettings.h"
#include "shell/Setting.h"

namespace bf {

namespace {

using namespace panelkit;

// Rows hang from the card's top edge: row 0 starts at -112 and row 4 at -112 - 4 * 74 = -408.
// Being 56 high, row 4 ends at -464, clear of the link buttons, whose tops lie at -504 on the
// 600-high card.
constexpr float kRowTop = -112, kRowPitch = 74;
constexpr Vector2 kControlSize{300, 56};
// Labels cover x 48 to 368, so controls start at 380 and end at 680 on the 760-wide card.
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

Slider* MakeSlider(Transform* card, int row, Text** valueText) {
  // The track is 230 wide and 20 high, and the 18-unit drop centres it in the 56-high row. It ends
  // at x 610, leaving room for the number box from 624 to 684.
  GameObject* g =
      Node("SteerSensitivity", card, {0, 1}, {kControlSize.x - 70, 20}, {kControlX, RowY(row) - 18});
  AddImage(g, Color(0.08f, 0.07f, 0.05f, 1), RoundedSprite(8, false));
  auto* slider = g->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 1;
  GameObject* fill = FillNode("Fill", g->transform());
  // The fill ignores the pointer, so a press on the coloured part reaches the track beneath.
  AddImage(fill, kAccent, RoundedSprite(8, false))->raycastTarget = false;
  slider->fillRect = fill->rectTransform();
  // The handle spans the track's height (its anchors follow the value) and stands out by 2 units.
  GameObject* handle = FillNode("Handle", g->transform());
  handle->rectTransform()->sizeDelta = {26, 2};
  AddImage(handle, kInk, RoundedSprite(10, true));
  slider->handleRect = handle->rectTransform();
  slider->targetGraphic = handle->GetComponent<Image>();
  *valueText =
      AddText(Node("Value", card, {0, 1}, {60, kControlSize.y}, {kControlX + kControlSize.x - 56, RowY(row)}),
              "0", 24, kInk, TextAnchor::MiddleRight);
  return slider;
}

// The quality levels; the opened list is made by the drop-down over the whole canvas, in the
// panel's colours.
Dropdown* MakeDropdown(Transform* card, int row) {
  GameObject* g = Node("QualityDrop", card, {0, 1}, kControlSize, {kControlX, RowY(row)});
  AddImage(g, kIdle, RoundedSprite());
  auto* drop = g->AddComponent<Dropdown>();
  GameObject* caption = FillNode("Label", g->transform());
  caption->rectTransform()->sizeDelta = {-40, 0};
  caption->rectTransform()->anchoredPosition = {-8, 0};
  drop->captionText = AddText(caption, "", 26, kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
  AddText(Node("Arrow", g->transform(), {1, 0.5f}, {40, 40}, {-8, 0}), "\u25BC", 20, kAccent);
  drop->listColor = kCardEdge;
  drop->itemColor = kCard;
  drop->chosenItemColor = kAccent;
  drop->itemTextColor = kInk;
  drop->AddOptions(QualitySettings::names());
  // The options go in first so that the index has an entry to show. Setting it without notifying
  // keeps the building of the panel from counting as a choice.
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
  // The decimal point stops the stripping, so whole digits survive: 10 goes "10.00", "10.", "10".
  // A tiny negative such as -0.001 ends as "-0", which is returned as "0".
  std::string s = fmt::format("{:.2f}", value);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

GameObject* BuildSettingsPanel(Transform* canvas, const SettingsLinks& links) {
  GameObject* root = FillNode("Settings", canvas);
  auto* setting = root->AddComponent<Setting>();
  GameObject* panel = FillNode("Panel", root->transform());
  menuui::ScreenBackdrop(panel->transform(), kBackdrop);  // to the screen's edges, under a banner too
  GameObject* card = Node("Card", panel->transform(), {0.5f, 0.5f}, {760, 600});
  AddImage(card, kCard, RoundedSprite());
  Transform* c = card->transform();
  AddText(Node("Title", c, {0.5f, 1}, {600, 60}, {0, -24}), "Settings", 40, kInk, TextAnchor::MiddleCenter,
          FontStyle::Bold);

  RowLabel(c, 0, "Music");
  Button* musicOn = RowButton(c, 0, "MusicOn", "On", kGo);
  Button* musicOff = RowButton(c, 0, "MusicOff", "Off", kIdle);
  // The button shown names the present state, so pressing On sends 0 and pressing Off sends 1.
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
  // Mute and Unmute swap through these listeners, added after the calls into Setting; the music
  // and sound pairs get no swap listeners here.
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
  // MakeSlider fills in value, so it must run before the lambda below copies that pointer.
  Slider* slider = MakeSlider(c, 3, &value);
  slider->onValueChanged.AddPersistentListener([setting, value](float v) {
    value->text = SensitivityText(v);
    setting->SensitivitySystem();
  });
  setting->SteerSensitivity = slider;

  if (!links.privacyPolicy.empty()) {
    // Copied because the listener outlives the links argument.
    std::string url = links.privacyPolicy;
    MakeButton("PrivacyPolicy", c, "Privacy policy", kIdle, {0, 0}, {300, 56}, {48, 40})
        ->onClick.AddPersistentListener([setting, url] { setting->OpenLink(url); });
  }
  if (!links.moreGames.empty()) {
    std::string url = links.moreGames.front();
    MakeButton("MoreGames", c, "More games", kIdle, {0, 0}, {300, 56}, {kControlX, 40})
        ->onClick.AddPersistentListener([setting, url] { setting->OpenLink(url); });
  }

  RowLabel(c, 4, "Graphics quality");
  Dropdown* drop = MakeDropdown(c, 4);
  drop->onValueChanged.AddPersistentListener([setting](int) { setting->QualitySystem(); });
  setting->QualityDrop = drop;

  Button* close = MakeButton("Close", c, "X", kIdle, {1, 1}, {56, 56}, {-20, -20});
  close->onClick.AddPersistentListener([setting, drop, panel] {
    // The opened list lies over the canvas, not inside the window, so it is closed before the
    // window is hidden.
    drop->Hide();
    setting->rectoff();
    panel->SetActive(false);
  });
  panel->SetActive(false);
  return root;
}

}  // namespace bf
