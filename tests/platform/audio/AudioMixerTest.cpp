/*
 * Checks the mixer's output frame by frame with clips of a few samples, then the AudioSource
 * component on top of it, a device on SDL's dummy driver, and the built-in sounds. Most tests call
 * Mix themselves or advance it with engine frames, so sound time moves only when the test moves
 * it; in the device test a separate thread does that. Play returns a handle whose flags steer the
 * voice, and the handle still tells that the voice finished after the mixer has dropped it. The
 * master volume belongs to the current engine.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace bf {
namespace {

// One frame lasts 1 ms, so engine.Frame(0.05f) moves a source on by 50 frames.
constexpr int kRate = 1000;  // small numbers keep the expected frames readable

struct Stereo {
  float l, r;
};

std::vector<Stereo> MixFrames(AudioMixer& m, int frames) {
  std::vector<float> buf(static_cast<size_t>(frames) * 2, 99.0f);  // junk: Mix must overwrite it
  m.Mix(buf.data(), frames);
  std::vector<Stereo> out;
  for (int i = 0; i < frames; ++i) out.push_back({buf[2 * i], buf[2 * i + 1]});
  return out;
}

void ExpectFrames(const std::vector<Stereo>& got, const std::vector<Stereo>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].l, want[i].l, 1e-6f);
    EXPECT_NEAR(got[i].r, want[i].r, 1e-6f);
  }
}

class MixerTest : public ::testing::Test {
 protected:
  Engine engine;  // the master volume is the engine's
  AudioMixer mixer{kRate};
  AudioClipPtr mono = AudioClip::Create("mono", 1, kRate, {0.1f, 0.2f, 0.3f, 0.4f});
  // Samples alternate left and right, so these four make two frames, while the mono clip has four.
  AudioClipPtr stereo = AudioClip::Create("stereo", 2, kRate, {0.1f, -0.1f, 0.2f, -0.2f});
};

TEST_F(MixerTest, OutputIsTheClipTimesVolumeAndMasterVolume) {
  struct Case {
    const char* what;
    bool useStereo;
    float volume, master;
    bool mute;
    std::vector<Stereo> want;
  } cases[] = {
      {"mono at half", false, 0.5f, 1.0f, false, {{0.05f, 0.05f}, {0.1f, 0.1f}, {0.15f, 0.15f}, {0.2f, 0.2f}, {0, 0}}},
      {"stereo keeps its sides", true, 1.0f, 0.5f, false, {{0.05f, -0.05f}, {0.1f, -0.1f}, {0, 0}, {0, 0}, {0, 0}}},
      {"master volume 0", false, 1.0f, 0.0f, false, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"muted", false, 1.0f, 1.0f, true, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"volume above 1 is clamped", false, 3.0f, 1.0f, false,
       {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioListener::volume = c.master;
    VoiceHandle v = mixer.Play(c.useStereo ? stereo : mono, c.volume, false, c.mute);
    // Five frames are asked of clips with four or two, so the silence after the end shows as well.
    // Muted voices and those at master volume 0 still run to their end.
    ExpectFrames(MixFrames(mixer, 5), c.want);
    EXPECT_TRUE(v->finished);  // a clip without loop ends with its last frame
    EXPECT_EQ(mixer.voiceCount(), 0u);
  }
}

TEST_F(MixerTest, LoopWrapsAndStopSilences) {
  VoiceHandle v = mixer.Play(mono, 1.0f, true);
  // Six frames of a four-frame clip wrap once and stop after the second sample, so the next call
  // starts at 0.3.
  ExpectFrames(MixFrames(mixer, 6), {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}, {0.1f, 0.1f}, {0.2f, 0.2f}});
  ExpectFrames(MixFrames(mixer, 3), {{0.3f, 0.3f}, {0.4f, 0.4f}, {0.1f, 0.1f}});  // continues across calls
  EXPECT_FALSE(v->finished);
  // The flag asks for the stop; the checks come after the next mix, which is silent and drops the
  // voice.
  v->stopped = true;
  ExpectFrames(MixFrames(mixer, 3), {{0, 0}, {0, 0}, {0, 0}});
  EXPECT_TRUE(v->finished);
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(MixerTest, PauseHoldsThePlaceAndVoicesSumWithClipping) {
  VoiceHandle v = mixer.Play(mono, 1.0f, false);
  // Uses up 0.1, so the first frame after the pause must be 0.2.
  MixFrames(mixer, 1);
  v->paused = true;
  ExpectFrames(MixFrames(mixer, 2), {{0, 0}, {0, 0}});
  v->paused = false;
  ExpectFrames(MixFrames(mixer, 1), {{0.2f, 0.2f}});

  auto loud = AudioClip::Create("loud", 1, kRate, {0.7f, -0.7f});
  mixer.Play(loud, 1.0f, false);
  mixer.Play(loud, 1.0f, false);
  // The first voice still has 0.3 and 0.4 left, so the sums are 0.7 + 0.7 + 0.3 = 1.7, cut to 1,
  // and -0.7 - 0.7 + 0.4 = -1.
  ExpectFrames(MixFrames(mixer, 2), {{1.0f, 1.0f}, {-1.0f, -1.0f}});
}

TEST_F(MixerTest, ClipsAtOtherRatesAreResampled) {
  // Half the output rate: each clip frame spans two output frames, the gaps interpolated.
  auto slow = AudioClip::Create("slow", 1, kRate / 2, {0.2f, 0.4f, 0.2f});
  VoiceHandle v = mixer.Play(slow, 1.0f, false);
  // The clip is read at 0, 0.5, 1, 1.5, 2 and 2.5. The last point lies halfway between 0.2 and the
  // silence after the clip, which gives 0.1.
  ExpectFrames(MixFrames(mixer, 7), {{0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}, {0.3f, 0.3f}, {0.2f, 0.2f}, {0.1f, 0.1f},
                               {0, 0}});
  EXPECT_TRUE(v->finished);
}

TEST_F(MixerTest, BadClipsAreRefused) {
  // Refused in turn: three channels, three samples that do not fill whole stereo frames, and a
  // rate of 0.
  EXPECT_EQ(AudioClip::Create("x", 3, kRate, {0, 0, 0}), nullptr);
  EXPECT_EQ(AudioClip::Create("x", 2, kRate, {0, 0, 0}), nullptr);
  EXPECT_EQ(AudioClip::Create("x", 1, 0, {0}), nullptr);
  // Samples that are not finite do not get the clip refused; they become 0.
  auto cleaned = AudioClip::Create("x", 1, kRate, {NAN, INFINITY, 0.5f});
  ASSERT_NE(cleaned, nullptr);
  EXPECT_EQ(cleaned->data(), (std::vector<float>{0, 0, 0.5f}));
  // A null clip still yields a handle, already finished, so the caller can read it without a
  // check.
  EXPECT_TRUE(mixer.Play(nullptr, 1, false)->finished);
}

TEST(MasterVolumeTest, EachEngineMixesAtItsOwnMasterVolume) {
  auto clip = AudioClip::Create("one", 1, kRate, {0.8f});
  auto outer = std::make_unique<Engine>();
  AudioMixer* a = outer->AddSubsystem(std::make_unique<AudioMixer>(kRate));
  AudioListener::volume = 0.25f;
  {
    Engine inner;
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f) << "a nested engine starts at full volume";
    AudioMixer* b = inner.AddSubsystem(std::make_unique<AudioMixer>(kRate));
    AudioListener::volume = 0.5f;
    a->Play(clip, 1.0f, false);
    b->Play(clip, 1.0f, false);
    // 0.8 x 0.25 = 0.2, although the inner engine is current and set to 0.5.
    ExpectFrames(MixFrames(*a, 1), {{0.2f, 0.2f}});  // the mixer thread reads its own engine's gain
    ExpectFrames(MixFrames(*b, 1), {{0.4f, 0.4f}});
  }
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.25f);
  outer.reset();
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f) << "no engine: full volume, nothing to change";
  EXPECT_THROW(AudioListener::volume = 0.0f, std::logic_error);
}

// --- The component, through a silent mixer advanced by the frames ---

class SourceTest : public ::testing::Test {
 protected:
  SourceTest() { mixer = engine.AddSubsystem(std::make_unique<AudioMixer>(kRate)); }
  Engine engine;
  AudioMixer* mixer = nullptr;
};

TEST_F(SourceTest, SourcePlaysToTheEndStopsAndStopsWithItsObject) {
  GameObject* g = GameObject::Create("speaker");
  auto* src = g->AddComponent<AudioSource>();
  EXPECT_FALSE(src->isPlaying());  // no clip yet: nothing to play on awake
  src->clip = AudioClip::Create("beep", 1, kRate, std::vector<float>(100, 0.5f));  // 0.1 s
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  engine.Frame(0.05f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.05f, 0.002f);
  // That makes 0.11 s in all, past the clip's 0.1 s.
  engine.Frame(0.06f);
  EXPECT_FALSE(src->isPlaying());

  src->loop = true;
  src->Play();
  for (int i = 0; i < 10; ++i) engine.Frame(0.05f);
  EXPECT_TRUE(src->isPlaying());
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  engine.Frame(0.01f);
  EXPECT_EQ(mixer->voiceCount(), 0u);

  src->Play();
  src->PlayOneShot(src->clip);
  EXPECT_EQ(mixer->voiceCount(), 2u);
  Destroy(g);
  // The first frame destroys the object at its end and the second gives the mixer a pass after
  // that. Neither voice could have ended by itself: one loops, and the other has 0.1 s to play but
  // gets only 0.02 s.
  engine.Frame(0.01f);
  engine.Frame(0.01f);
  EXPECT_EQ(mixer->voiceCount(), 0u);
}

TEST_F(SourceTest, PlayOnAwakeAndDisable) {
  auto clip = AudioClip::Create("hum", 1, kRate, std::vector<float>(1000, 0.1f));
  // Without the batch the source would wake inside AddComponent, before it has a clip, and play
  // nothing.
  engine.BeginBatch();  // as a scene builder does: fields are set before the source wakes
  GameObject* g = GameObject::Create("music");
  auto* src = g->AddComponent<AudioSource>();
  src->clip = clip;
  src->loop = true;
  engine.EndBatch();
  EXPECT_TRUE(src->isPlaying());
  g->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  g->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
}

TEST(AudioDevice, OpensOnTheDummyDriverAndFailsQuietlyWithoutOne) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may make the pointer from getenv invalid.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    Engine engine;
    AudioMixer mixer(kRate);
    EXPECT_FALSE(mixer.OpenDevice());
    EXPECT_FALSE(mixer.deviceOpen());
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    AudioMixer mixer;
    ASSERT_TRUE(mixer.OpenDevice());
    // The device thread plays it out: a 20 ms clip ends well within two seconds.
    VoiceHandle v = mixer.Play(AudioClip::Create("tick", 1, 48000, std::vector<float>(960, 0.1f)), 1, false);
    for (int i = 0; i < 200 && !v->finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(v->finished);
    mixer.CloseDevice();
  }
  // The old pointer is only tested for null here, which tells an unset variable from one that was
  // set.
  if (old) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

// --- The synthesised sounds ---

TEST(AudioLibraryTest, EveryNamedSoundIsAUsableClip) {
  ASSERT_EQ(AudioLibrary::Names().size(), 7u);
  for (const std::string& name : AudioLibrary::Names()) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = AudioLibrary::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(AudioLibrary::Get(name), clip);  // made once, then shared
    EXPECT_GT(clip->length(), 0.01f);
    float peak = 0;
    for (float s : clip->data()) peak = std::max(peak, std::abs(s));
    // Above 0.3 the sound is not near silence; up to 1 it is not clipped when it plays alone at
    // full volume.
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
  }
  EXPECT_EQ(AudioLibrary::Get("no such sound"), nullptr);

  // The music loop joins end to start without a jump louder than any step inside it.
  AudioClipPtr music = AudioLibrary::Get("music");
  float largest = 0;
  for (int i = 1; i < music->samples(); ++i) largest = std::max(largest, std::abs(music->At(i, 0) - music->At(i - 1, 0)));
  EXPECT_LE(std::abs(music->At(0, 0) - music->At(music->samples() - 1, 0)), largest);
  EXPECT_GT(music->length(), 8.0f);
}

}  // namespace
}  // namespace bf
