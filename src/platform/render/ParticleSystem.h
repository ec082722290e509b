// Rain and snow: CPU particles in a box that travels with the main camera, so the weather is
// everywhere the player looks. Rain draws as streaks along the fall, snow as small flakes.
// The count follows the quality level's particle density; where nothing draws (headless runs)
// there are no particles and the weather costs nothing.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Tracked.h"

namespace bf {

enum class ParticleKind { Rain, Snow };

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float phase;  // snow sway
};

class ParticleSystem : public Component, public Tracked<ParticleSystem> {
 public:
  ParticleKind kind = ParticleKind::Rain;
  int maxParticles = 1500;
  Vector3 area{40, 24, 40};  // box around the camera (or the object when not following)
  bool followCamera = true;
  float fallSpeed = 0;       // 0: the kind's default (rain 18, snow 1.2 units per second)
  Vector3 wind{0.6f, 0, 0.3f};
  float size = 0;            // 0: the kind's default (streak length for rain, flake size for snow)
  float streakWidth = 0.012f;  // rain streaks' half width
  Color color{0.75f, 0.8f, 0.9f, 0.55f};
  std::shared_ptr<Material> material;  // null: a plain Particle material
  bool playOnAwake = true;

  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }

  void Awake() override;
  void Update() override;

  const std::vector<Particle>& particles() const { return particles_; }
  Vector3 centre() const;
  float effectiveSize() const;
  const Material& drawMaterial();

 private:
  void Respawn(Particle& p, bool anywhere);
  std::vector<Particle> particles_;
  std::minstd_rand rng_{20240607u};  // own stream: the weather never shifts the game's random sequence
  bool playing_ = false;
  std::shared_ptr<Material> defaultMaterial_;
};

}  // namespace bf
