#pragma once
// A clean engine with a 1920x1080 screen and helpers that build interface objects in code.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace ui_test {

using namespace engine;
using namespace engine::ui;

class UiTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetScreen({1920, 1080});
  }

  void SetScreen(Vec2 size) { InputInjector::SetScreenSize(size); }

  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    Object* o = Object::Create(name);
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }

  // A rectangle under parent with point anchors at anchor, pivot in the middle.
  RectTransform* MakeRect(const std::string& name, Object* parent, Vec2 anchor, Vec2 pos,
                          Vec2 size) {
    Object* o = Object::Create(name, &parent->transform);
    RectTransform* rt = RectTransform::Of(o);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }

  UiImage* MakeImage(const std::string& name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                     Color c = Color::White()) {
    RectTransform* rt = MakeRect(name, parent, anchor, pos, size);
    auto* img = rt->gameObject()->AddComponent<UiImage>();
    img->color = c;
    return img;
  }

  // One frame with the pointer pressed / moved / released at p (screen pixels).
  void Press(Vec2 p) {
    InputInjector::PointerDown(p);
    RunFrames(1);
  }
  void Move(Vec2 p) {
    InputInjector::PointerMove(p);
    RunFrames(1);
  }
  void Release(Vec2 p) {
    InputInjector::PointerUp(p);
    RunFrames(1);
  }

  const DrawList2D& Draw() {
    UiSystem::Build();
    return UiSystem::DrawList();
  }
};

// Area of a quad (two triangles 0-1-2 and 0-2-3), pixels.
inline float QuadArea(const Quad2D& q) {
  auto tri = [](Vec2 a, Vec2 b, Vec2 c) {
    return 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  };
  return tri(q.corners[0], q.corners[1], q.corners[2]) +
         tri(q.corners[0], q.corners[2], q.corners[3]);
}

}  // namespace ui_test
