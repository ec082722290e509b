#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "content/SettingsPanel.h"
#include "core/GlobalValues.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "shell/Setting.h"
#include "support/EngineFixture.h"

namespace bf {
namespace {

constexpr const char* kPrivacy = "https://brakenfell.example.org/privacy";
constexpr const char* kMoreGames = "https://play.google.com/store/apps/developer?id=Brakenfell";

// A menu scene with a canvas, the menu's music source and the settings panel; the store is a file
// so that a restart can be played through.
class SettingTest : public test::EngineFixture {
 protected:
  SettingTest() {
    engine().AddSubsystem(std::make_unique<AudioMixer>());  // silent: no device is opened
    events_ = InstallUI(engine());
    OpenStore();
    QualitySettings::SetQualityLevel(2);
    AudioListener::volume = 0.5f;  // "unchanged" is visible against this
  }
  ~SettingTest() override {
    PreferenceStore::current = nullptr;
    QualitySettings::SetQualityLevel(2);
    AudioListener::volume = 1.0f;
  }
  void OpenStore() {
    std::string error;
    store_ = PreferenceStore::Open(dataDir() / "prefs.sqlite", &error);
    ASSERT_TRUE(store_) << error;
    PreferenceStore::current = store_.get();
  }
  // The first start of an installation stores music and sound effects on.
  static void FirstStart() {
    GlobalValues::Music = 1;
    GlobalValues::Sound = 1;
  }

  // Builds the menu scene and runs its first frame; `musicPlaying` starts the music source first.
  void Build(bool musicPlaying = false) {
    LoadScene(1, [this, musicPlaying](Scene&) {
      GameObject* canvas = GameObject::CreateUI("Canvas");
      canvas->AddComponent<Canvas>();
      music = GameObject::Create("Music")->AddComponent<AudioSource>();
      music->clip = AudioClip::Create("theme", 1, 8000, std::vector<float>(8000, 0.0f));
      music->loop = true;
      music->playOnAwake = musicPlaying;
      root = BuildSettingsPanel(canvas->transform(), {kPrivacy, {kMoreGames}});
      setting = root->GetComponent<Setting>();
      setting->MenuMusic = music;
    });
    Step();
    At("")->SetActive(true);  // the window, as the menu's settings button shows it
  }

  GameObject* At(const std::string& path) const {
    Transform* t = root->transform()->Find(path.empty() ? "Panel" : "Panel/Card/" + path);
    return t ? t->gameObject() : nullptr;
  }
  bool Shown(const std::string& path) const { return At(path)->activeSelf(); }
  void Click(GameObject* g, float across = 0.5f) {
    ASSERT_NE(g, nullptr);
    events_->UpdateLayout();
    const Rect r = events_->ScreenRect(g->rectTransform());
    const Vector2 p{r.x + r.width * across, r.y + r.height / 2};
    events_->InjectPointerDown(-1, p);
    events_->InjectPointerUp(-1, p);
  }
  void Click(const std::string& path, float across = 0.5f) { Click(At(path), across); }

