#pragma once
// A view into the scene. Position and orientation come from the object's transform (+Z forward,
// +Y up); screen points are pixels with the origin bottom-left. Matrices are made for OpenGL's
// clip space (view space looks down -Z, depth -1..1), so the renderer uses them as they are.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

class Camera : public Component {
 public:
  enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

  // Vertical field of view in degrees (perspective).
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  // Half the vertical size of the view volume when orthographic.
  float orthographicSize = 5;
  // Normalised viewport on the screen: x, y, width, height (origin bottom-left).
  Vec4 rect{0, 0, 1, 1};
  // Cameras draw in increasing depth order.
  float depth = 0;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // Layers this camera draws (bit per layer).
  int cullingMask = -1;

  Camera();
  ~Camera() override;

  // The enabled camera whose object is tagged "MainCamera", else the first enabled camera.
  static Camera* main();
  // Enabled cameras on active objects, in increasing depth (creation order on ties).
  static std::vector<Camera*> allCameras();

  // Screen size in pixels (the input system's, 1920x1080 when unknown).
  static Vec2 screenSize();
  // The viewport in pixels: x, y, width, height.
  Vec4 pixelRect() const;
  float pixelWidth() const { return pixelRect().z; }
  float pixelHeight() const { return pixelRect().w; }
  // Width over height of the viewport, unless set with SetAspect.
  float aspect() const;
  void SetAspect(float a) { aspectOverride_ = a; }
  void ResetAspect() { aspectOverride_ = 0; }

  // World to view space (view looks down -Z, as OpenGL).
  Mat4 worldToCameraMatrix() const;
  Mat4 cameraToWorldMatrix() const;
  // OpenGL clip space, for this camera's aspect.
  Mat4 projectionMatrix() const;
  Mat4 ProjectionMatrix(float aspectRatio) const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // A ray from the near plane through a screen pixel.
  Ray ScreenPointToRay(Vec2 screenPixels) const;
  // A ray through a viewport point (0..1 across this camera's rect).
  Ray ViewportPointToRay(Vec2 viewport) const;
  // Pixels (origin bottom-left) and, in z, the distance in front of the camera along its view.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // Viewport coordinates (0..1) and the distance along the view in z.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // Inverse of WorldToScreenPoint: z is the distance along the view.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec2 ViewportToScreenPoint(Vec2 viewport) const;
  Vec2 ScreenToViewportPoint(Vec2 screen) const;

  void Fields(FieldVisitor& v) override;

 private:
  // Direction (unnormalised, camera space +Z forward) through a viewport point at unit depth.
  Vec3 ViewDirection(Vec2 viewport) const;
  float aspectOverride_ = 0;
};

}  // namespace engine
