#pragma once
// Vector maths and the space conventions: Y up, +Z forward, +X right.
// Euler angles in degrees applied Z, then X, then Y (R = Ry * Rx * Rz).
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  bool operator==(const Color&) const = default;
};
Color Lerp(const Color& a, const Color& b, float t);

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline Vec3 Forward() { return {0, 0, 1}; }
inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Right() { return {1, 0, 0}; }

// Rotation from Euler degrees (x pitch, y yaw, z roll).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler degrees of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
// Rotation whose +Z looks along forward, keeping up as near +Y as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Angle between two rotations in degrees, 0..180.
float Angle(const Quat& a, const Quat& b);
// Angle between two vectors in degrees, 0..180.
float Angle(const Vec3& a, const Vec3& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
float Lerp(float a, float b, float t);
float LerpAngle(float a, float b, float t);
// Shortest signed difference b - a in degrees, -180..180.
float DeltaAngle(float a, float b);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
// Wraps to [0, 360).
float Repeat360(float degrees);
float Distance(const Vec3& a, const Vec3& b);
// Convex hull of points in the plane (monotone chain), counter-clockwise, without collinear
// points; fewer than three points come back sorted.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);
}  // namespace math

}  // namespace engine
