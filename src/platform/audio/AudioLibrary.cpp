/*
 * Synthesises the game's sounds in code, so no audio files are read. Each maker function mixes
 * notes and noise into a mono Buffer, may low-pass the mix, and ends with Finish, which sets the
 * peak level and hands over the clip. Get runs a maker the first time its name is asked for and
 * serves the stored clip afterwards.
 */
#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace bf {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr int kRate = 44100;
constexpr int kMusicRate = 22050;  // the loop is long and soft; half the rate halves its memory

enum class Wave { Sine, Triangle, Saw, Square, Bell };

// Only the fractional part of the phase counts, so it may grow without limit. The triangle, for
// example, runs from -1 at p = 0 up to 1 at p = 0.5 and back. Square and bell add partials and can
// pass 1, which is harmless because Finish rescales the mix.
double Osc(Wave w, double phase) {  // phase in cycles
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(kTau * p);
    case Wave::Triangle: return 1.0 - 4.0 * std::abs(p - 0.5);
    case Wave::Saw: return 2.0 * p - 1.0;
    case Wave::Square:  // a few odd harmonics: round, not buzzy
      return std::sin(kTau * p) + std::sin(3 * kTau * p) / 3 + std::sin(5 * kTau * p) / 5;
    case Wave::Bell: return std::sin(kTau * p) + 0.4 * std::sin(kTau * 2.76 * p);
  }
  return 0;
}

// A mono mixing buffer of fixed length. Sounds add up in it, and LowPass affects only what was
// mixed before the call. Finish moves the samples out, so it must be the last call.
class Buffer {
 public:
  Buffer(int rate, double seconds, bool wrap)
      : rate_(rate), wrap_(wrap), data_(static_cast<size_t>(std::lround(seconds * rate)), 0.0f) {}

  struct Note {
    double start = 0, length = 0.2;  // seconds; the release rings on after the length
    double freq = 440, glideTo = 0;  // glideTo 0: no glide
    float amp = 0.5f;
    Wave wave = Wave::Sine;
    double attack = 0.005, release = 0.1;
    double decay = 0;  // > 0: exponential fall with this time constant from the start
    double vibrato = 0, vibratoRate = 5;  // depth as a fraction of the frequency
  };

