/*
 * Does the smoothing and rotation math that the header only declares. Nothing is kept between
 * calls: the damped spring's memory is the velocity its caller passes back in. Euler composes its
 * rotation from AngleAxis, the blends normalize what they return, and Angle measures the gap that
 * RotateTowards turns into a blend fraction.
 */
#include "platform/engine/Math.h"

namespace bf {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715, about 0.368.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float original = target;
  const float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // The spring aims no further than maxChange away: from 0 toward 100 with maxSpeed 10 and
  // smoothTime 0.5, it aims at 5.
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // The two tests agree when the step has passed the real target; the value then lands on it and
  // velocity drops to zero.
  if ((original - current > 0.0f) == (output > original)) {
    output = original;
    velocity = deltaTime > 0 ? (output - original) / deltaTime : 0.0f;
  }
  return output;
}

Vector3 Vec3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                         float maxSpeed) {
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
          Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

Quaternion Quat::AngleAxis(float degrees, Vector3 axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, Vec3::Normalized(axis));
}

Quaternion Quat::Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative can round to exactly 360, which must read as 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vector3 Quat::ToEuler(const Quaternion& qIn) {
  // Inverse of R = Ry * Rx * Rz. Matrix element m[col][row] in GLM.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  const float sinX = -m[2][1];  // row 1, col 2
  float x, y, z;
  if (std::abs(sinX) < 0.99999f) {
    x = std::asin(sinX);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    x = sinX > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
    // At 90 degrees of pitch only yaw minus roll can be recovered: (90, 30, 10) comes back as (90,
    // 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quat::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = Vec3::Normalized(forward);
  if (glm::length(f) < 1e-6f) return identity;
  Vector3 r = glm::cross(up, f);
  // With up parallel to forward the cross product vanishes, so a world axis that is not parallel
  // takes its place.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? Vec3::up : Vec3::forward, f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping the sign blends along the shorter arc.
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(a * (1 - t) + bb * t);
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace bf
