// The menu's settings panel, built into a canvas of the menu scene.
//
// BuildSettingsPanel makes, under `canvas`, the object "Settings" carrying the `Setting` component
// (it stays active so that the stored choices are restored, and the music started, when the menu
// starts) and its window "Settings/Panel", hidden until the caller shows it. Wired fields:
//  - MusicButton: "MusicOn" (shown while music is on; pressing it turns music off) and "MusicOff";
//  - SoundButton: "SoundOn" and "SoundOff", the same way for the menu's sound effects;
//  - soundoffbutton "Mute" and Sounonbutton "Unmute", the master mute, each swapping itself for the other;
//  - SteerSensitivity: a slider 0..1 with its value shown beside it, storing every change;
//  - QualityDrop: a drop-down listing the renderer's quality levels, showing the current one, and
//    applying (QualitySystem) every change;
//  - the link buttons "PrivacyPolicy" and "MoreGames" (OpenLink), and "Close", which hides the
//    rectangle advert (rectoff) and the window.
// Paths are below "Settings/Panel/Card". Left to the menu scene: wiring `Setting::MenuMusic` to the menu
// manager's music source, and showing "Settings/Panel" from its settings button.
#pragma once

#include <string>
#include <vector>

namespace bf {

class GameObject;
class Transform;

struct SettingsLinks {
  std::string privacyPolicy;
  std::vector<std::string> moreGames;  // the first one is offered
};

GameObject* BuildSettingsPanel(Transform* canvas, const SettingsLinks& links);

// "0.1", "0.25", "1": a sensitivity as the panel shows it (two decimals at most, no trailing zeros).
std::string SensitivityText(float value);

}  // namespace bf
