#pragma once
// A polyline drawn as a camera-facing strip. Width and colour run from the start to the end of
// the line. Data only; the renderer draws every enabled line on an active object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LineRenderer : public Component {
 public:
  // In world space, or in the object's space when useWorldSpace is false.
  std::vector<Vec3> positions;
  float startWidth = 1;
  float endWidth = 1;
  float widthMultiplier = 1;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;
  // Joins the last point back to the first.
  bool loop = false;

  LineRenderer();
  ~LineRenderer() override;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the last point (or the origin), or shrinks.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (GetPosition returns the origin).
  void SetPosition(int index, const Vec3& p);
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& points) { positions = points; }

  // The points in world space.
  std::vector<Vec3> WorldPositions() const;
  // Width and colour at t along the line (0 start, 1 end).
  float WidthAt(float t) const;
  Color ColorAt(float t) const;

  // Every live line renderer, in creation order (check isActiveAndEnabled before drawing).
  static const std::vector<LineRenderer*>& All();

  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
