/*
 * Keeps a pool of rain or snow particles at the size the quality level allows and moves it on
 * Update. Update resizes the pool, scatters newcomers through the box, then advances, wraps and
 * re-drops the particles around centre(). Respawn draws from rng_, so the paths depend on the
 * order of its calls. Nothing is drawn here: particles(), effectiveSize() and drawMaterial() hand
 * a renderer what it needs.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"

namespace bf {

void ParticleSystem::Awake() {
  if (playOnAwake) playing_ = true;
}

Vector3 ParticleSystem::centre() const {
  if (followCamera)
    if (Camera* c = Camera::main()) return c->transform()->position();
  return transform()->position();
}

float ParticleSystem::effectiveSize() const {
  if (size > 0) return size;
  return kind == ParticleKind::Rain ? 0.7f : 0.09f;
}

const Material& ParticleSystem::drawMaterial() {
  if (material) return *material;
  if (!defaultMaterial_) defaultMaterial_ = std::make_shared<Material>(ShaderKind::Particle, Color::white());
  return *defaultMaterial_;
}

void ParticleSystem::Respawn(Particle& p, bool anywhere) {
  std::uniform_real_distribution<float> u(-0.5f, 0.5f);
  const Vector3 c = centre();
  p.position = c + Vector3(u(rng_) * area.x, anywhere ? u(rng_) * area.y : area.y * 0.5f, u(rng_) * area.z);
  const float fall = fallSpeed > 0 ? fallSpeed : (kind == ParticleKind::Rain ? 18.0f : 1.2f);
  // u + 0.5 runs from 0 to 1, so the fall varies between 0.85 and 1.15 of its speed: 15.3 to 20.7
  // for the default rain of 18.
  p.velocity = Vector3(wind.x, -fall * (0.85f + 0.3f * (u(rng_) + 0.5f)), wind.z);
  p.phase = (u(rng_) + 0.5f) * 2 * Mathf::PI;
}

void ParticleSystem::Update() {
  const RenderSystem* render = Engine::Get().GetSubsystem<RenderSystem>();
  const bool drawn = render && render->device();
  const int target = playing_ && drawn ? std::max(0, static_cast<int>(static_cast<float>(std::max(0, maxParticles)) *
                                                              QualitySettings::current().particleDensity))
                              : 0;
  const size_t had = particles_.size();
  particles_.resize(static_cast<size_t>(target));
  for (size_t i = had; i < particles_.size(); ++i) Respawn(particles_[i], true);
  if (particles_.empty()) return;

  const float dt = Time::deltaTime();
  const float t = Time::time();
  const Vector3 c = centre();
  const Vector3 half = area * 0.5f;
  for (Particle& p : particles_) {
    p.position += p.velocity * dt;
    if (kind == ParticleKind::Snow) p.position.x += std::sin(t * 1.3f + p.phase) * 0.4f * dt;
    // Wrap sideways so the box moves with the camera without emptying; re-drop what fell out below.
    Vector3 rel = p.position - c;
    for (int a : {0, 2}) {
      if (area[a] <= 0) continue;
      // Shifts by whole box widths: with area 40 and rel 23, floor(43 / 40) is 1 and rel becomes
      // -17.
      rel[a] = rel[a] - area[a] * std::floor((rel[a] + half[a]) / area[a]);
    }
    p.position = c + rel;
    // What fell below restarts at the top face; what ended up above, as when the camera drops, is
    // scattered over the full height.
    if (rel.y < -half.y || rel.y > half.y) Respawn(p, rel.y > half.y);
  }
}

}  // namespace bf
