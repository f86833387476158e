/*
 * Checks the points, widths and colours of a line, and how its points turn into world positions.
 * Indices outside the line are tolerated, and widths and colours are blended between the start and
 * end values.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class LineRendererTest : public testing_support::EngineTest {};

TEST_F(LineRendererTest, PositionsWidthsAndColours) {
  auto* line = Object::Create("line")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {1, 0, 0});
  line->SetPosition(1, {1, 0, 5});
  line->SetPosition(7, {9, 9, 9});  // ignored
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vec3(1, 0, 5));
  // Reading outside the range gives a zero vector.
  EXPECT_EQ(line->GetPosition(-1), Vec3(0));
  line->SetPositionCount(3);
  // A point added by growing the line copies the last one, so the new end adds no stray segment to
  // the origin.
  EXPECT_EQ(line->GetPosition(2), Vec3(1, 0, 5));
  line->startWidth = 0.2f;
  line->endWidth = 0.6f;
  line->widthMultiplier = 2;
  // Halfway from 0.2 to 0.6 is 0.4, doubled by the multiplier.
  EXPECT_NEAR(line->WidthAt(0.5f), 0.8f, 1e-6f);
  line->startColor = Color::Red();
  line->endColor = Color::Green();
  EXPECT_NEAR(line->ColorAt(0.25f).r, 0.75f, 1e-6f);
  // Past the end the colour stays at the end value, where green is 1.
  EXPECT_NEAR(line->ColorAt(2).g, 1, 1e-6f);
  bool listed = false;
  for (LineRenderer* l : LineRenderer::All()) listed |= l == line;
  EXPECT_TRUE(listed);
}

TEST_F(LineRendererTest, LocalSpacePointsFollowTheObject) {
  Object* o = Object::Create("line");
  o->transform.SetPosition({0, 2, 0});
  o->transform.SetEulerAngles({0, 90, 0});
  auto* line = o->AddComponent<LineRenderer>();
  line->positions = {{0, 0, 0}, {0, 0, 1}};
  // World space is the default, so the object's position and turn are ignored.
  EXPECT_EQ(line->WorldPositions()[1], Vec3(0, 0, 1));
  line->useWorldSpace = false;
  auto w = line->WorldPositions();
  // The turn takes (0, 0, 1) to (1, 0, 0), and the object's position lifts it to (1, 2, 0).
  EXPECT_NEAR(w[1].x, 1, 1e-5f);
  EXPECT_NEAR(w[1].y, 2, 1e-5f);
  EXPECT_NEAR(w[1].z, 0, 1e-5f);
}

}  // namespace
