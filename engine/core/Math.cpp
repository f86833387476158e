/*
 * Implements the rotation, angle, interpolation and hull helpers on top of glm. Public angles are
 * in degrees and are converted at the trigonometric calls, with Repeat360 as the shared wrap.
 * Inputs to acos and asin are clamped first, since rounding just past 1 would give NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Does not clamp t, unlike math::Lerp: t = 2 extrapolates past b.
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

namespace math {

Quat Euler(const Vec3& d) {
  Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

// fmod keeps the sign, so -90 stays -90 and becomes 270. A tiny negative such as -1e-6 rounds to
// exactly 360 when 360 is added, which the last test turns into 0.
float Repeat360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 EulerAngles(const Quat& q) {
  // R = Ry Rx Rz: forward = (sy cx, -sx, cy cx), right.y = sz cx, up.y = cz cx.
  Vec3 f = q * Vec3(0, 0, 1);
  Vec3 r = q * Vec3(1, 0, 0);
  Vec3 u = q * Vec3(0, 1, 0);
  float sx = std::clamp(-f.y, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // The limit is a pitch of about 89.2 degrees; beyond it cos(x) is too small for atan2 to
  // separate yaw from roll.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(f.x, f.z);
    z = std::atan2(r.y, u.y);
  } else {
    // Looking straight up or down: fold roll into yaw.
    z = 0;
    // With roll zero, right is (cos y, 0, -sin y), which yields the yaw directly.
    y = std::atan2(-r.z, r.x);
  }
  return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // Forward parallel to up gives no right vector. Looking straight up, (0,0,-1) x (0,1,0) gives
  // +X; the sign makes straight down give +X too.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1) * glm::sign(f.y), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the abs.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

float Angle(const Vec3& a, const Vec3& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return 0;
  float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // 90 degrees apart with a step of 30 gives t = 1/3; a step beyond the angle stops at the target.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 MoveTowards(const Vec3& c, const Vec3& t, float maxDelta) {
  Vec3 d = t - c;
  float dist = glm::length(d);
  if (dist <= maxDelta || dist < 1e-9f) return t;
  return c + d / dist * maxDelta;
}

float MoveTowards(float c, float t, float maxDelta) {
  if (std::abs(t - c) <= maxDelta) return t;
  return c + (t > c ? maxDelta : -maxDelta);
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// From 350 to 10 the difference -340 wraps to 20; from 10 to 350, 340 becomes -20.
float DeltaAngle(float a, float b) {
  float d = Repeat360(b - a);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

std::vector<Vec2> ConvexHull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(),
            [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  // Lower chain, left to right. A cross product of zero or less means no left turn, so the middle
  // point is dropped, collinear ones included.
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Upper chain, right to left; t stops the popping from eating into the finished lower chain.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The upper chain ends on the starting point again, so the last entry is dropped.
  h.resize(k - 1);
  return h;
}

}  // namespace math
}  // namespace engine
