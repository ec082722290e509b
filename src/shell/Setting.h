// The settings panel: music and menu sound effects on or off, a master mute, the graphics quality
// level, the steering sensitivity, and web links. Every choice is kept in the preference store and
// restored when the panel starts.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"

namespace bf {

class Setting : public Component {
 public:
  std::array<Ref<GameObject>, 2> MusicButton;  // [0] shown while music is on, [1] while it is off
  std::array<Ref<GameObject>, 2> SoundButton;  // [0] shown while sound effects are on, [1] while off
  Ref<Dropdown> QualityDrop;                   // its position is the graphics quality level
  Ref<Slider> SteerSensitivity;
  Ref<GameObject> Sounonbutton;    // the master-mute control that turns audio on
  Ref<GameObject> soundoffbutton;  // the master-mute control that turns audio off

  static inline Published<Setting> instance;

  // The menu's music source (the menu manager's `Music`), wired by the menu scene.
  Ref<AudioSource> MenuMusic;

  // The master mute's key: 1 audio on, 2 muted, anything else leaves the listener alone.
  static inline const std::string _sounds = "sounds";

  void Awake() override;
  void Start() override;

  void MusicSystem(int Status);
  void SoundSystem(int Status);
  void QualitySystem();
  void SensitivitySystem();
  void LoadQuality();
  void LoadSensitivity();
  void soundon();
  void soundoff();
  // Opens a web address (http or https) in the browser; anything else is refused and logged.
  void OpenLink(std::string_view link);
  void rectoff();
  void rect() {}
};

}  // namespace bf
