/*
 * Builds the settings window as a tree of kit widgets and binds its controls to methods of a
 * single Setting component on the root. A control's event runs a small lambda that calls into
 * Setting, and the controls Setting works with are also stored in its fields. The lambdas hold
 * plain pointers, so the objects they name must live as long as the buttons that call them. The
 * window is hidden when building ends, and Close hides it again.
 */
#include "content/SettingsPanel.h"

#include <fmt/format.h>

#include <array>
#include <string>

#include "content/ui/Kit.h"
#include "content/ui/KitArt.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/render/QualitySettings.h"
#include "shell/Setting.h"

namespace bf {

namespace {

using namespace kit;
namespace c = kit::colors;

// Rows hang from the card's top edge, so y grows more negative downwards: row 4 starts at -112 - 4
// * 74 = -408 and ends at -464. The link buttons' top edge is at -504 on the 600-high card, so a
// sixth row (-482 to -538) would overlap them.
constexpr float kRowTop = -112, kRowPitch = 74;
constexpr Vector2 kControlSize{300, 56};
constexpr float kControlX = 380;

float RowY(int row) {
  return kRowTop - kRowPitch * static_cast<float>(row);
}

void RowLabel(Transform* card, int row, std::string text) {
  Label(card, "Row" + std::to_string(row), std::move(text), kTopLeft, {320, kControlSize.y}, {48, RowY(row)}, 26);
}

Button* RowButton(Transform* card, int row, std::string name, std::string caption, Color colour) {
  return MakeButton(card, std::move(name), std::move(caption), kTopLeft, kControlSize, {kControlX, RowY(row)}, colour,
                    nullptr, {}, 26);
}

// A rounded image of `radius` (rimmed when `rim`) filling `g`.
Image* Rounded(GameObject* g, Color colour, int radius, bool rim = false) {
  auto* img = g->AddComponent<Image>();
  img->color = colour;
  img->sprite = RoundedSprite(radius, rim);
  img->type = Image::Type::Sliced;
  return img;
}

// The track is 20 high in a 56-high row, so it is lowered by (56 - 20) / 2 = 18 to sit in the
// middle. It gives up 70 units of width to the value text, which is handed back through
// `valueText` for the caller to update.
Slider* MakeSlider(Transform* card, int row, Text** valueText) {
  GameObject* g = Node(card, "SteerSensitivity", kTopLeft, {kControlSize.x - 70, 20}, {kControlX, RowY(row) - 18});
  Rounded(g, c::track, 8);
  auto* slider = g->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 1;
  GameObject* fill = Fill(g->transform(), "Fill");
  // The fill is only a picture: with no raycast target, presses on it go to the track behind.
  Rounded(fill, c::accent, 8)->raycastTarget = false;
  slider->fillRect = fill->rectTransform();
  // The handle spans the track's height (its anchors follow the value) and stands out by 2 units.
  GameObject* handle = Fill(g->transform(), "Handle");
  handle->rectTransform()->sizeDelta = {26, 2};
  Rounded(handle, c::text, 10, true);
  slider->handleRect = handle->rectTransform();
  slider->targetGraphic = handle->GetComponent<Image>();
  *valueText = Label(card, "Value", "0", kTopLeft, {60, kControlSize.y}, {kControlX + kControlSize.x - 56, RowY(row)},
                     24, TextAnchor::MiddleRight);
  return slider;
}

// The quality levels; the opened list is made by the drop-down over the whole canvas, in the
// panel's colours.
Dropdown* MakeDropdown(Transform* card, int row) {
  Image* face = Box(card, "QualityDrop", kTopLeft, kControlSize, {kControlX, RowY(row)}, c::neutral);
  GameObject* g = face->gameObject();
  auto* drop = g->AddComponent<Dropdown>();
  drop->captionText = Label(g->transform(), "Label", "", kCentre, {0, 0}, {0, 0}, 26, TextAnchor::MiddleCenter, c::text,
                            true);
  RectTransform* caption = drop->captionText->rectTransform();
  caption->Fill();
  // The caption is stretched over the box, then made 40 narrower and moved 8 left, which leaves 12
  // units free on the left and 28 on the right, where the arrow is.
  caption->sizeDelta = {-40, 0};
  caption->anchoredPosition = {-8, 0};
  Label(g->transform(), "Arrow", "\u25BC", kRight, {40, 40}, {-8, 0}, 20, TextAnchor::MiddleCenter, c::accent);
  drop->listColor = c::neutral;
  drop->itemColor = c::panelLight;
  drop->chosenItemColor = c::accent;
  drop->itemTextColor = c::text;
  drop->AddOptions(QualitySettings::names());
  // The value is an index into the options, so they are added first. Setting it without notifying
  // shows the current level without counting as a choice by the player.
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

// Zeros are stripped before the point, so the point stops the loop and "10.00" becomes "10", not
// "1". A tiny negative such as -0.001 formats as "-0.00", shrinks to "-0" and is shown as "0".
std::string SensitivityText(float value) {
  std::string s = fmt::format("{:.2f}", value);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

GameObject* BuildSettingsPanel(Transform* canvas, const SettingsLinks& links) {
  GameObject* root = Fill(canvas, "Settings");
  auto* setting = root->AddComponent<Setting>();
  GameObject* panel = Fill(root->transform(), "Panel");
  ScreenBackdrop(panel->transform(), c::screen);  // to the screen's edges, under a banner too
  Transform* card = Box(panel->transform(), "Card", kCentre, {760, 600}, {0, 0}, c::panelLight)->transform();
  Label(card, "Title", "Settings", kTop, {600, 60}, {0, -24}, 40, TextAnchor::MiddleCenter, c::text, true);

  // An on/off pair: "<name>On" (pressing it turns the thing off) over "<name>Off"; `pick` gets 0 for on, 1 for off.
  auto onOff = [&](int row, const std::string& name, std::string caption, void (Setting::*pick)(int)) {
    RowLabel(card, row, std::move(caption));
    Button* on = RowButton(card, row, name + "On", "On", c::go);
    // Both buttons take the same place in the row, so only one of the pair should be active at a
    // time.
    Button* off = RowButton(card, row, name + "Off", "Off", c::neutral);
    on->onClick.AddPersistentListener([setting, pick] { (setting->*pick)(0); });
    off->onClick.AddPersistentListener([setting, pick] { (setting->*pick)(1); });
    // The order matters: index 0 is the "On" button and index 1 the "Off" button, as the lines
    // that hide the off side rely on.
    return std::array<Ref<GameObject>, 2>{on->gameObject(), off->gameObject()};
  };
  setting->MusicButton = onOff(0, "Music", "Music", &Setting::MusicSystem);
  setting->SoundButton = onOff(1, "Sound", "Sound effects", &Setting::SoundSystem);
  GameObject* musicOff = setting->MusicButton[1].get();
  GameObject* soundOff = setting->SoundButton[1].get();

  RowLabel(card, 2, "All audio");
  Button* mute = RowButton(card, 2, "Mute", "Mute", c::neutral);
  Button* unmute = RowButton(card, 2, "Unmute", "Unmute", c::accent);
  mute->onClick.AddPersistentListener([setting] { setting->soundoff(); });
  unmute->onClick.AddPersistentListener([setting] { setting->soundon(); });
  // Unlike the on/off pairs, which get no swap here, these two buttons exchange themselves, one
  // listener for each direction.
  SwapOnClick(mute, unmute->gameObject());
  SwapOnClick(unmute, mute->gameObject());
  unmute->gameObject()->SetActive(false);
  setting->soundoffbutton = mute->gameObject();
  setting->Sounonbutton = unmute->gameObject();
  // Until the player picks one, each switch shows its "on" side.
  musicOff->SetActive(false);
  soundOff->SetActive(false);

  RowLabel(card, 3, "Steering sensitivity");
  Text* value = nullptr;
  Slider* slider = MakeSlider(card, 3, &value);
  slider->onValueChanged.AddPersistentListener([setting, value](float v) {
    value->text = SensitivityText(v);
    setting->SensitivitySystem();
  });
  setting->SteerSensitivity = slider;

  if (!links.privacyPolicy.empty()) {
    // The address is copied into the listener because `links` is only a reference and may be gone
    // by the time the button is pressed.
    std::string url = links.privacyPolicy;
    MakeButton(card, "PrivacyPolicy", "Privacy policy", kBottomLeft, {300, 56}, {48, 40}, c::neutral, nullptr, {}, 26)
        ->onClick.AddPersistentListener([setting, url] { setting->OpenLink(url); });
  }
  if (!links.moreGames.empty()) {
    std::string url = links.moreGames.front();
    MakeButton(card, "MoreGames", "More games", kBottomLeft, {300, 56}, {kControlX, 40}, c::neutral, nullptr, {}, 26)
        ->onClick.AddPersistentListener([setting, url] { setting->OpenLink(url); });
  }

  RowLabel(card, 4, "Graphics quality");
  Dropdown* drop = MakeDropdown(card, 4);
  drop->onValueChanged.AddPersistentListener([setting](int) { setting->QualitySystem(); });
  setting->QualityDrop = drop;

  Button* close = MakeButton(card, "Close", "X", kTopRight, {56, 56}, {-20, -20}, c::neutral, nullptr, {}, 26);
  // The opened list lies over the whole canvas, not inside the window, so it is hidden separately;
  // hiding the panel alone would leave it on screen.
  close->onClick.AddPersistentListener([setting, drop, panel] {
    drop->Hide();
    setting->rectoff();
    panel->SetActive(false);
  });
  panel->SetActive(false);
  return root;
}

}  // namespace bf
