// The game's math vocabulary: GLM types under the names game code uses, and the helpers a
// component engine offers (angles in degrees, Y up, Z forward, X right).
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace bf {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// An RGBA color in floats, opaque black by default. The operators do not clamp, so sums and
// products can leave 0 to 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static Color FromBytes(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  friend bool operator==(const Color&, const Color&) = default;
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha is scaled too: white times 0.5 is also half transparent.
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // All four edges count as inside, so a point on the shared edge of two touching rectangles is in
  // both. A negative width or height contains nothing.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = INFINITY;

// Expects lo <= hi. A NaN fails both comparisons and is returned unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works for a descending range: (10, 0, 7) gives 0.3. An empty range gives 0 instead of
// dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Using floor makes negative input wrap upward: Repeat(-30, 360) is 330. The clamp absorbs
// rounding error at either end, so the result can equal length itself.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// The signed shortest turn, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is -20.
// Exactly opposite angles give +180.
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Lands exactly on target once it is within maxDelta, so repeated calls do not oscillate around
// it. A negative maxDelta moves away from target.
inline float MoveTowards(float current, float target, float maxDelta) {
  return std::abs(target - current) <= maxDelta ? target : current + (target > current ? maxDelta : -maxDelta);
}
// Turns the short way round, but the result is not wrapped: from 358 toward 40 by 5 gives 363.
// Within reach, target is returned as it was passed.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  return MoveTowards(current, current + d, maxDelta);
}
// The tolerance grows with the larger magnitude, about 0.001 near 1000, and never falls below
// 0.000008, so values near zero can still match.
inline bool Approximately(float a, float b) {
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // This cubic has zero slope at both ends, which eases the start and the stop: t = 0.25 becomes
  // 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
// Critically damped spring toward target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
inline int RoundToInt(float f) { return static_cast<int>(std::lround(f)); }
// A bare cast would truncate toward zero; floor takes -0.5 to -1.
inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
}  // namespace Mathf

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
inline float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float len = glm::length(d);
  // The zero-length test matters when maxDelta is negative: the first test then fails and d / len
  // would divide by zero.
  return (len <= maxDelta || len == 0.0f) ? target : current + d / len * maxDelta;
}
// Vectors too short to have a reliable direction become zero instead of being divided by a tiny
// length. LookRotation relies on this to detect a missing forward.
inline Vector3 Normalized(Vector3 v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3(0);
}
// Each axis is smoothed on its own, so maxSpeed limits the axes separately and a diagonal move can
// be faster overall.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = Mathf::Infinity);
}  // namespace Vec3

namespace Quat {
// GLM's constructor takes w first, so the 1 is the scalar part.
inline const Quaternion identity{1, 0, 0, 0};
// Rotation by Euler angles in degrees, applied z, then x, then y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
// Euler angles in degrees, each in [0, 360).
Vector3 ToEuler(const Quaternion& q);
// The axis need not have unit length; it is normalized before use.
Quaternion AngleAxis(float degrees, Vector3 axis);
// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec3::up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Never passes `to`: with 90 degrees between them and maxDegrees 30, it goes a third of the way.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// In degrees, from 0 to 180. Gaps below roughly 0.16 degrees read as exactly 0, and RotateTowards
// then returns its goal.
float Angle(const Quaternion& a, const Quaternion& b);
}  // namespace Quat

}  // namespace bf
