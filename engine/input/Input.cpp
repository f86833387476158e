/*
 * Turns raw pointer, touch and key events into a state that holds still for a frame. The press,
 * move and release calls only queue events; Latch polls the backend, clears the last frame's
 * edges, then processes the queue in order. Each event is checked against the current state and is
 * applied, ignored or put off to the next frame, and later events on the same channel wait behind
 * one that was put off. A finger that drives the pointer uses two channels. The shared state has
 * no lock, so calls belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {

const Vec2 kDefaultScreen{1920, 1080};

struct Event {
  enum Type {
    PointerDown,
    PointerMove,
    PointerUp,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp
  };
  Type type;
  int finger = 0;
  Vec2 pos{0, 0};
  Key key = Key::Escape;
};

struct TouchRec {
  Touch t;
  bool changed = false;  // Began, Moved or Ended this frame
  bool primary = false;  // drives the pointer
};

// A channel is one pointer, finger or key: its events keep their order across frames.
struct Channel {
  enum Kind { Pointer, Finger, KeyCh } kind;
  int id = 0;
  bool operator==(const Channel&) const = default;
};

// Defer keeps the event for the next frame; Ignore drops it for good.
enum class Outcome { Apply, Defer, Ignore };

constexpr size_t kKeys = static_cast<size_t>(Key::Count);

struct State {
  std::vector<Event> queue;
  bool held = false, down = false, up = false;
  // frameStartPos is the base that mouseDelta subtracts from pos.
  Vec2 pos{0, 0}, frameStartPos{0, 0};
  // Notches gather in pendingScroll until BeginFrame moves them to scroll.
  Vec2 scroll{0, 0}, pendingScroll{0, 0};
  int primaryFinger = -1;
  bool primaryActive = false;
  std::vector<TouchRec> touches;
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
  Vec2 screen = kDefaultScreen;
  std::function<void()> poll;
};

State& S() {
  static State s;
  return s;
}

size_t KeyIndex(Key k) {
  // Values out of range, negative ones included, all become kKeys, which must be tested for before
  // indexing the key arrays.
  size_t i = static_cast<size_t>(k);
  return i < kKeys ? i : kKeys;
}

TouchRec* FindTouch(int finger) {
  for (auto& r : S().touches)
    if (r.t.fingerId == finger) return &r;
  return nullptr;
}

// Pointer transitions: a press and a release never share a frame.
Outcome CheckPointer(Event::Type type) {
  State& s = S();
  switch (type) {
    case Event::PointerDown:
      // Press, release and press queued together take three frames: the first press, then the
      // release, then this press once BeginFrame has cleared up.
      if (s.up) return Outcome::Defer;
      return s.held ? Outcome::Ignore : Outcome::Apply;
    case Event::PointerUp:
      if (s.down) return Outcome::Defer;
      return s.held ? Outcome::Apply : Outcome::Ignore;
    default:
      return Outcome::Apply;
  }
}

void ApplyPointer(Event::Type type, Vec2 pos) {
  State& s = S();
  switch (type) {
    case Event::PointerDown:
      s.held = s.down = true;
      s.pos = s.frameStartPos = pos;  // a landing press is not motion
      break;
    case Event::PointerUp:
      s.held = false;
      s.up = true;
      s.pos = pos;
      break;
    default:
      s.pos = pos;
      break;
  }
}

Outcome CheckTouch(const Event& e, TouchRec* r) {
  if (e.type == Event::TouchDown) {
    if (!r) return Outcome::Apply;
    // A lifted finger's record stays until the next frame, so the same id landing again has to
    // wait for it to go. A second landing without a lift is dropped.
    bool ended = r->t.phase == TouchPhase::Ended || r->t.phase == TouchPhase::Canceled;
    return ended ? Outcome::Defer : Outcome::Ignore;
  }
  if (!r) return Outcome::Ignore;
  // Began must be seen for a whole frame, so even a move waits, unlike a pointer move.
  if (r->t.phase == TouchPhase::Began) return Outcome::Defer;
  if (r->t.phase == TouchPhase::Ended || r->t.phase == TouchPhase::Canceled) return Outcome::Ignore;
  return Outcome::Apply;
}

// The pointer event a touch event stands for, if its finger drives the pointer.
bool PointerFor(const Event& e, TouchRec* r, Event::Type& out) {
  State& s = S();
  switch (e.type) {
    case Event::TouchDown:
      // Only a landing finger can take the pointer, and only while no other finger or press holds
      // it. Fingers already down do not inherit it later.
      if (s.primaryActive || s.held) return false;
      out = Event::PointerDown;
      return true;
    case Event::TouchMove:
      if (!r || !r->primary) return false;
      out = Event::PointerMove;
      return true;
    // A lift and a cancel both release the pointer.
    default:
      if (!r || !r->primary) return false;
      out = Event::PointerUp;
      return true;
  }
}

void ApplyTouch(const Event& e, TouchRec* r, bool drivesPointer) {
  State& s = S();
  // CheckTouch lets the other events through only when the finger has a record, so r is null just
  // for TouchDown.
  switch (e.type) {
    case Event::TouchDown: {
      TouchRec n;
      n.t.fingerId = e.finger;
      n.t.position = e.pos;
      n.t.phase = TouchPhase::Began;
      n.changed = true;
      n.primary = drivesPointer;
      s.touches.push_back(n);
      if (drivesPointer) {
        s.primaryActive = true;
        s.primaryFinger = e.finger;
      }
      break;
    }
    case Event::TouchMove:
      // Moves within one frame add up: from 10 to 14 to 20 gives 4 + 6 = 10.
      r->t.deltaPosition += e.pos - r->t.position;
      r->t.position = e.pos;
      r->t.phase = TouchPhase::Moved;
      r->changed = true;
      break;
    case Event::TouchUp:
      r->t.deltaPosition += e.pos - r->t.position;
      r->t.position = e.pos;
      r->t.phase = TouchPhase::Ended;
      r->changed = true;
      break;
    default:  // cancel keeps the last position
      r->t.phase = TouchPhase::Canceled;
      r->changed = true;
      break;
  }
  // Frees the pointer for the next finger that lands. The record itself stays until BeginFrame, so
  // components can see the ending.
  if (r && r->primary && (r->t.phase == TouchPhase::Ended || r->t.phase == TouchPhase::Canceled)) {
    s.primaryActive = false;
    s.primaryFinger = -1;
  }
}

Outcome CheckKey(const Event& e) {
  State& s = S();
  size_t k = KeyIndex(e.key);
  if (k >= kKeys) return Outcome::Ignore;
  if (e.type == Event::KeyDown) {
    // Same rule as for the pointer, kept per key: a press and a release of one key do not share a
    // frame.
    if (s.keyUp[k]) return Outcome::Defer;
    return s.keyHeld[k] ? Outcome::Ignore : Outcome::Apply;
  }
  if (s.keyDown[k]) return Outcome::Defer;
  return s.keyHeld[k] ? Outcome::Apply : Outcome::Ignore;
}

void ApplyKey(const Event& e) {
  State& s = S();
  // CheckKey has already dropped keys out of range, so the index is valid here.
  size_t k = KeyIndex(e.key);
  if (e.type == Event::KeyDown) {
    s.keyHeld[k] = s.keyDown[k] = true;
  } else {
    s.keyHeld[k] = false;
    s.keyUp[k] = true;
  }
}

void BeginFrame() {
  State& s = S();
  s.down = s.up = false;
  s.frameStartPos = s.pos;
  s.scroll = s.pendingScroll;
  s.pendingScroll = {0, 0};
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  // Has to run before Process, or a put-off landing of the same finger would still find the old
  // record and wait again.
  std::erase_if(s.touches, [](const TouchRec& r) {
    return r.t.phase == TouchPhase::Ended || r.t.phase == TouchPhase::Canceled;
  });
  for (auto& r : s.touches) {
    // This also ends Began, which lets moves and lifts put off last frame apply now.
    r.t.phase = TouchPhase::Stationary;
    r.t.deltaPosition = {0, 0};
    r.changed = false;
  }
}

void Process() {
  State& s = S();
  // The whole queue is taken out, and only the events put off are placed back at the end.
  std::vector<Event> events = std::move(s.queue);
  s.queue.clear();
  std::vector<Event> deferred;
  std::vector<Channel> blocked;
  auto isBlocked = [&](Channel c) {
    return std::find(blocked.begin(), blocked.end(), c) != blocked.end();
  };
  for (const Event& e : events) {
    std::array<Channel, 2> chans{};
    int nch = 0;
    Outcome out = Outcome::Apply;
    Event::Type ptype = Event::PointerMove;
    bool pointer = false;
    TouchRec* r = nullptr;
    // These range tests depend on the order of Event::Type: pointer events first, then touches,
    // then keys.
    if (e.type <= Event::PointerUp) {
      chans[nch++] = {Channel::Pointer, 0};
      out = CheckPointer(e.type);
    } else if (e.type <= Event::TouchCancel) {
      chans[nch++] = {Channel::Finger, e.finger};
      r = FindTouch(e.finger);
      out = CheckTouch(e, r);
      pointer = PointerFor(e, r, ptype);
      if (pointer) {
        chans[nch++] = {Channel::Pointer, 0};
        if (out == Outcome::Apply) {
          // The pointer can hold back its finger: after a mouse release this frame, a landing
          // touch waits whole. If a mouse event has already released the pointer, the finger's
          // lift still applies, but to the touch alone.
          Outcome po = CheckPointer(ptype);
          if (po == Outcome::Defer) out = Outcome::Defer;
          if (po == Outcome::Ignore) pointer = false;
        }
      }
    } else {
      chans[nch++] = {Channel::KeyCh, static_cast<int>(KeyIndex(e.key))};
      out = CheckKey(e);
    }
    bool wait = false;
    for (int i = 0; i < nch; ++i) wait = wait || isBlocked(chans[i]);
    if (wait || out == Outcome::Defer) {
      deferred.push_back(e);
      // Blocks both channels of a finger that drives the pointer. For a down, move and up queued
      // together, the down applies, the move waits for Began to pass and the up waits behind it;
      // the next frame applies both.
      for (int i = 0; i < nch; ++i)
        if (!isBlocked(chans[i])) blocked.push_back(chans[i]);
      continue;
    }
    if (out == Outcome::Ignore) continue;
    if (e.type <= Event::PointerUp) {
      ApplyPointer(e.type, e.pos);
    } else if (e.type <= Event::TouchCancel) {
      // A cancel event carries no real position, so the pointer is released where the finger was
      // last seen.
      Vec2 ppos = e.type == Event::TouchCancel && r ? r->t.position : e.pos;
      ApplyTouch(e, r, pointer);
      if (pointer) ApplyPointer(ptype, ppos);
    } else {
      ApplyKey(e);
    }
  }
  // Events put off go ahead of those pushed before the next Latch, which keeps the order.
  s.queue = std::move(deferred);
}

void Push(Event e) { S().queue.push_back(e); }

}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vec2 Input::mousePosition() { return S().pos; }
Vec2 Input::mouseDelta() { return S().pos - S().frameStartPos; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
  auto& t = S().touches;
  // The cast to an unsigned type is reached only after negative indexes are ruled out.
  if (index < 0 || static_cast<size_t>(index) >= t.size()) return Touch{};
  return t[static_cast<size_t>(index)].t;
}

bool Input::GetKeyDown(Key k) {
  size_t i = KeyIndex(k);
  return i < kKeys && S().keyDown[i];
}
bool Input::GetKey(Key k) {
  size_t i = KeyIndex(k);
  return i < kKeys && S().keyHeld[i];
}
bool Input::GetKeyUp(Key k) {
  size_t i = KeyIndex(k);
  return i < kKeys && S().keyUp[i];
}
Vec2 Input::screenSize() { return S().screen; }

void InputInjector::SetScreenSize(Vec2 size) {
  // A size with a zero or negative side is ignored and the last good one stays.
  if (size.x > 0 && size.y > 0) S().screen = size;
}
void InputInjector::PointerDown(Vec2 pos) { Push({Event::PointerDown, 0, pos}); }
void InputInjector::PointerMove(Vec2 pos) { Push({Event::PointerMove, 0, pos}); }
void InputInjector::PointerUp(Vec2 pos) { Push({Event::PointerUp, 0, pos}); }
void InputInjector::Scroll(Vec2 notches) { S().pendingScroll += notches; }
void InputInjector::TouchDown(int finger, Vec2 pos) { Push({Event::TouchDown, finger, pos}); }
void InputInjector::TouchMove(int finger, Vec2 pos) { Push({Event::TouchMove, finger, pos}); }
void InputInjector::TouchUp(int finger, Vec2 pos) { Push({Event::TouchUp, finger, pos}); }
void InputInjector::TouchCancel(int finger) { Push({Event::TouchCancel, finger, {0, 0}}); }
void InputInjector::KeyDown(Key k) { Push({Event::KeyDown, 0, {0, 0}, k}); }
void InputInjector::KeyUp(Key k) { Push({Event::KeyUp, 0, {0, 0}, k}); }

void InputInjector::Latch() {
  // Polled before BeginFrame so that wheel notches it adds also count in this frame.
  if (S().poll) S().poll();
  BeginFrame();
  Process();
}

void InputInjector::SetPollSource(std::function<void()> poll) { S().poll = std::move(poll); }

void InputInjector::Clear() {
  State& s = S();
  // The poll source is kept across the reset, so the backend need not register again.
  auto poll = std::move(s.poll);
  s = State{};
  s.poll = std::move(poll);
}

}  // namespace engine
