/*
 * Stores polylines and answers questions about their points, width and colour. Each instance
 * enters a shared list when constructed and leaves it when destroyed, so that list is how drawing
 * code finds the lines.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

std::vector<LineRenderer*>& Registry() {
  static std::vector<LineRenderer*> lines;
  return lines;
}

}  // namespace

LineRenderer::LineRenderer() { Registry().push_back(this); }

LineRenderer::~LineRenderer() {
  auto& r = Registry();
  // Closing the gap, rather than swapping in the last entry, keeps the creation order that All
  // promises.
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<LineRenderer*>& LineRenderer::All() { return Registry(); }

void LineRenderer::SetPositionCount(int count) {
  count = std::max(0, count);
  // Copied before the resize: going from 2 points to 4 repeats the second point twice. Negative
  // counts have become 0 by now.
  Vec3 fill = positions.empty() ? Vec3(0) : positions.back();
  positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) return;
  positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return positions[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace || !gameObject()) return positions;
  Mat4 m = transform().localToWorldMatrix();
  std::vector<Vec3> out;
  out.reserve(positions.size());
  // The 1 as fourth component makes the matrix's translation apply to the point.
  for (const Vec3& p : positions) out.push_back(Vec3(m * Vec4(p, 1)));
  return out;
}

float LineRenderer::WidthAt(float t) const {
  // Widths 1 to 3 with multiplier 2 give 4 at t = 0.5; t outside 0 to 1 takes the nearer end.
  return math::Lerp(startWidth, endWidth, math::Clamp01(t)) * widthMultiplier;
}

Color LineRenderer::ColorAt(float t) const { return Lerp(startColor, endColor, math::Clamp01(t)); }

void LineRenderer::Fields(FieldVisitor& v) {
  v("positions", positions);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  v("widthMultiplier", widthMultiplier);
  v("startColor", startColor);
  v("endColor", endColor);
  v("useWorldSpace", useWorldSpace);
  v("loop", loop);
}

}  // namespace engine
