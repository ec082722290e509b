/*
 * Carries choices between the panel's controls, the stored values and the engine parts that act on
 * them. Start restores music and sound through the same methods that take a new choice, while
 * quality and sensitivity have Load methods for the way back. The master mute stands apart: it has
 * its own key and acts on the listener's volume, not on the music source.
 */
#include "shell/Setting.h"

#include <fmt/format.h>

#include "ads/AdMobManager.h"
#include "core/GlobalValues.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PreferenceStore.h"

namespace bf {

namespace {

void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}

bool IsWebAddress(std::string_view link) {
  return link.starts_with("https://") || link.starts_with("http://");
}

}  // namespace

void Setting::Awake() {
  instance = this;
}

void Setting::Start() {
  MusicSystem(GlobalValues::Music);
  SoundSystem(GlobalValues::Sound);
  LoadQuality();
  LoadSensitivity();
  // The master-mute control on show is the one that undoes the stored choice.
  switch (PlayerPrefs::GetInt(_sounds)) {
    case 1:
      AudioListener::volume = 1.0f;
      Show(soundoffbutton, true);
      Show(Sounonbutton, false);
      break;
    case 2:
      AudioListener::volume = 0.0f;
      Show(soundoffbutton, false);
      Show(Sounonbutton, true);
      break;
    default:
      break;
  }
}

void Setting::MusicSystem(int Status) {
  // Another number changes neither the buttons, the stored value nor the music.
  if (Status != 0 && Status != 1) return;
  const bool on = Status == 1;
  // With Status 1 this hides entry 1 and the next line shows entry 0; with 0 it is the other way
  // round.
  Show(MusicButton[on ? 1 : 0], false);
  Show(MusicButton[on ? 0 : 1], true);
  GlobalValues::Music = Status;
  if (AudioSource* music = MenuMusic.get()) {
    // Music that is already playing is left alone, so choosing "on" again does not call Play a
    // second time.
    if (on && !music->isPlaying())
      music->Play();
    else if (!on)
      music->Stop();
  }
}

// Unlike MusicSystem, this takes any non-zero number as on and stores it as 1.
void Setting::SoundSystem(int Status) {
  const bool on = Status != 0;
  Show(SoundButton[on ? 1 : 0], false);
  Show(SoundButton[on ? 0 : 1], true);
  GlobalValues::Sound = on ? 1 : 0;
}

void Setting::QualitySystem() {
  if (!QualityDrop) return;
  const int level = QualityDrop->value();
  GlobalValues::Quality = level;
  QualitySettings::SetQualityLevel(level, true);
}

void Setting::SensitivitySystem() {
  if (SteerSensitivity) GlobalValues::Sensitivity = SteerSensitivity->value();
}

void Setting::LoadQuality() {
  // Only a player's choice is stored. Without one the game keeps the level the engine started at
  // for this machine, and the drop-down shows it.
  if (PlayerPrefs::HasKey(GlobalValues::_Quality)) QualitySettings::SetQualityLevel(GlobalValues::Quality, true);
  // Raises no change event, so showing the engine's own level is not taken for a player's choice.
  if (QualityDrop) QualityDrop->SetValueWithoutNotify(QualitySettings::GetQualityLevel());
}

void Setting::LoadSensitivity() {
  if (SteerSensitivity) SteerSensitivity->SetValue(GlobalValues::Sensitivity);
}

void Setting::soundon() {
  AudioListener::volume = 1.0f;
  PlayerPrefs::SetInt(_sounds, 1);
}

// Stores 2 rather than 0, the number for which Start mutes the listener again.
void Setting::soundoff() {
  AudioListener::volume = 0.0f;
  PlayerPrefs::SetInt(_sounds, 2);
}

void Setting::OpenLink(std::string_view link) {
  if (!IsWebAddress(link)) {
    Debug::LogWarning(fmt::format("Setting: not a web address, not opened: {}", link));
    return;
  }
  Application::OpenURL(std::string(link));
}

void Setting::rectoff() {
  if (AdMobManager* ads = AdMobManager::Instance.get()) ads->HideAdMobRectBanner();
}

}  // namespace bf
