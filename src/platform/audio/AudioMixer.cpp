/*
 * Turns the voices that the game starts into one stereo buffer, either when SDL's callback asks
 * for it or, with no device open, from EndFrame. Play puts a voice into incoming_, and the next
 * Mix moves it to voices_, adds its samples and drops it once its control reads finished. Mix
 * takes mixMutex_ before queueMutex_, and places that need both at once use scoped_lock, which
 * cannot deadlock against that order. The master gain lives in the engine's context, and the mixer
 * keeps its own reference to it.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/audio/AudioListener.h"
#include "platform/engine/Debug.h"

namespace bf {

namespace {
struct MasterGain {
  std::shared_ptr<SharedFloat> gain = std::make_shared<SharedFloat>(1.0f);
};
}  // namespace

std::shared_ptr<SharedFloat> MasterVolume::Gain(EngineContext& ctx) { return ctx.emplace<MasterGain>().gain; }

// Reading does not create the gain: with no engine current, or before the gain exists, the answer
// is full volume.
MasterVolume::operator float() const {
  const EngineContext* ctx = CurrentEngineContext();
  const MasterGain* m = ctx ? ctx->find<MasterGain>() : nullptr;
  return m ? static_cast<float>(*m->gain) : 1.0f;
}

// Unlike reading, assigning needs a current engine and throws std::logic_error without one.
MasterVolume& MasterVolume::operator=(float v) {
  *Gain(RequireEngineContext()) = v;
  return *this;
}

// The mixer plays at the master gain of the engine current when it is made (its own, with none).
AudioMixer::AudioMixer(int outputRate)
    : rate_(std::clamp(outputRate, 1000, 384000)),
      master_(Engine::current() ? MasterVolume::Gain(Engine::current()->ctx()) : std::make_shared<SharedFloat>(1.0f)) {
  *master_ = 1.0f;  // each engine starts at full master volume
}

// The device is closed before the locks are taken: closing waits for a running callback, and that
// callback needs both mutexes to finish. Marking the voices finished lets handles that outlive the
// mixer read as ended.
AudioMixer::~AudioMixer() {
  CloseDevice();
  std::scoped_lock lock(queueMutex_, mixMutex_);
  for (auto* list : {&incoming_, &voices_})
    for (Voice& v : *list) v.control->finished = true;
}

AudioMixer* AudioMixer::Current() {
  Engine* e = Engine::current();
  return e ? e->GetSubsystem<AudioMixer>() : nullptr;
}

bool AudioMixer::OpenDevice() {
  if (device_) return true;
  auto fail = [&](const char* what) {
    // warned_ is not reset when a later attempt is made, so repeated failures log one line.
    if (!warned_) Debug::LogWarning(fmt::format("Audio output unavailable ({}: {}); running silent", what, SDL_GetError()));
    warned_ = true;
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("audio init");
  SDL_AudioSpec want{};
  want.freq = rate_;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("open device");
  }
  // SDL opens a device paused; the callback does not run until this call.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::PauseDevice(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioMixer::CloseDevice() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // returns once the callback has finished
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Callback(void* self, uint8_t* stream, int bytes) {
  // A stereo float frame takes 8 bytes, so a buffer of 8192 bytes holds 1024 frames.
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream), frames);
}

VoiceHandle AudioMixer::Play(AudioClipPtr clip, float volume, bool loop, bool mute) {
  auto control = std::make_shared<VoiceControl>();
  control->volume = volume;
  control->loop = loop;
  control->mute = mute;
  // An empty clip must not reach Mix, which reads frame 0 at once and wraps a loop by the clip's
  // length.
  if (!clip || clip->samples() == 0) {
    control->finished = true;
    return control;
  }
  std::lock_guard lock(queueMutex_);
  incoming_.push_back({std::move(clip), control, 0.0});
  return control;
}

size_t AudioMixer::voiceCount() const {
  // Both locks are needed for a true sum, or a voice could be missed or counted twice while Mix
  // moves it across.
  std::scoped_lock lock(queueMutex_, mixMutex_);
  return incoming_.size() + voices_.size();
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  std::lock_guard mixLock(mixMutex_);
  {
    std::lock_guard lock(queueMutex_);
    for (Voice& v : incoming_) voices_.push_back(std::move(v));
    incoming_.clear();
  }
  const float master = std::clamp(static_cast<float>(*master_), 0.0f, 1.0f);
  for (Voice& v : voices_) {
    VoiceControl& c = *v.control;
    // A paused voice is skipped before its position changes, so it resumes where it was.
    if (c.stopped || c.finished || c.paused) continue;
    const AudioClip& clip = *v.clip;
    const int n = clip.samples();
    const bool loop = c.loop;
    const float gain = c.mute ? 0.0f : std::clamp(static_cast<float>(c.volume), 0.0f, 1.0f) * master;
    // Clip frames to advance per output frame: a 24000 Hz clip at an output rate of 48000 gives
    // 0.5, so each clip frame spans two output frames.
    const double step = static_cast<double>(clip.frequency()) / rate_;
    const int right = clip.channels() == 2 ? 1 : 0;
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
      const int i0 = static_cast<int>(pos);
      const float frac = static_cast<float>(pos - i0);
      int i1 = i0 + 1;
      if (i1 >= n) i1 = loop ? 0 : -1;  // past the end: wrap, or fade toward silence
      const float l0 = clip.At(i0, 0), r0 = clip.At(i0, right);
      const float l1 = i1 >= 0 ? clip.At(i1, 0) : 0.0f, r1 = i1 >= 0 ? clip.At(i1, right) : 0.0f;
      // Linear interpolation between neighbouring clip frames: 0.2 and 0.6 at frac 0.5 give 0.4
      // before the gain.
      out[2 * i] += (l0 + (l1 - l0) * frac) * gain;
      out[2 * i + 1] += (r0 + (r1 - r0) * frac) * gain;
      pos += step;
      if (pos >= n) {
        if (!loop) {
          c.finished = true;
          break;
        }
        // The overshoot is kept so that the loop stays in time: with 100 frames, 100.5 wraps to
        // 0.5.
        pos = std::fmod(pos, static_cast<double>(n));
      }
    }
    v.position = pos;
    c.position = static_cast<int64_t>(pos);
  }
  for (Voice& v : voices_)
    if (v.control->stopped) v.control->finished = true;
  std::erase_if(voices_, [](const Voice& v) { return v.control->finished.load(); });
  // Clamped after summing, since voices can add up past full scale: 0.8 and 0.8 make 1.6, written
  // as 1.0.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::EndFrame() {
  // With a device open the callback advances the voices; mixing here too would play them at double
  // pace.
  if (device_) return;
  Engine* e = Engine::current();
  if (!e) return;
  // Silent: play into a throw-away buffer for the real time the frame took (at most a second).
  silentFrames_ += std::min(e->time.unscaledDeltaTime, 1.0f) * static_cast<double>(rate_);
  const int frames = static_cast<int>(silentFrames_);
  if (frames <= 0) return;
  // The fraction carries over to the next frame: 796.8 due frames play 796 and leave 0.8, so
  // rounding does not slow the clock.
  silentFrames_ -= frames;
  scratch_.resize(static_cast<size_t>(frames) * 2);
  Mix(scratch_.data(), frames);
}

}  // namespace bf
