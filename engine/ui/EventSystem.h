#pragma once
// Pointer events for the interface. Each frame, right after input is latched, the event system
// hit-tests the raycast-target graphics of every canvas top-most first (draw order; inactive,
// disabled, clipped-away and non-raycast graphics are skipped) and delivers press, release,
// click, enter/exit, drag and the mouse wheel to components implementing the handler interfaces
// below. An event goes to the first object, from the hit object up through its parents, that has an
// active and enabled handler for it. The mouse is pointer -1; touches are pointers with their
// finger ids.
//
// Click: delivered on release when the release lands on the object that took the press and no
// drag started by another object stole it. (Press-and-release buttons that fire wherever the
// pointer is released build on IPointerDownHandler and IPointerUpHandler instead.)
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {

class Graphic;

struct PointerEventData {
  int pointerId = -1;
  Vec2 position{0, 0};          // screen pixels
  Vec2 delta{0, 0};             // since the last frame
  Vec2 pressPosition{0, 0};     // where the press landed
  Vec2 scrollDelta{0, 0};       // wheel notches of this frame (scroll events)
  Ref<Object> pointerEnter;     // object under the pointer
  Ref<Object> pointerPress;     // object that took the press
  Ref<Object> rawPointerPress;  // hit object at the press
  Ref<Object> pointerDrag;      // object receiving drag events
  Ref<Object> pointerCurrentRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;  // cleared by IInitializePotentialDragHandler for instant drags
  bool used = false;
  double clickTime = 0;  // unscaled
  int clickCount = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
// The mouse wheel over an object (or its children).
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

struct RaycastResult {
  Graphic* graphic = nullptr;
  Object* object = nullptr;
};

class EventSystem {
 public:
  // Whether the primary pointer (the mouse, or the first touch) is over a raycast target, as
  // found by this frame's pass.
  static bool IsPointerOverGameObject();
  // For one pointer: -1 the mouse, else a touch's finger id (false for an unknown pointer).
  static bool IsPointerOverGameObject(int pointerId);
  // Raycast targets under a screen point, top-most first (lays out now).
  static std::vector<RaycastResult> RaycastAll(Vec2 screen);
  // The top-most one's object, or null.
  static Object* RaycastTop(Vec2 screen);
  // RaycastTop against the rectangles the last layout (UiSystem::Layout) left: for many
  // queries in a row with nothing changed between them, after one layout.
  static Object* RaycastTopLaidOut(Vec2 screen);
  // RaycastTop for each point, laying out once.
  static std::vector<Object*> RaycastTops(const std::vector<Vec2>& screens);
  // Pixels a pointer must move before a drag begins.
  static inline float pixelDragThreshold = 10;
  // The frame's pass: run by the Input phase after the latch.
  static void Process();
  // Drops every pointer (engine reset).
  static void Reset();
  // A pointer's state, null if not tracked.
  static const PointerEventData* Pointer(int pointerId);

  // Sends to the first object from target up that handles H; returns that object or null.
  template <class H>
  static Object* ExecuteHierarchy(Object* target, PointerEventData& e,
                                  void (H::*fn)(PointerEventData&));
  // The object from target up that would receive H, or null.
  template <class H>
  static Object* GetEventHandler(Object* target);
  // Sends to the handlers on target itself; false if it has none.
  template <class H>
  static bool Execute(Object* target, PointerEventData& e, void (H::*fn)(PointerEventData&));
};

}  // namespace engine::ui

#include "engine/core/Object.h"

namespace engine::ui {

template <class H>
bool EventSystem::Execute(Object* target, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
  if (!target || !target->IsAlive() || !target->activeInHierarchy()) return false;
  std::vector<H*> handlers;
  for (auto& c : target->components())
    if (auto* h = ComponentCast<H>(c.get()); h && c->isActiveAndEnabled()) handlers.push_back(h);
  Life life = target->life();
  for (H* h : handlers) {
    if (!life->alive) break;
    (h->*fn)(e);
  }
  return !handlers.empty();
}

template <class H>
Object* EventSystem::GetEventHandler(Object* target) {
  for (Object* o = target; o;
       o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (IsA<H>(c.get()) && c->isActiveAndEnabled()) return o;
  }
  return nullptr;
}

template <class H>
Object* EventSystem::ExecuteHierarchy(Object* target, PointerEventData& e,
                                      void (H::*fn)(PointerEventData&)) {
  Object* o = GetEventHandler<H>(target);
  if (o) Execute<H>(o, e, fn);
  return o;
}

}  // namespace engine::ui