  std::unique_ptr<PreferenceStore> store_;
  EventSystem* events_ = nullptr;
  GameObject* root = nullptr;
  Setting* setting = nullptr;
  AudioSource* music = nullptr;
};

// What the panel restores on start, from the stored music, sound-effects and master-mute choices.
TEST_F(SettingTest, StartRestoresAudioChoices) {
  struct Case {
    const char* name;
    int music, sound;
    std::optional<int> sounds;
    bool playingBefore;
    // expected
    bool musicOnShown, musicOffShown, playing, soundOnShown;
    float volume;
    bool muteShown, unmuteShown;
  } const cases[] = {
      {"first start", 1, 1, {}, false, true, false, true, true, 0.5f, true, false},
      {"music and effects off", 0, 0, {}, true, false, true, false, false, 0.5f, true, false},
      {"audio on", 1, 1, 1, false, true, false, true, true, 1.0f, true, false},
      {"audio muted", 1, 1, 2, false, true, false, true, true, 0.0f, false, true},
      {"other master value", 1, 1, 3, false, true, false, true, true, 0.5f, true, false},
      {"music 2, playing", 2, 1, {}, true, true, false, true, true, 0.5f, true, false},
      {"music 2, silent", 2, 1, {}, false, true, false, false, true, 0.5f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalValues::Music = c.music;
    GlobalValues::Sound = c.sound;
    if (c.sounds) PlayerPrefs::SetInt(Setting::_sounds, *c.sounds);
    AudioListener::volume = 0.5f;
    Build(c.playingBefore);
    EXPECT_EQ(Shown("MusicOn"), c.musicOnShown);
    EXPECT_EQ(Shown("MusicOff"), c.musicOffShown);
    EXPECT_EQ(music->isPlaying(), c.playing);
    EXPECT_EQ(static_cast<int>(GlobalValues::Music), c.music);
    EXPECT_EQ(Shown("SoundOn"), c.soundOnShown);
    EXPECT_EQ(Shown("SoundOff"), !c.soundOnShown);
    EXPECT_FLOAT_EQ(AudioListener::volume, c.volume);
    EXPECT_EQ(Shown("Mute"), c.muteShown);
    EXPECT_EQ(Shown("Unmute"), c.unmuteShown);
    PlayerPrefs::SetInt(Setting::_sounds, 0);
  }
}

TEST_F(SettingTest, SoundEffectsStoreOnlyZeroOrOne) {
  FirstStart();
  Build();
  for (auto [status, stored] : {std::pair{5, 1}, {0, 0}, {-3, 1}, {1, 1}}) {
    setting->SoundSystem(status);
    EXPECT_EQ(static_cast<int>(GlobalValues::Sound), stored) << "status " << status;
    EXPECT_EQ(Shown("SoundOn"), stored == 1);
    EXPECT_EQ(Shown("SoundOff"), stored == 0);
  }
  setting->MusicSystem(7);  // neither on nor off: nothing changes
  EXPECT_EQ(static_cast<int>(GlobalValues::Music), 1);
  EXPECT_TRUE(music->isPlaying());
}

// The switches and the master mute through their own controls; the mute outlives a restart and
// leaves the music and sound-effects choices on.
TEST_F(SettingTest, ControlsSwitchAndMuteSurvivesRestart) {
  FirstStart();
  Build();
  Click("MusicOn");
  EXPECT_EQ(static_cast<int>(GlobalValues::Music), 0);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(Shown("MusicOff"));
  Click("MusicOff");
  EXPECT_EQ(static_cast<int>(GlobalValues::Music), 1);
  EXPECT_TRUE(music->isPlaying());
  Click("SoundOn");
  EXPECT_EQ(static_cast<int>(GlobalValues::Sound), 0);
  Click("SoundOff");
  EXPECT_EQ(static_cast<int>(GlobalValues::Sound), 1);

  Click("Mute");
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(Setting::_sounds), 2);
  EXPECT_TRUE(Shown("Unmute"));
  EXPECT_FALSE(Shown("Mute"));

  store_.reset();
  OpenStore();
  AudioListener::volume = 1.0f;  // a new run
  Build();
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
  EXPECT_TRUE(Shown("Unmute"));
  EXPECT_EQ(static_cast<int>(GlobalValues::Music), 1);
  EXPECT_EQ(static_cast<int>(GlobalValues::Sound), 1);
  EXPECT_TRUE(music->isPlaying());
  Click("Unmute");
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(Setting::_sounds), 1);
}

// The slider shows the stored sensitivity (0.1 once a mission has set it), and a sound value
// for one that is not a number; a press on the slider stores the value picked.
TEST_F(SettingTest, SensitivityRestoredAndStored) {
  struct Case {
    float stored, shown;
    const char* label;
  } const cases[] = {{0.0f, 0.0f, "0"},
                     {0.1f, 0.1f, "0.1"},
                     {0.75f, 0.75f, "0.75"},
                     {5.0f, 1.0f, "1"},
                     {std::numeric_limits<float>::quiet_NaN(), 0.0f, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GlobalValues::Sensitivity = c.stored;
    Build();
    EXPECT_FLOAT_EQ(setting->SteerSensitivity->value(), c.shown);
    EXPECT_EQ(At("Value")->GetComponent<Text>()->text, c.label);
  }
  Click("SteerSensitivity", 1.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(GlobalValues::Sensitivity), 1.0f);
  Click("SteerSensitivity", 0.25f);
  EXPECT_NEAR(static_cast<float>(GlobalValues::Sensitivity), 0.25f, 0.01f);
  EXPECT_EQ(At("Value")->GetComponent<Text>()->text, SensitivityText(setting->SteerSensitivity->value()));
}

// The drop-down lists the renderer's levels and shows the stored one, which applies when it differs
// from the running level; a choice from the list is stored and applied. With no choice stored the
// level the engine started at for the machine stays (High on a desktop), and nothing is stored.
TEST_F(SettingTest, QualityDropDownShowsStoresAndApplies) {
  struct Case {
    std::optional<int> stored;
    int shown;
  } const cases[] = {{{}, 2}, {1, 1}, {2, 2}, {99, 2}, {-4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    if (c.stored) GlobalValues::Quality = *c.stored;
    QualitySettings::SetQualityLevel(2);
    Build();
    EXPECT_EQ(setting->QualityDrop->value(), c.shown);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.shown);
    EXPECT_EQ(At("QualityDrop/Label")->GetComponent<Text>()->text, QualitySettings::names()[c.shown]);
    EXPECT_EQ(PlayerPrefs::HasKey("Quality"), c.stored.has_value()) << "only a choice is stored";
    if (c.stored) {
      EXPECT_EQ(static_cast<int>(GlobalValues::Quality), *c.stored) << "a choice stays as it was made";
    }
  }
  GlobalValues::Quality = 0;
  Build();
  Click("QualityDrop");
  GameObject* list = setting->QualityDrop->list();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->name(), "Dropdown List");
  const auto& names = QualitySettings::names();
  Transform* item = list->transform()->Find("Item 1: " + names[1]);
  ASSERT_NE(item, nullptr);
  Click(item->gameObject());
  Step();
  EXPECT_EQ(setting->QualityDrop->list(), nullptr);
  EXPECT_EQ(static_cast<int>(GlobalValues::Quality), 1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(At("QualityDrop/Label")->GetComponent<Text>()->text, names[1]);
}

// Links open through the platform; only web addresses are handed to it.
TEST_F(SettingTest, OnlyWebLinksAreOpened) {
  FirstStart();
  Build();
  Click("PrivacyPolicy");
  Click("MoreGames");
  for (const char* refused :
       {"file:///etc/passwd", "javascript:alert(1)", "", "market://details?id=x", "htp://x"})
    setting->OpenLink(refused);
  setting->OpenLink("http://brakenfell.example.org/");
  EXPECT_EQ(engine().application.openedUrls,
            (std::vector<std::string>{kPrivacy, kMoreGames, "http://brakenfell.example.org/"}));
  EXPECT_TRUE(LoggedContaining("not a web address, not opened: file:///etc/passwd"));

  // With the list open a press beside it only closes the list; the next one closes the window.
  Click("QualityDrop");
  ASSERT_NE(setting->QualityDrop->list(), nullptr);
  Click("Close");
  Step();
  EXPECT_EQ(setting->QualityDrop->list(), nullptr);
  EXPECT_TRUE(Shown(""));
  Click("Close");
  EXPECT_FALSE(Shown(""));
  EXPECT_EQ(setting->QualityDrop->list(), nullptr);
}

}  // namespace
}  // namespace bf
