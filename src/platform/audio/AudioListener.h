// The ear of the scene. Its static `volume` is the master gain of everything the mixer plays
// (0 silences all, music included); it is read by the mixer thread, hence atomic.
#pragma once

#include <atomic>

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

class AudioListener : public Component {
 public:
  // Master volume, 0..1 (values outside are clamped when mixing). A new AudioMixer resets it to 1.
  static inline SharedFloat volume{1.0f};
};

}  // namespace bf
