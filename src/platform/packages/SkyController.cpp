/*
 * Derives colours, light and particle density from two pieces of state: the hour, and a blend
 * between two weathers. Update advances both, then Apply pushes the results to the light, the
 * particle systems and RenderSettings. The colour methods store nothing and rest on sunElevation()
 * and daylight(), so changing either curve shifts light, sky and stars together.
 */
#include "platform/packages/SkyController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

namespace bf {

namespace {

Color Lerp(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// How much a weather greys the sky over (0 clear .. 1 overcast).
float Overcast(SkyWeather w) {
  switch (w) {
    case SkyWeather::Clear:
      return 0.0f;
    case SkyWeather::Cloudy:
      return 0.55f;
    case SkyWeather::Rain:
      return 0.8f;
    case SkyWeather::Snow:
      return 0.7f;
  }
  return 0.0f;
}

// fmod keeps the sign of its argument, so a negative remainder gets a day added: -1 gives 23. NaN
// or infinity becomes noon and never reaches the sine.
float WrapHour(float h) {
  if (!std::isfinite(h)) return 12.0f;
  h = std::fmod(h, 24.0f);
  return h < 0 ? h + 24.0f : h;
}

}  // namespace

void SkyController::Awake() {
  Instance = this;
}

void SkyController::OnDestroy() {
  // Another controller's Awake may have replaced this one as Instance, and that one must stay
  // published.
  if (Instance.get() == this) Instance = nullptr;
}

void SkyController::SetTimeOfDay(float hour) {
  hour_ = WrapHour(hour);
}

// Asked for Snow at 0.6 of Clear to Rain, the new change starts from Rain; at 0.4 it starts from
// Clear.
void SkyController::SetWeather(SkyWeather w, float seconds) {
  // A change that starts midway begins from what the sky shows now, rounded to the dominant weather.
  from_ = progress_ >= 0.5f ? target_ : from_;
  target_ = w;
  duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  progress_ = duration_ > 0 ? 0.0f : 1.0f;
}

float SkyController::share(SkyWeather w) const {
  float s = 0;
  // When old and new weather are the same, both parts count and add up to 1, so repeating Rain
  // does not thin it.
  if (from_ == w) s += 1 - progress_;
  if (target_ == w) s += progress_;
  return s;
}

float SkyController::sunElevation() const {
  // Sunrise at 6, noon at 12 (70 degrees up), sunset at 18.
  return std::sin((hour_ - 6.0f) / 12.0f * Mathf::PI) * 70.0f;
}

float SkyController::daylight() const {
  // Reaches 0 at 3.75 degrees below the horizon and 1 from 21.25 degrees up; at sunrise it is
  // 0.15.
  return Mathf::Clamp01(sunElevation() / 25.0f + 0.15f);
}

Color SkyController::zenithColor() const {
  const float cloud = Overcast(from_) * (1 - progress_) + Overcast(target_) * progress_;
  const Color day{0.30f, 0.55f, 0.90f, 1}, night{0.02f, 0.03f, 0.09f, 1}, grey{0.45f, 0.48f, 0.52f, 1};
  Color c = Lerp(night, day, daylight());
  return Lerp(c, Lerp(night, grey, daylight()), cloud);
}

Color SkyController::horizonColor() const {
  const float cloud = Overcast(from_) * (1 - progress_) + Overcast(target_) * progress_;
  const float low = 1 - Mathf::Clamp01(std::abs(sunElevation()) / 20.0f);  // dawn and dusk glow
  Color c = Lerp(Color{0.05f, 0.06f, 0.12f, 1}, Color{0.75f, 0.85f, 0.95f, 1}, daylight());
  // The daylight factor ends the glow soon after sunset: the mix is 0.6 * 0.15 = 0.09 at elevation
  // 0, and 0.5 * 0.6 * 0.55 = 0.165 at 10 degrees.
  c = Lerp(c, Color{0.95f, 0.55f, 0.30f, 1}, low * 0.6f * daylight());
  return Lerp(c, Lerp(Color{0.08f, 0.08f, 0.1f, 1}, Color{0.62f, 0.64f, 0.66f, 1}, daylight()), cloud);
}

Color SkyController::sunColor() const {
  const float low = 1 - Mathf::Clamp01(sunElevation() / 30.0f);
  Color c = Lerp(Color{1.0f, 0.97f, 0.9f, 1}, Color{1.0f, 0.6f, 0.35f, 1}, low);
  if (sunElevation() < 0) c = Color{0.25f, 0.3f, 0.45f, 1};  // moonlight
  const float cloud = Overcast(from_) * (1 - progress_) + Overcast(target_) * progress_;
  return Lerp(c, Color{0.6f, 0.62f, 0.65f, 1}, cloud * 0.6f);
}

void SkyController::Update() {
  const float dt = Time::deltaTime();
  if (dt > 0 && std::isfinite(hoursPerSecond) && hoursPerSecond != 0)
    SetTimeOfDay(hour_ + hoursPerSecond * dt);
  if (progress_ < 1 && dt > 0) progress_ = duration_ > 0 ? std::min(1.0f, progress_ + dt / duration_) : 1.0f;
  // Runs even when dt is 0, so an hour or weather set during a pause still shows.
  Apply();
}

void SkyController::Apply() {
  if (Light* l = sun.get()) {
    // The sun climbs in the east (+x) and sets in the west; at night the moon takes the opposite arc.
    float elevation = sunElevation();
    // Below the horizon the angle is mirrored to stay positive, as by day: -70 at midnight gives
    // 52.
    float pitch = elevation >= 0 ? elevation : -elevation * 0.6f + 10.0f;
    float heading = (hour_ - 6.0f) / 12.0f * 180.0f - 90.0f;
    l->transform()->SetRotation(Quat::Euler(pitch, heading, 0));
    l->color = sunColor();
    l->intensity = elevation >= 0 ? 0.4f + 0.6f * daylight() : 0.35f;
  }
  auto drive = [this](const Ref<ParticleSystem>& ref, SkyWeather w, int& base) {
    ParticleSystem* p = ref.get();
    if (!p) return;
    // The designed count is read once, before the first scaling overwrites it; read every frame,
    // it would keep shrinking. A base of 300 at share 0.5 gives 150.
    if (base < 0) base = p->maxParticles;
    const float s = share(w);
    p->maxParticles = static_cast<int>(static_cast<float>(base) * s);
    if (s > 0 && !p->isPlaying()) p->Play();
    if (s <= 0 && p->isPlaying()) p->Stop();
  };
  drive(rain, SkyWeather::Rain, rainBase_);
  drive(snow, SkyWeather::Snow, snowBase_);
  if (driveRenderSettings) {
    // Its own material: a sky asset that the scene shares is never repainted.
    if (!skyMaterial_) skyMaterial_ = std::make_shared<Material>(ShaderKind::Sky);
    skyMaterial_->color = zenithColor();
    skyMaterial_->secondaryColor = horizonColor();
    skyMaterial_->SetFloat("_Stars", 1 - daylight());
    skyMaterial_->SetFloat("_SunSize", sunElevation() > 0 ? 2.5f : 0.0f);
    RenderSettings::Get().skybox = skyMaterial_;
    RenderSettings::Get().ambientLight =
        Lerp(Color{0.08f, 0.09f, 0.16f, 1}, Color{0.38f, 0.40f, 0.45f, 1}, daylight());
    RenderSettings::Get().fogColor = horizonColor();
  }
}

}  // namespace bf
