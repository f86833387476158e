/*
 * Keeps one list of started coroutines and resumes each once its wait is over. A co_await stores
 * what it waits for in the coroutine's promise, and Tick reads that back through Ready. Start runs
 * a routine up to its first wait; later slices come from Tick. Stopping a routine only sets a flag
 * in the state it shares with its handles, and the next Tick destroys the coroutine.
 */
#include "engine/core/Routine.h"

#include <cstdio>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Absorbs rounding so a wait does not slip a frame: one due at 2.0 is ready at 1.999995.
constexpr double kEpsilon = 1e-5;

struct Entry {
  Routine::Handle h;
  Component* owner;
  Life ownerLife;
  Object* object;
  unsigned epoch;
  std::shared_ptr<RoutineState> state;
  // The frame it last ran in; Tick uses it to run a routine at most once a frame.
  long long lastFrame;
  bool dead = false;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> e;
  return e;
}
bool g_ticking = false;

bool Ready(const RoutineWait& w) {
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Seconds:
      return Time::time + kEpsilon >= w.until;
    case RoutineWait::Kind::Realtime:
      return Time::unscaledTime + kEpsilon >= w.until;
    case RoutineWait::Kind::Until:
      return w.predicate();
    case RoutineWait::Kind::Child:
      // A stopped child counts as over too, otherwise its parent would wait forever.
      return !w.child || w.child->done || w.child->stopped;
  }
  return true;
}

// The life token is tested first because the object may be gone along with the owner. The epoch
// catches an object switched off and on again between two ticks, which looks active but has lost
// its routines.
bool OwnerGone(const Entry& e) {
  return !e.ownerLife->alive || e.object->activationEpoch() != e.epoch ||
         !e.object->activeInHierarchy();
}

// Only marks the entry dead: erasing it here would shift the indexes Tick is walking.
void Finish(Entry& e) {
  e.state->done = true;
  e.h.destroy();
  e.dead = true;
}

// Resumes one entry; returns false if it ended.
void Resume(size_t index) {
  // The handle is copied out because the body may start another routine and reallocate the list.
  Routine::Handle h = Entries()[index].h;
  h.resume();
  Entry& e = Entries()[index];  // the vector may have grown
  e.lastFrame = Time::frameCount;
  if (h.done()) Finish(e);
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
  Log::Error("routine threw an exception");
  std::terminate();
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  // The deadline is absolute: WaitSeconds(2) awaited at time 10 is due at 12.
  wait = {RoutineWait::Kind::Seconds, Time::time + w.seconds, nullptr, nullptr};
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitSecondsRealtime w) {
  wait = {RoutineWait::Kind::Realtime, Time::unscaledTime + w.seconds, nullptr, nullptr};
  return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = {RoutineWait::Kind::NextFrame, 0, nullptr, nullptr};
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = {RoutineWait::Kind::Until, 0, std::move(w.predicate), nullptr};
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  auto p = std::move(w.predicate);
  wait = {RoutineWait::Kind::Until, 0, [p] { return !p(); }, nullptr};
  return {};
}
std::suspend_always Routine::promise_type::await_transform(const RoutineHandle& h) {
  // Holds the shared state, not the coroutine, so it stays readable after the child is destroyed.
  // An empty handle gives a null child, which Ready treats as over.
  wait = {RoutineWait::Kind::Child, 0, nullptr, h.state()};
  return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return ChildAwaiter{this, &child, nullptr};
}

bool Routine::promise_type::ChildAwaiter::await_suspend(
    std::coroutine_handle<promise_type>) noexcept {
  // The parent promise lives in its own coroutine, so the list growing inside Start does not move
  // it.
  RoutineHandle h = Routines::Start(parent->owner, std::move(*child));
  if (!h.IsRunning()) return false;  // finished at once: carry on without a frame's pause
  parent->wait = {RoutineWait::Kind::Child, 0, nullptr, h.state()};
  return true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
  // Takes the coroutine away from the Routine, whose destructor would otherwise destroy it on
  // return.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // Copied before any destroy, since the promise dies with the coroutine.
  auto state = h.promise().state;
  Object* obj = owner ? owner->gameObject() : nullptr;
  if (!owner || !obj || !obj->activeInHierarchy()) {
    // Like a routine started on an inactive object: it never runs.
    state->stopped = true;
    h.destroy();
    return RoutineHandle(state);
  }
  h.promise().owner = owner;
  Entries().push_back(
      {h, owner, owner->life(), obj, obj->activationEpoch(), state, Time::frameCount, false});
  Resume(Entries().size() - 1);
  return RoutineHandle(state);
}

// Sets flags only, as the caller may be running inside one of these coroutines, which must not be
// destroyed while it executes.
void Routines::StopAll(Component* owner) {
  for (auto& e : Entries())
    if (e.owner == owner && !e.dead) e.state->stopped = true;
}

void Routines::Tick() {
  auto& entries = Entries();
  g_ticking = true;
  // Routines started during this pass land past n; Start has already run their first slice.
  size_t n = entries.size();
  bool ended = false;
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries[i];
    if (e.dead) continue;
    if (e.state->stopped || OwnerGone(e)) {
      e.state->stopped = true;
      e.h.destroy();
      e.dead = true;
      continue;
    }
    if (e.lastFrame == Time::frameCount) continue;
    if (!Ready(e.h.promise().wait)) continue;
    Resume(i);
    ended |= entries[i].dead;
  }
  // A nested routine is later in the list than the one awaiting it: hand back in the frame it
  // ends, as a plain call would, instead of a frame late for each level of nesting.
  while (ended) {
    // With A awaiting B awaiting C, C's end lets this pass finish B, and the next pass resumes A.
    // The lastFrame test bounds the loop, since nothing runs twice in a frame.
    ended = false;
    for (size_t i = 0; i < entries.size(); ++i) {
      Entry& e = entries[i];
      if (e.dead || e.lastFrame == Time::frameCount || e.state->stopped || OwnerGone(e)) continue;
      const RoutineWait& w = e.h.promise().wait;
      if (w.kind != RoutineWait::Kind::Child || !Ready(w)) continue;
      Resume(i);
      ended |= entries[i].dead;
    }
  }
  g_ticking = false;
  std::erase_if(entries, [](const Entry& e) { return e.dead; });
}

// Stopped routines still count until Tick removes them.
size_t Routines::Count() {
  size_t n = 0;
  for (auto& e : Entries())
    if (!e.dead) ++n;
  return n;
}

void Routines::Clear() {
  for (auto& e : Entries())
    if (!e.dead) {
      // Handles may outlive the list, so they must read as stopped.
      e.state->stopped = true;
      e.h.destroy();
    }
  Entries().clear();
}

}  // namespace engine
