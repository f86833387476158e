/*
 * Turns each frame's mouse or touch input into pointer events on interface objects. Process lays
 * out the interface, builds one Sample per pointer and passes it to Handle, which hit-tests the
 * position and then runs Hover, Press, Drag and Release in that order on the pointer's stored
 * state. That state lives in one static map keyed by pointer id and carries the pressed, dragged
 * and hovered objects from frame to frame. Cast and RaycastTopLaidOut use the rectangles of the
 * latest layout, so UiSystem::Layout has to run before them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

struct Pointer {
  PointerEventData data;
  bool started = false;  // has a position
  bool seen = false;     // reported this frame
  bool over = false;
  bool finished = false;  // a touch that ended: forgotten at the next pass
  // Kept apart from data.pointerPress, which Release clears, so the next press can be compared
  // with it for the click count.
  Ref<Object> lastPress;
};

struct State {
  std::map<int, Pointer> pointers;
  int primary = -1;
};

State& S() {
  static State s;
  return s;
}

Object* ParentOf(Object* o) {
  Transform* p = o ? o->transform.parent() : nullptr;
  return p ? p->gameObject() : nullptr;
}

// The flag and clip tests come first, before the conversion to local coordinates. clip holds the
// minimum corner in x and y and the maximum in z and w, with points on the edge counted as inside.
bool Hits(const UiSystem::Entry& e, Vec2 screen) {
  Graphic* g = e.graphic;
  if (!g->raycastTarget || !e.blocksRaycasts || !g->isActiveAndEnabled()) return false;
  if (screen.x < e.clip.x || screen.y < e.clip.y || screen.x > e.clip.z || screen.y > e.clip.w)
    return false;
  Vec2 local;
  if (!e.rect->LaidOutScreenToLocal(screen, local) || !e.rect->laidOutRect().Contains(local))
    return false;
  return g->RaycastHit(screen);
}

std::vector<RaycastResult> Cast(Vec2 screen) {
  std::vector<RaycastResult> out;
  const auto& order = UiSystem::DrawOrder();
  // Runs backwards because what is drawn last lies on top. The test happens before the decrement,
  // so an empty order is skipped and index 0 is still visited.
  for (size_t i = order.size(); i-- > 0;)
    if (Hits(order[i], screen)) out.push_back({order[i].graphic, order[i].graphic->gameObject()});
  return out;
}

// Sends exit and enter only to the objects that differ between the old and new parent chains.
// Moving from C in B in A to D in A finds A in common: C and B get exit, D gets enter, and A hears
// nothing. A null target sends exit to the whole old chain.
void Hover(PointerEventData& d, Object* target) {
  Object* old = d.pointerEnter.get();
  if (old == target) return;
  std::vector<Object*> newChain;
  for (Object* o = target; o; o = ParentOf(o)) newChain.push_back(o);
  Object* common = nullptr;
  for (Object* o = old; o && !common; o = ParentOf(o))
    if (std::find(newChain.begin(), newChain.end(), o) != newChain.end()) common = o;
  for (Object* o = old; o && o != common; o = ParentOf(o))
    EventSystem::Execute<IPointerExitHandler>(o, d, &IPointerExitHandler::OnPointerExit);
  d.pointerEnter = target;
  for (Object* o : newChain) {
    if (o == common) break;
    EventSystem::Execute<IPointerEnterHandler>(o, d, &IPointerEnterHandler::OnPointerEnter);
  }
}

// Starts a press on the hit object, which may be null. The press belongs to the first object
// upwards that handles pointer-down, or else to the first that handles clicks, so a click-only
// object can still be pressed.
void Press(Pointer& p, Object* hit) {
  PointerEventData& d = p.data;
  d.pressPosition = d.position;
  d.delta = {0, 0};
  d.eligibleForClick = true;
  d.dragging = false;
  d.useDragThreshold = true;
  d.used = false;
  d.rawPointerPress = hit;
  Object* press = EventSystem::ExecuteHierarchy<IPointerDownHandler>(
      hit, d, &IPointerDownHandler::OnPointerDown);
  if (!press) press = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
  double now = Time::unscaledTime;
  // The gap is measured from the previous press on the same object: presses at 1.0, 1.2 and 1.6
  // seconds count 1, 2 and 1.
  if (press && press == p.lastPress.get() && now - d.clickTime < 0.3)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = press;
  p.lastPress = press;
  d.pointerDrag = EventSystem::GetEventHandler<IDragHandler>(hit);
  // Sent after useDragThreshold was set back to true, so a handler that clears it affects this
  // press only.
  if (d.pointerDrag)
    EventSystem::Execute<IInitializePotentialDragHandler>(
        d.pointerDrag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void Drag(PointerEventData& d) {
  Object* drag = d.pointerDrag.get();
  if (!drag || (d.delta.x == 0 && d.delta.y == 0)) return;
  if (!d.dragging) {
    // Measured from where the press landed, not per frame, so slow movement adds up. With a
    // threshold of 10, 9 pixels wait and 10 start the drag.
    float moved = glm::length(d.position - d.pressPosition);
    if (d.useDragThreshold && moved < EventSystem::pixelDragThreshold) return;
    EventSystem::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
    d.dragging = true;
  }
  // A drag taken by another object cancels the press.
  if (d.pointerPress && d.pointerPress.get() != drag) {
    // This is how dragging a scrolling list by one of its buttons scrolls without clicking the
    // button. An object that takes both press and drag keeps its press and can still be clicked.
    EventSystem::Execute<IPointerUpHandler>(d.pointerPress, d, &IPointerUpHandler::OnPointerUp);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  EventSystem::Execute<IDragHandler>(drag, d, &IDragHandler::OnDrag);
}

// Order is pointer-up, click, end-drag. The click needs the nearest click handler above the
// release point to be the pressed object itself.
void Release(PointerEventData& d, Object* hit, bool allowClick) {
  Object* press = d.pointerPress.get();
  if (press) EventSystem::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
  Object* clickHandler = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
  if (allowClick && press && press == clickHandler && d.eligibleForClick)
    EventSystem::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
  if (d.pointerDrag && d.dragging)
    EventSystem::Execute<IEndDragHandler>(d.pointerDrag, d, &IEndDragHandler::OnEndDrag);
  // Cleared after the events, so handlers above can still read who was pressed and whether a drag
  // was running.
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.dragging = false;
  d.eligibleForClick = false;
}

struct Sample {
  int id;
  Vec2 pos;
  bool down, held, up, cancel;
};

void Handle(const Sample& s) {
  Pointer& p = S().pointers[s.id];
  p.seen = true;
  PointerEventData& d = p.data;
  d.pointerId = s.id;
  // A pointer's first sample has no earlier position, so its delta is zero instead of a jump from
  // the origin.
  d.delta = p.started ? s.pos - d.position : Vec2(0, 0);
  d.position = s.pos;
  p.started = true;
  auto hits = Cast(s.pos);
  Object* hit = hits.empty() ? nullptr : hits.front().object;
  d.pointerCurrentRaycast = hit;
  p.over = hit != nullptr;
  // A touch only hovers while it is down; the mouse always does.
  if (s.id < 0 || s.down || s.held) Hover(d, hit);
  if (s.down) Press(p, hit);
  // Not on the press frame, where held can be set as well. A press and release within one frame
  // runs Press and then Release, and can still click.
  if (s.held && !s.down) Drag(d);
  if (s.up || s.cancel) {
    Release(d, hit, !s.cancel);
    if (s.id >= 0) Hover(d, nullptr);
  }
}

}  // namespace

bool EventSystem::IsPointerOverGameObject() { return IsPointerOverGameObject(S().primary); }

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  auto it = S().pointers.find(pointerId);
  return it != S().pointers.end() && it->second.over;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
  UiSystem::Layout();
  return Cast(screen);
}

Object* EventSystem::RaycastTop(Vec2 screen) {
  UiSystem::Layout();
  return RaycastTopLaidOut(screen);
}

Object* EventSystem::RaycastTopLaidOut(Vec2 screen) {
  const auto& order = UiSystem::DrawOrder();
  for (size_t i = order.size(); i-- > 0;)
    if (Hits(order[i], screen)) return order[i].graphic->gameObject();
  return nullptr;
}

// The result has one entry per point, in the same order, with null where nothing was hit.
std::vector<Object*> EventSystem::RaycastTops(const std::vector<Vec2>& screens) {
  UiSystem::Layout();
  std::vector<Object*> out;
  out.reserve(screens.size());
  for (Vec2 p : screens) {
    auto hits = Cast(p);
    out.push_back(hits.empty() ? nullptr : hits.front().object);
  }
  return out;
}

// Points into the stored state: it is good until the pointer is dropped, which for an ended touch
// is the start of the next Process.
const PointerEventData* EventSystem::Pointer(int pointerId) {
  auto it = S().pointers.find(pointerId);
  return it == S().pointers.end() ? nullptr : &it->second.data;
}

void EventSystem::Process() {
  UiSystem::Layout();
  State& st = S();
  // Ended touches stay for the rest of their last frame so queries still find them. Erasing them
  // before sampling lets a reused finger id start with fresh state.
  std::erase_if(st.pointers, [](const auto& kv) { return kv.second.finished; });
  for (auto& [id, p] : st.pointers) p.seen = false;
  std::vector<Sample> samples;
  int touches = Input::touchCount();
  if (touches > 0) {
    for (int i = 0; i < touches; ++i) {
      Touch t = Input::GetTouch(i);
      bool up = t.phase == TouchPhase::Ended;
      bool cancel = t.phase == TouchPhase::Canceled;
      samples.push_back(
          {t.fingerId, t.position, t.phase == TouchPhase::Began, !up && !cancel, up, cancel});
    }
    st.primary = Input::GetTouch(0).fingerId;
  } else {
    samples.push_back({-1, Input::mousePosition(), Input::GetMouseButtonDown(0),
                       Input::GetMouseButton(0), Input::GetMouseButtonUp(0), false});
    st.primary = -1;
  }
  for (const Sample& s : samples) {
    Handle(s);
    if (s.id >= 0 && (s.up || s.cancel)) st.pointers[s.id].finished = true;
  }
  // Pointers that went away without a release (a lost touch, the mouse while fingers are down)
  // end without a click.
  for (auto& [id, p] : st.pointers) {
    if (p.seen) continue;
    // Handlers get their pointer-up and end-drag even so, and are not left in a pressed state.
    if (p.data.pointerPress || p.data.pointerDrag) Release(p.data, nullptr, false);
    if (id >= 0) {
      Hover(p.data, nullptr);
      p.finished = true;
    }
    p.over = false;
  }
  // The wheel goes to what lies under the mouse.
  if (Vec2 wheel = Input::mouseScrollDelta(); wheel != Vec2(0, 0)) {
    // A separate event, so the wheel leaves the mouse pointer's press and hover state alone.
    // RaycastTop lays out again, as the handlers above may have changed the interface.
    PointerEventData e;
    e.position = Input::mousePosition();
    e.scrollDelta = wheel;
    ExecuteHierarchy<IScrollHandler>(RaycastTop(e.position), e, &IScrollHandler::OnScroll);
  }
  Selectable::UpdateAll(Time::unscaledDeltaTime);
}

void EventSystem::Reset() {
  S().pointers.clear();
  S().primary = -1;
}

}  // namespace engine::ui