  void Add(const Note& n) {
    const double total = n.length + n.release;
    const int count = static_cast<int>(total * rate_);
    const int first = static_cast<int>(n.start * rate_);
    double phase = 0;
    for (int k = 0; k < count; ++k) {
      const double t = static_cast<double>(k) / rate_;
      // The envelope is a product: a linear attack, a linear release after the length, and the
      // optional exponential fall. The small floors keep a zero attack or release from dividing by
      // zero.
      double env = std::min(1.0, t / std::max(n.attack, 1e-4));
      if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / std::max(n.release, 1e-4));
      if (n.decay > 0) env *= std::exp(-t / n.decay);
      double f = n.freq;
      // The glide is linear in hertz and holds its target through the release: 130 to 55 over 0.1
      // s passes 92.5 at 0.05 s.
      if (n.glideTo > 0) f += (n.glideTo - n.freq) * std::min(1.0, t / std::max(n.length, 1e-4));
      f *= 1.0 + n.vibrato * std::sin(kTau * n.vibratoRate * t);
      // Phase is accumulated rather than computed as f * t, because with a moving frequency that
      // product would bend the pitch wrongly.
      phase += f / rate_;
      Put(first + k, static_cast<float>(Osc(n.wave, phase) * env * n.amp));
    }
  }

  // Low-passed noise with an exponential fall.
  void Noise(double start, double seconds, float amp, double decay, double smoothing) {
    const int count = static_cast<int>(seconds * rate_);
    const int first = static_cast<int>(start * rate_);
    double y = 0;
    for (int k = 0; k < count; ++k) {
      // A linear congruential generator that relies on unsigned wrap-around. Its fixed seed makes
      // the noise identical on every run.
      seed_ = seed_ * 1664525u + 1013904223u;
      // The top 24 bits are scaled to the range from -1 up to, but not including, 1.
      const double white = static_cast<double>(seed_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
      // A one-pole filter: a smoothing of 1 would pass the noise unchanged, and smaller values
      // make it duller.
      y += (white - y) * smoothing;
      Put(first + k, static_cast<float>(y * amp * std::exp(-static_cast<double>(k) / rate_ / decay)));
    }
  }

  void LowPass(double smoothing) {
    // A loop starts the filter from its last sample, so the seam does not begin with a jump from
    // silence.
    float y = wrap_ && !data_.empty() ? data_.back() : 0.0f;
    for (float& s : data_) s = y += (s - y) * static_cast<float>(smoothing);
  }

  AudioClipPtr Finish(const char* name, float peak) {
    float top = 0;
    for (float s : data_) top = std::max(top, std::abs(s));
    // A silent buffer is left alone, as scaling it would divide by zero.
    if (top > 0)
      for (float& s : data_) s *= peak / top;
    if (!wrap_) {  // a few milliseconds of fade so that the end never clicks
      // At 44100 Hz this is 220 samples, about 5 ms; the very last sample is multiplied by zero.
      const size_t fade = std::min(data_.size(), static_cast<size_t>(rate_ / 200));
      for (size_t i = 0; i < fade; ++i) data_[data_.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return AudioClip::Create(name, 1, rate_, std::move(data_));
  }

 private:
  void Put(int index, float v) {
    const int n = static_cast<int>(data_.size());
    if (n == 0) return;
    if (wrap_) {
      // The music loop holds 252000 samples, so index 253000 lands on 1000. One-shot sounds drop
      // whatever falls past their end.
      index %= n;  // a loop: what rings past the end sounds at its start
    } else if (index >= n) {
      return;
    }
    data_[static_cast<size_t>(index)] += v;
  }

  int rate_;
  bool wrap_;
  std::vector<float> data_;
  uint32_t seed_ = 22222u;
};

// Equal temperament: 12 steps double the frequency, so 3 gives about 523 Hz and -12 gives 220 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

AudioClipPtr Click() {
  Buffer b(kRate, 0.03, false);
  b.Add({.length = 0.03, .freq = 1800, .amp = 0.8f, .attack = 0.0005, .release = 0.001, .decay = 0.004});
  b.Noise(0, 0.01, 0.3f, 0.002, 0.6);
  return b.Finish("click", 0.7f);
}

AudioClipPtr Bite() {
  Buffer b(kRate, 0.28, false);
  // Two snaps 0.1 s apart, each a noise burst over a falling thump.
  for (double at : {0.0, 0.1}) {
    b.Noise(at, 0.08, 0.9f, 0.018, 0.5);
    b.Add({.start = at, .length = 0.1, .freq = 130, .glideTo = 55, .amp = 0.7f, .attack = 0.002, .release = 0.03, .decay = 0.04});
  }
  return b.Finish("bite", 0.85f);
}

AudioClipPtr Roar() {
  Buffer b(kRate, 1.7, false);
  b.Add({.length = 1.1, .freq = 115, .glideTo = 70, .amp = 0.6f, .wave = Wave::Saw, .attack = 0.25, .release = 0.5,
         .vibrato = 0.05, .vibratoRate = 7});
  // Vibrato at 23 Hz is too quick to hear as wavering pitch and roughens the low voice into a
  // growl.
  b.Add({.length = 1.1, .freq = 58, .glideTo = 40, .amp = 0.5f, .wave = Wave::Square, .attack = 0.3, .release = 0.5,
         .vibrato = 0.08, .vibratoRate = 23});
  b.Noise(0.05, 1.5, 0.35f, 0.7, 0.15);
  // Filtering after all three layers dulls them together; Finish then restores the level lost.
  b.LowPass(0.18);
  return b.Finish("roar", 0.9f);
}

AudioClipPtr Pickup() {
  Buffer b(kRate, 0.6, false);
  b.Add({.start = 0.0, .length = 0.1, .freq = Note(19), .amp = 0.5f, .wave = Wave::Bell, .release = 0.3, .decay = 0.15});
  // This note ends at 0.08 + 0.2 + 0.3 = 0.58 s, just inside the 0.6 s buffer. Lengthening it
  // means lengthening the buffer too.
  b.Add({.start = 0.08, .length = 0.2, .freq = Note(26), .amp = 0.5f, .wave = Wave::Bell, .release = 0.3, .decay = 0.18});
  return b.Finish("pickup", 0.75f);
}

AudioClipPtr Fanfare() {
  Buffer b(kRate, 1.8, false);
  const int rising[] = {3, 7, 10};  // C5 E5 G5, then C6 held
  for (int i = 0; i < 3; ++i)
    b.Add({.start = 0.15 * i, .length = 0.13, .freq = Note(rising[i]), .amp = 0.45f, .wave = Wave::Square,
           .attack = 0.01, .release = 0.06});
  b.Add({.start = 0.45, .length = 0.8, .freq = Note(15), .amp = 0.5f, .wave = Wave::Square, .attack = 0.02,
         .release = 0.45, .vibrato = 0.006});
  for (int chord : {-2, 3, 7})  // G4 C5 E5 under the last note
    b.Add({.start = 0.45, .length = 0.8, .freq = Note(chord), .amp = 0.2f, .wave = Wave::Triangle, .attack = 0.05,
           .release = 0.45});
  return b.Finish("fanfare", 0.85f);
}

AudioClipPtr Fail() {
  Buffer b(kRate, 1.6, false);
  const int falling[] = {-2, -3, -4};  // G4 F#4 F4, then E4 sagging
  for (int i = 0; i < 3; ++i)
    b.Add({.start = 0.28 * i, .length = 0.24, .freq = Note(falling[i]), .amp = 0.5f, .wave = Wave::Saw,
           .attack = 0.02, .release = 0.05});
  // The last note ends at 1.59 s of the 1.6 s buffer.
  b.Add({.start = 0.84, .length = 0.45, .freq = Note(-5), .glideTo = Note(-6), .amp = 0.5f, .wave = Wave::Saw,
         .attack = 0.02, .release = 0.3, .vibrato = 0.02, .vibratoRate = 5});
  b.LowPass(0.12);
  return b.Finish("fail", 0.8f);
}

AudioClipPtr Music() {
  // 84 beats a minute; four bars of four beats last about 11.43 s. The buffer wraps, so the last
  // chord's 0.9 s release sounds under the first bar.
  constexpr double beat = 60.0 / 84.0;
  Buffer b(kMusicRate, 16 * beat, true);
  // Am F C G, one bar each: soft pads, a bass on beats one and three, a sparse bell melody.
  const int chords[4][3] = {{-12, -9, -5}, {-16, -12, -9}, {-21, -17, -14}, {-14, -10, -7}};
  const int roots[4] = {-24, -28, -33, -26};
  const int melody[16] = {3, 0, 7, 5, 3, 0, -2, 0, 7, 5, 3, 0, 5, 3, 2, -2};
  for (int bar = 0; bar < 4; ++bar) {
    const double at = bar * 4 * beat;
    for (int n : chords[bar])
      b.Add({.start = at, .length = 4 * beat, .freq = Note(n), .amp = 0.12f, .wave = Wave::Triangle, .attack = 0.6,
             .release = 0.9});
    for (int half = 0; half < 2; ++half)
      b.Add({.start = at + half * 2 * beat, .length = 1.6 * beat, .freq = Note(roots[bar]), .amp = 0.25f,
             .attack = 0.03, .release = 0.4});
  }
  for (int i = 0; i < 16; ++i)
    if (i % 4 != 3)  // a rest at the end of each bar
      b.Add({.start = i * beat, .length = 0.3, .freq = Note(melody[i]), .amp = 0.12f, .wave = Wave::Bell,
             .release = 0.8, .decay = 0.5});
  b.LowPass(0.5);
  return b.Finish("music", 0.6f);
}

// The transparent comparator lets Get search with a string_view without building a string.
const std::map<std::string, std::function<AudioClipPtr()>, std::less<>>& Makers() {
  static const std::map<std::string, std::function<AudioClipPtr()>, std::less<>> makers = {
      {"click", Click}, {"bite", Bite},   {"roar", Roar},  {"pickup", Pickup},
      {"fanfare", Fanfare}, {"fail", Fail}, {"music", Music},
  };
  return makers;
}

}  // namespace

AudioClipPtr AudioLibrary::Get(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr, std::less<>> made;
  // The lock is held while a clip is made, so two threads asking for the same name share one clip
  // and the work is done once. The first request for a long sound therefore delays other callers.
  std::lock_guard lock(mutex);
  if (auto it = made.find(name); it != made.end()) return it->second;
  auto maker = Makers().find(name);
  // An unknown name gives null and is not stored.
  if (maker == Makers().end()) return nullptr;
  AudioClipPtr clip = maker->second();
  made.emplace(std::string(name), clip);
  return clip;
}

const std::vector<std::string>& AudioLibrary::Names() {
  // Built once, in the map's alphabetical order, without making any clip.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (auto& [name, maker] : Makers()) out.push_back(name);
    return out;
  }();
  return names;
}

}  // namespace bf
