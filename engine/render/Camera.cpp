/*
 * Keeps a list of living cameras and converts points between world, viewport and screen space. The
 * constructor and destructor maintain the list, from which main() and allCameras() pick the active
 * ones. Screen conversions pass through the viewport, which runs from 0 to 1 across the camera's
 * pixel rectangle; that rectangle follows the current input screen size. World conversions use the
 * transform's position and rotation but not its scale, and depth is measured along the camera's +Z
 * axis.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Built on first use, so a camera constructed during static initialisation still finds it.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Registry()) {
    if (!c->isActiveAndEnabled() || c->gameObject()->IsDestroying()) continue;
    // A tagged camera wins at once; failing that, the earliest created active one is used, or null
    // when there is none.
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Registry())
    if (c->isActiveAndEnabled() && !c->gameObject()->IsDestroying()) out.push_back(c);
  // A stable sort keeps cameras of equal depth in creation order.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Vec2 Camera::screenSize() {
  Vec2 s = Input::screenSize();
  // The negated tests also catch NaN. A zero height would otherwise reach the division in
  // aspect().
  if (!(s.x > 0) || !(s.y > 0)) return {1920, 1080};
  return s;
}

Vec4 Camera::pixelRect() const {
  Vec2 s = screenSize();
  float x0 = math::Clamp01(rect.x), y0 = math::Clamp01(rect.y);
  // The edges are clamped, not the size: x 0.75 with width 0.5 ends at 1, leaving a quarter of the
  // screen, 480 of 1920 pixels.
  float x1 = math::Clamp01(rect.x + rect.z), y1 = math::Clamp01(rect.y + rect.w);
  return {x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  Vec4 p = pixelRect();
  // A rectangle without area has no ratio, so the whole screen's is taken.
  if (p.z > 0 && p.w > 0) return p.z / p.w;
  Vec2 s = screenSize();
  return s.x / s.y;
}

Mat4 Camera::cameraToWorldMatrix() const {
  // Camera space looks down -Z, as OpenGL's view space does.
  const Transform& t = transform();
  return glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()) *
         glm::scale(Mat4(1), Vec3(1, 1, -1));
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // These are the steps of cameraToWorldMatrix inverted and in reverse order. The conjugate equals
  // the inverse only for a unit rotation.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::mat4_cast(glm::conjugate(t.rotation())) *
         glm::translate(Mat4(1), -t.position());
}

Mat4 Camera::projectionMatrix() const { return ProjectionMatrix(aspect()); }

Mat4 Camera::ProjectionMatrix(float a) const {
  // Near is raised above zero and far past near, since the depth mapping divides by their
  // difference.
  float n = std::max(nearClipPlane, 1e-5f);
  float f = std::max(farClipPlane, n + 1e-3f);
  if (!(a > 0)) a = 1;
  if (orthographic) {
    float s = orthographicSize;
    return glm::ortho(-s * a, s * a, -s, s, n, f);
  }
  float fov = math::Clamp(fieldOfView, 1e-3f, 179.0f);
  return glm::perspective(fov * math::kDeg2Rad, a, n, f);
}

Vec3 Camera::ViewDirection(Vec2 v) const {
  // The clamp matches ProjectionMatrix, so rays agree with the drawn picture.
  float tanHalf = std::tan(math::Clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * math::kDeg2Rad);
  // Left unnormalised with z at 1, so that scaling by a depth lands on the plane at that depth.
  // With a 90 degree field of view and aspect 2, viewport (1, 0.5) gives (2, 0, 1).
  return {(v.x * 2 - 1) * tanHalf * aspect(), (v.y * 2 - 1) * tanHalf, 1};
}

Ray Camera::ViewportPointToRay(Vec2 v) const {
  const Transform& t = transform();
  Quat r = t.rotation();
  if (orthographic) {
    float s = orthographicSize;
    // Orthographic rays are parallel: the viewport point moves the origin, not the direction.
    Vec3 local((v.x * 2 - 1) * s * aspect(), (v.y * 2 - 1) * s, nearClipPlane);
    return Ray(t.position() + r * local, r * Vec3(0, 0, 1));
  }
  Vec3 d = ViewDirection(v);
  return Ray(t.position() + r * (d * nearClipPlane), r * d);
}

Ray Camera::ScreenPointToRay(Vec2 screenPixels) const {
  return ViewportPointToRay(ScreenToViewportPoint(screenPixels));
}

Vec2 Camera::ScreenToViewportPoint(Vec2 s) const {
  Vec4 p = pixelRect();
  return {p.z > 0 ? (s.x - p.x) / p.z : 0.5f, p.w > 0 ? (s.y - p.y) / p.w : 0.5f};
}

Vec2 Camera::ViewportToScreenPoint(Vec2 v) const {
  Vec4 p = pixelRect();
  return {p.x + v.x * p.z, p.y + v.y * p.w};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Transform& t = transform();
  Vec3 local = glm::conjugate(t.rotation()) * (world - t.position());
  float a = aspect();
  if (orthographic) {
    float s = orthographicSize;
    return {(local.x / (s * a) + 1) * 0.5f, (local.y / s + 1) * 0.5f, local.z};
  }
  float tanHalf = std::tan(math::Clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * math::kDeg2Rad);
  // A point level with the camera would divide by zero. The returned z is still the real depth,
  // negative for a point behind the camera.
  float z = std::fabs(local.z) > 1e-12f ? local.z : 1e-12f;
  return {(local.x / (z * tanHalf * a) + 1) * 0.5f, (local.y / (z * tanHalf) + 1) * 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 s = ViewportToScreenPoint(Vec2(v));
  return {s.x, s.y, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  const Transform& t = transform();
  if (orthographic) {
    float s = orthographicSize;
    Vec3 local((v.x * 2 - 1) * s * aspect(), (v.y * 2 - 1) * s, v.z);
    return t.position() + t.rotation() * local;
  }
  // At depth 0 every perspective viewport point falls on the camera's own position.
  return t.position() + t.rotation() * (ViewDirection(Vec2(v)) * v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  Vec2 v = ScreenToViewportPoint(Vec2(screen));
  return ViewportToWorldPoint(Vec3(v, screen.z));
}

void Camera::Fields(FieldVisitor& v) {
  v("fieldOfView", fieldOfView);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
  v("orthographic", orthographic);
  v("orthographicSize", orthographicSize);
  v("rect", rect);
  v("depth", depth);
  v("clearFlags", clearFlags);
  v("backgroundColor", backgroundColor);
  v("cullingMask", cullingMask);
  if (v.Reading()) {
    // Loaded data may hold a number outside the accepted 1 to 4, which falls back to Skybox.
    int f = static_cast<int>(clearFlags);
    if (f < 1 || f > 4) clearFlags = ClearFlags::Skybox;
  }
}

}  // namespace engine
