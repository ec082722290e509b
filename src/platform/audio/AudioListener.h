// The ear of the scene. Its static `volume` is the master gain of everything the current engine's
// mixer plays (0 silences all, music included); each engine has its own, which its mixer thread
// reads, hence atomic.
#pragma once

#include <atomic>
#include <memory>

#include "platform/engine/Component.h"

namespace bf {

// A float that the main thread writes and the mixer thread reads.
class SharedFloat {
 public:
  constexpr explicit SharedFloat(float v) : v_(v) {}
  operator float() const { return v_.load(std::memory_order_relaxed); }
  SharedFloat& operator=(float v) {
    v_.store(v, std::memory_order_relaxed);
    return *this;
  }

 private:
  std::atomic<float> v_;
};

// The current engine's master gain: reads 1 when no engine is current; writing needs one.
class MasterVolume {
 public:
  // The gain itself, shared with the engine's mixer (made at the first ask).
  static std::shared_ptr<SharedFloat> Gain(EngineContext& ctx);
  operator float() const;
  MasterVolume& operator=(float v);
};

class AudioListener : public Component {
 public:
  // Master volume, 0..1 (values outside are clamped when mixing). A new engine, and a new
  // AudioMixer, start it at 1.
  static inline MasterVolume volume;
};

}  // namespace bf
