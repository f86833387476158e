/*
 * Runs timed changes of transforms and of values behind getter and setter pairs, alone or arranged
 * on sequence timelines. Records live in one pool, and callers hold index and generation handles
 * that Get checks. Tweens::Update passes each due top-level record to Seek, which reads the start
 * value on first use, applies the value for a time and fires callbacks; a sequence seeks its
 * children the same way. User code can create or kill tweens in the middle of this, so a Rec
 * reference must be fetched again afterwards, and slots are freed only when no BusyScope is open.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Decides which parts of a record are used: Value works through extra->accessor, Sequence through
// extra->items, and the others through transform.
enum class Kind : uint8_t {
  Value,  // through an Accessor
  Move,
  MoveLocal,
  MoveAxis,
  MoveLocalAxis,
  Rotate,
  LocalRotate,
  Scale,
  Sequence,
};

enum class ValueType : uint8_t { Float, Int, Vec2, Vec3, Color };

// Generic getter/setter pair, values as up to four floats.
struct Accessor {
  virtual ~Accessor() = default;
  virtual void Get(float* out) = 0;
  virtual void Set(const float* v) = 0;
};

// Declared without a body, so a value type that has no specialization below fails to compile.
template <class T>
struct AccessorOf;

template <>
struct AccessorOf<float> : Accessor {
  std::function<float()> get;
  std::function<void(float)> set;
  void Get(float* o) override { o[0] = get(); }
  void Set(const float* v) override { set(v[0]); }
};
template <>
struct AccessorOf<int> : Accessor {
  std::function<int()> get;
  std::function<void(int)> set;
  void Get(float* o) override { o[0] = static_cast<float>(get()); }
  // Rounds to the nearest int, so 9.7 sets 10 and 9.4 sets 9; plain truncation would hold back the
  // last value until the very end. Ints travel as floats, which are exact up to 16777216.
  void Set(const float* v) override { set(static_cast<int>(std::lround(v[0]))); }
};
template <>
struct AccessorOf<Vec2> : Accessor {
  std::function<Vec2()> get;
  std::function<void(Vec2)> set;
  void Get(float* o) override {
    Vec2 x = get();
    o[0] = x.x;
    o[1] = x.y;
  }
  void Set(const float* v) override { set(Vec2(v[0], v[1])); }
};
template <>
struct AccessorOf<Vec3> : Accessor {
  std::function<Vec3()> get;
  std::function<void(Vec3)> set;
  void Get(float* o) override {
    Vec3 x = get();
    o[0] = x.x;
    o[1] = x.y;
    o[2] = x.z;
  }
  void Set(const float* v) override { set(Vec3(v[0], v[1], v[2])); }
};
template <>
struct AccessorOf<Color> : Accessor {
  std::function<Color()> get;
  std::function<void(Color)> set;
  void Get(float* o) override {
    Color c = get();
    o[0] = c.r;
    o[1] = c.g;
    o[2] = c.b;
    o[3] = c.a;
  }
  void Set(const float* v) override { set(Color(v[0], v[1], v[2], v[3])); }
};

// One entry on a sequence's timeline, either a child tween or a callback. Entries stay sorted by
// at, and those with equal times keep the order in which they were added.
struct SeqItem {
  double at = 0;
  double span = 0;  // the child's delay and every loop
  uint32_t child = UINT32_MAX;
  std::function<void()> callback;  // when child is UINT32_MAX
};

// Rarely used parts, on the heap so that a record stays small and callbacks stay put while
// they run (the record vector may grow under them).
struct Extra {
  std::function<void()> onComplete, onUpdate, onStep;
  std::unique_ptr<Accessor> accessor;
  std::vector<SeqItem> items;
  double lastAt = 0;  // where Join goes
};

// One tween or sequence. A slot goes from alive to killed (alive false, freed false) to freed, and
// only a freed slot is on the free list. A killed record keeps its extra until Collect, so a
// callback can kill its own tween while it runs.
struct Rec {
  // Raised at each kill and kept when the slot is reused, so old handles stop matching.
  uint32_t gen = 1;
  bool alive = false;
  bool freed = true;
  bool started = false;
  bool completed = false;
  bool paused = false;
  bool unscaled = false;
  bool relative = false;
  // Owned by a sequence: it moves only through its parent's Seek and dies with it. Pause, Play,
  // Kill and Complete ignore it.
  bool nested = false;
  Kind kind = Kind::Value;
  ValueType valueType = ValueType::Float;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  uint8_t axis = 0;
  int loops = 1;
  float duration = 0;
  float delay = 0;
  // Counted down by Update for top-level records only. A child's delay is subtracted from the
  // timeline time in RunChildren instead.
  float delayLeft = 0;
  float overshoot = kBackOvershoot;
  // Runs on across loops: in the third loop of a 2 s tween it lies between 4 and 6.
  double pos = 0;  // seconds after the delay
  long long birthFrame = 0;
  Transform* transform = nullptr;
  // life can be changed by SetTarget and is what Tweens::Kill matches; guard stays on the
  // transform's object, so retargeting a tween cannot let it write to a destroyed one.
  Life life;   // the target's, if any: killed with it
  Life guard;  // the transform's object
  // end is the goal as given, or an offset when relative. Startup fills start and change, and
  // Apply then computes start + change * fraction. Rotations outside FastBeyond360 pack the two
  // differently: start is a quaternion as w, x, y, z, and change is an axis with the angle in the
  // fourth slot.
  float end[4] = {0, 0, 0, 0};
  float start[4] = {0, 0, 0, 0};
  float change[4] = {0, 0, 0, 0};
  std::unique_ptr<Extra> extra;
};

struct Pool {
  std::vector<Rec> recs;
  std::vector<uint32_t> freeList;
  // May still hold nested records until the next Collect, so each loop over it has to skip them.
  std::vector<uint32_t> order;  // top-level records in creation order
  int busy = 0;                 // inside an update or a callback: no freeing
  int dead = 0;                 // killed, not yet freed
  int live = 0;                 // live top-level records
};

Pool& P() {
  static Pool p;
  return p;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Creates the block on first use. It stays at the same address while recs grows, which is why Seek
// may keep a pointer to it across callbacks.
Extra& ExtraOf(Rec& r) {
  if (!r.extra) r.extra = std::make_unique<Extra>();
  return *r.extra;
}

double Total(const Rec& r) {
  return r.loops < 0 ? kInf : static_cast<double>(r.duration) * r.loops;
}

// Full loops finished at pos. With a duration of 2 and 3 loops, pos 5 gives 2 and pos 6 gives 3. A
// tween of no length counts all its loops as done at once, because its total is 0.
int64_t LoopsDone(const Rec& r, double pos) {
  if (pos >= Total(r)) return r.loops;
  if (r.duration <= 0) return 0;
  return static_cast<int64_t>(std::floor(pos / r.duration));
}

// Loop index and time within that loop.
void Locate(const Rec& r, double pos, int64_t& loop, double& local) {
  // The end belongs to the last loop, not to the start of one after it: with a duration of 2 and 3
  // loops, pos 6 gives loop 2 at time 2, while pos 4 gives loop 2 at time 0.
  if (pos >= Total(r)) {
    loop = std::max(r.loops - 1, 0);
    local = r.duration;
    return;
  }
  if (r.duration <= 0) {
    loop = 0;
    local = 0;
    return;
  }
  loop = static_cast<int64_t>(std::floor(pos / r.duration));
  local = pos - static_cast<double>(loop) * r.duration;
  if (local < 0) local = 0;
}

// Play fraction within the loop, direction and ease applied.
double Shaped(const Rec& r, int64_t loop, double local) {
  // No length means already at the end, so such a tween shows its end value as soon as it runs.
  double f = r.duration > 0 ? local / r.duration : 1.0;
  // Odd loops run backwards, so a Yoyo tween with 2 loops finishes back at its start value.
  if (r.loopType == LoopType::Yoyo && (loop & 1)) f = 1 - f;
  // Skips the trip through float, which keeps a sequence's timeline in double precision under its
  // default Linear ease.
  if (r.ease == Ease::Linear) return f;
  return EaseEvaluate(r.ease, static_cast<float>(f), r.overshoot);
}

bool Alive(uint32_t i) { return P().recs[i].alive; }

// An unset life or guard counts as alive; a tween with neither runs until it ends or is killed.
bool TargetsAlive(const Rec& r) {
  if (r.life && !r.life->alive) return false;
  return !r.guard || r.guard == r.life || r.guard->alive;
}

void Call(const std::function<void()>& fn) {
  if (fn) fn();
}

// Held while records are walked or callbacks run. Scopes nest, and closing the outermost one frees
// what was killed meanwhile, on early returns too.
struct BusyScope {
  BusyScope() { ++P().busy; }
  ~BusyScope();
};

// Returns killed slots to the free list. Top-level order is compacted in place, keeping creation
// order, and the children of a dead sequence are then reached through its items.
void Collect() {
  Pool& p = P();
  if (p.busy > 0 || p.dead == 0) return;
  std::vector<uint32_t> toFree;
  size_t j = 0;
  for (uint32_t i : p.order) {
    Rec& r = p.recs[i];
    if (r.nested) continue;  // freed with its sequence
    if (!r.alive) {
      toFree.push_back(i);
      continue;
    }
    p.order[j++] = i;
  }
  p.order.resize(j);
  // Depth-first over sequences; children were dropped from the order above.
  while (!toFree.empty()) {
    uint32_t i = toFree.back();
    toFree.pop_back();
    Rec& r = p.recs[i];
    // Guards against putting a slot on the free list twice, which would hand it to two tweens.
    if (r.freed) continue;
    if (r.extra)
      for (auto& it : r.extra->items)
        if (it.child != UINT32_MAX) toFree.push_back(it.child);
    r.extra.reset();
    r.life.reset();
    r.guard.reset();
    r.transform = nullptr;
    r.freed = true;
    p.freeList.push_back(i);
  }
  p.dead = 0;
}

BusyScope::~BusyScope() {
  if (--P().busy == 0) Collect();
}

// Marks the record and, for a sequence, its children as dead without freeing anything, so it may
// be called while the pool is being walked. Handles go stale at once. A second call does nothing.
void KillRec(uint32_t i) {
  Pool& p = P();
  Rec& r = p.recs[i];
  if (!r.alive) return;
  r.alive = false;
  ++r.gen;
  ++p.dead;
  // Add already took nested records out of the live count.
  if (!r.nested) --p.live;
  if (r.extra)
    for (auto& it : r.extra->items)
      if (it.child != UINT32_MAX) KillRec(it.child);
}

// Reuses a freed slot or grows the vector, so any Rec reference taken before the call may dangle
// after it.
uint32_t Alloc(Kind kind, float duration) {
  Pool& p = P();
  uint32_t i;
  if (!p.freeList.empty()) {
    i = p.freeList.back();
    p.freeList.pop_back();
  } else {
    i = static_cast<uint32_t>(p.recs.size());
    p.recs.emplace_back();
  }
  Rec& r = p.recs[i];
  // The generation must outlive the reset; starting again at 1 could make an old handle match the
  // new tween.
  uint32_t gen = r.gen;
  r = Rec{};
  r.gen = gen;
  r.alive = true;
  r.freed = false;
  r.kind = kind;
  // Sequences start out Linear so that the default ease does not warp the timing of their
  // children.
  r.ease = kind == Kind::Sequence ? Ease::Linear : Tweens::defaultEase;
  // Negative, infinite and NaN durations become 0, so later arithmetic on the duration stays
  // finite.
  r.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
  r.birthFrame = Time::frameCount;
  p.order.push_back(i);
  ++p.live;
  return i;
}

// A null target clears life, after which Tweens::Kill no longer finds the tween by target.
void SetTargetOf(Rec& r, const Lifetime* target) {
  if (target)
    r.life = LifeOf(target);
  else
    r.life.reset();
}

Vec3 V3(const float* v) { return {v[0], v[1], v[2]}; }
void Put(float* d, Vec3 v) {
  d[0] = v.x;
  d[1] = v.y;
  d[2] = v.z;
}

// Number of floats in use for kinds that interpolate per component. Apply handles rotations and
// sequences before it would ask.
int Components(const Rec& r) {
  switch (r.kind) {
    case Kind::MoveAxis:
    case Kind::MoveLocalAxis:
      return 1;
    case Kind::Value:
      switch (r.valueType) {
        case ValueType::Float:
        case ValueType::Int:
          return 1;
        case ValueType::Vec2:
          return 2;
        case ValueType::Vec3:
          return 3;
        case ValueType::Color:
          return 4;
      }
      return 1;
    default:
      return 3;
  }
}

// Reads the start value as the tween begins.
void Startup(uint32_t i) {
  if (P().recs[i].kind == Kind::Value) {
    // The getter is the caller's code: it may start tweens and move the records.
    float v[4] = {0, 0, 0, 0};
    P().recs[i].extra->accessor->Get(v);
    std::copy(v, v + 4, P().recs[i].start);
  }
  Rec& r = P().recs[i];
  r.started = true;
  switch (r.kind) {
    case Kind::Value:
      break;
    case Kind::Move:
      Put(r.start, r.transform->position());
      break;
    case Kind::MoveLocal:
      Put(r.start, r.transform->localPosition());
      break;
    case Kind::MoveAxis:
      r.start[0] = r.transform->position()[r.axis];
      break;
    case Kind::MoveLocalAxis:
      r.start[0] = r.transform->localPosition()[r.axis];
      break;
    case Kind::Scale:
      Put(r.start, r.transform->localScale());
      break;
    case Kind::Rotate:
    case Kind::LocalRotate: {
      Quat q = r.kind == Kind::Rotate ? r.transform->rotation() : r.transform->localRotation();
      Vec3 e0 = math::EulerAngles(q);
      Vec3 to = r.relative ? e0 + V3(r.end) : V3(r.end);
      if (r.rotateMode == RotateMode::FastBeyond360) {
        Put(r.start, e0);
        // The difference of the angles is kept unreduced, so going from 0 to 720 makes two full
        // turns.
        Put(r.change, to - e0);
      } else {
        // start holds the orientation, change the turn between them as axis and angle.
        q = glm::normalize(q);
        Quat d = glm::normalize(math::Euler(to) * glm::inverse(q));
        // q and -q are the same orientation; choosing the one with w >= 0 gives the shorter way
        // round. A turn of 270 degrees becomes 90 the other way.
        if (d.w < 0) d = -d;
        // Rounding can leave w just above 1, where acos would return NaN.
        float angle = 2.0f * std::acos(std::min(d.w, 1.0f));
        Vec3 axis(d.x, d.y, d.z);
        float len = glm::length(axis);
        // With almost no turn the axis cannot be normalized, so an arbitrary unit axis is paired
        // with an angle of 0.
        axis = len > 1e-7f ? axis / len : Vec3(0, 1, 0);
        r.start[0] = q.w;
        r.start[1] = q.x;
        r.start[2] = q.y;
        r.start[3] = q.z;
        Put(r.change, axis);
        r.change[3] = len > 1e-7f ? angle : 0.0f;
      }
      return;
    }
    case Kind::Sequence:
      return;
  }
  int n = Components(r);
  // A relative tween takes end as the change itself: start 3 and end 5 finish at 8, while an
  // absolute one has a change of 2 and finishes at 5.
  for (int k = 0; k < n; ++k) r.change[k] = r.relative ? r.end[k] : r.end[k] - r.start[k];
}

// Writes the value for pos from start and change alone, not from the previous frame, so it can
// jump forwards or backwards and repeated calls do not add up.
void Apply(Rec& r, double pos) {
  int64_t loop;
  double local;
  Locate(r, pos, loop, local);
  double e = Shaped(r, loop, local);
  bool inc = r.loopType == LoopType::Incremental;
  // Incremental loops continue from where the last one ended: with a change of 10, halfway through
  // loop 2 a linear tween adds (2 + 0.5) * 10 = 25.
  double f = inc ? static_cast<double>(loop) + e : e;
  switch (r.kind) {
    case Kind::Rotate:
    case Kind::LocalRotate: {
      Quat q;
      if (r.rotateMode == RotateMode::FastBeyond360) {
        Vec3 a;
        for (int k = 0; k < 3; ++k) {
          double v = r.start[k] + r.change[k] * f;
          if (inc && std::abs(v) > 360.0) v = std::fmod(v, 360.0);  // keeps float precision
          a[k] = static_cast<float>(v);
        }
        q = math::Euler(a);
      } else {
        double angle = r.change[3] * f;
        if (inc && std::abs(angle) > 2.0 * math::kPi) angle = std::fmod(angle, 2.0 * math::kPi);
        Quat s(r.start[0], r.start[1], r.start[2], r.start[3]);
        // The turn is multiplied on the left because Startup computed it as target *
        // inverse(start); at a fraction of 1 this gives back the target.
        q = glm::angleAxis(static_cast<float>(angle), V3(r.change)) * s;  // the setter normalizes
      }
      if (r.kind == Kind::Rotate)
        r.transform->SetRotation(q);
      else
        r.transform->SetLocalRotation(q);
      return;
    }
    case Kind::Sequence:
      return;
    default:
      break;
  }
  float v[4];
  int n = Components(r);
  for (int k = 0; k < n; ++k) v[k] = static_cast<float>(r.start[k] + r.change[k] * f);
  switch (r.kind) {
    case Kind::Value:
      r.extra->accessor->Set(v);
      break;
    case Kind::Move:
      r.transform->SetPosition(V3(v));
      break;
    case Kind::MoveLocal:
      r.transform->SetLocalPosition(V3(v));
      break;
    case Kind::MoveAxis: {
      // The other two components are read afresh on each call, so tweens of different axes can run
      // on one transform together.
      Vec3 p = r.transform->position();
      p[r.axis] = v[0];
      r.transform->SetPosition(p);
      break;
    }
    case Kind::MoveLocalAxis: {
      Vec3 p = r.transform->localPosition();
      p[r.axis] = v[0];
      r.transform->SetLocalPosition(p);
      break;
    }
    case Kind::Scale:
      r.transform->SetLocalScale(V3(v));
      break;
    default:
      break;
  }
}

// Declared early because Seek, SeekSequence and RunChildren call each other when sequences are
// nested.
bool Seek(uint32_t i, double pos, bool forward);

// Moves a sequence's children from timeline time `from` to `to`. Callbacks fire only going
// forward; atStart also fires those exactly at `from` (a loop beginning). False when a child's
// target is gone.
bool RunChildren(uint32_t seq, double from, double to, bool callbacks, bool atStart) {
  Pool& p = P();
  Extra* x = p.recs[seq].extra.get();
  if (!x) return true;
  auto& items = x->items;  // fixed once the sequence has started
  if (to >= from) {
    for (size_t j = 0; j < items.size(); ++j) {
      const SeqItem& it = items[j];
      if (it.child == UINT32_MAX) {
        // The range excludes from and includes to, so a callback on a frame boundary fires once:
        // for steps 0 to 0.5 to 1, one at 0.5 fires in the first step only. One at time 0 needs
        // atStart.
        if (callbacks && it.at <= to && (it.at > from || (atStart && it.at >= from))) {
          Call(it.callback);
          // The callback may have killed this sequence. That is not a lost target, so the result
          // is still true and the caller checks Alive.
          if (!Alive(seq)) return true;
        }
        continue;
      }
      if (to < it.at) continue;
      Rec& c = p.recs[it.child];
      // A finished child is left alone once the range begins past its end, so it stops writing its
      // end value each frame.
      if (c.started && c.completed && from >= it.at + it.span) continue;
      double local = to - it.at - c.delay;
      // Still inside the child's delay. A child that has not started waits, so its start value is
      // read when it really begins; one that has started is put back to its beginning.
      if (local < 0) {
        if (!c.started) continue;
        local = 0;
      }
      if (!Seek(it.child, local, callbacks)) return false;
      if (!Alive(seq)) return true;
    }
  } else {
    // Goes backwards through the items, so when several children drive the same property, the
    // earliest one writes last and its start value remains.
    for (size_t j = items.size(); j-- > 0;) {
      const SeqItem& it = items[j];
      if (it.child == UINT32_MAX) continue;
      Rec& c = p.recs[it.child];
      // A child that has not started has changed nothing, so there is nothing to take back.
      if (!c.started) continue;
      double local = std::max(to - it.at - c.delay, 0.0);
      if (local == c.pos && !c.completed) continue;
      if (!Seek(it.child, local, false)) return false;
    }
  }
  return true;
}

// Timeline time of the sequence at a loop position (direction and ease applied).
double Timeline(const Rec& r, int64_t loop, double local) {
  if (r.duration <= 0) return 0;
  // Back and elastic eases leave [0, 1], but the timeline has nothing before 0 or after its
  // duration.
  return std::clamp(Shaped(r, loop, local), 0.0, 1.0) * r.duration;
}

// Splits a move into one piece per loop touched, so no child or callback is skipped on a long
// frame. With a duration of 2, going from 1.5 to 4.5 runs 1.5 to 2, then 0 to 2, then 0 to 0.5,
// with a silent rewind before each new loop.
bool SeekSequence(uint32_t i, double oldPos, double pos, bool forward, bool fresh) {
  Pool& p = P();
  int64_t k0, k1;
  double l0, l1;
  Locate(p.recs[i], oldPos, k0, l0);
  Locate(p.recs[i], pos, k1, l1);
  // Yoyo needs no rewind between loops, since the next loop starts on the timeline where the last
  // one ended.
  const bool restart = p.recs[i].loopType != LoopType::Yoyo;
  const double d = p.recs[i].duration;
  if (pos >= oldPos) {
    for (int64_t k = k0; k <= k1; ++k) {
      const Rec& r = p.recs[i];
      double a = k == k0 ? l0 : 0, b = k == k1 ? l1 : d;
      if (k != k0 && restart && !RunChildren(i, d, 0, false, false)) return false;
      double ta = Timeline(r, k, a), tb = Timeline(r, k, b);
      bool atStart = k == k0 ? fresh : true;
      // In the backward half of a Yoyo, tb is below ta, so the children run in reverse and no
      // callbacks fire.
      if (!RunChildren(i, ta, tb, forward && tb >= ta, atStart)) return false;
      if (!Alive(i)) return true;
    }
  } else {
    for (int64_t k = k0; k >= k1; --k) {
      const Rec& r = p.recs[i];
      double a = k == k0 ? l0 : d, b = k == k1 ? l1 : 0;
      // Going back into an earlier loop, the children are first put at their end without
      // callbacks, then moved back from there.
      if (k != k0 && restart && !RunChildren(i, 0, d, false, false)) return false;
      if (!RunChildren(i, Timeline(r, k, a), Timeline(r, k, b), false, false)) return false;
    }
  }
  return true;
}

// Moves record i to pos (seconds after its delay): applies its value and, going forward, fires
// its callbacks. False when its target (or a child's) is gone.
bool Seek(uint32_t i, double pos, bool forward) {
  Pool& p = P();
  bool fresh = false;
  double old;
  {
    if (!TargetsAlive(p.recs[i])) return false;
    if (!p.recs[i].started) {
      Startup(i);
      fresh = true;
    }
    Rec& r = p.recs[i];
    // A frame that runs past the end lands exactly on it, so the final value does not depend on
    // the frame rate.
    pos = std::clamp(pos, 0.0, Total(r));
    old = r.pos;
    if (r.kind == Kind::Sequence) {
      if (!SeekSequence(i, old, pos, forward, fresh)) return false;
    } else {
      Apply(r, pos);
    }
  }
  Rec& r = p.recs[i];  // callbacks may have grown the vector
  // Killed by its own setter or by a child's callback. The slot is still valid because the callers
  // hold a BusyScope, but its own callbacks must not fire.
  if (!r.alive) return true;
  r.pos = pos;
  const double total = Total(r);
  if (!forward) {
    // Leaving the end reopens the tween, so a child in a looping sequence can complete again in
    // the next loop.
    if (pos < total) r.completed = false;
    return true;
  }
  // A fresh record counts from 0. A tween of no length already has all its loops done at pos 0, so
  // subtracting the old count would give 0 steps and lose its onStep call.
  int64_t steps = LoopsDone(r, pos) - (fresh ? 0 : LoopsDone(r, old));
  bool completes = pos >= total && !r.completed;
  // Set before the callbacks run, so an onComplete that calls Complete on its own tween is not run
  // a second time.
  if (completes) r.completed = true;
  Extra* x = r.extra.get();
  if (!x) return true;
  Call(x->onUpdate);
  // Checked before each call, because any of these callbacks may kill the tween.
  for (int64_t s = 0; s < steps && Alive(i); ++s) Call(x->onStep);
  if (completes && Alive(i)) Call(x->onComplete);
  return true;
}

// Finishes a top-level record: end value, its remaining callbacks, then dead.
void CompleteRec(uint32_t i) {
  Pool& p = P();
  Rec& r = p.recs[i];
  if (!r.alive || r.nested) return;
  BusyScope busy;
  if (r.loops < 0)
    r.loops = static_cast<int>(std::min<int64_t>(LoopsDone(r, r.pos) + 1, INT32_MAX));
  r.delayLeft = 0;
  Seek(i, Total(r), true);
  KillRec(i);
}

// Turns a handle into its record, or null if it was killed or its slot reused. The pointer holds
// only until the next Alloc, so it must not be kept across user code.
Rec* Get(uint32_t index, uint32_t gen) {
  Pool& p = P();
  if (index >= p.recs.size()) return nullptr;
  Rec& r = p.recs[index];
  return r.alive && r.gen == gen ? &r : nullptr;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

uint32_t TransformTween(Kind kind, Transform& t, float duration) {
  uint32_t i = Alloc(kind, duration);
  Rec& r = P().recs[i];
  r.transform = &t;
  // A transform without an object leaves both tokens unset.
  if (Object* o = t.gameObject()) {
    r.guard = o->life();
    r.life = r.guard;
  }
  return i;
}

uint32_t VecTween(Kind kind, Transform& t, Vec3 to, float duration) {
  uint32_t i = TransformTween(kind, t, duration);
  Put(P().recs[i].end, to);
  return i;
}

uint32_t AxisTween(Kind kind, Transform& t, int axis, float to, float duration) {
  uint32_t i = TransformTween(kind, t, duration);
  Rec& r = P().recs[i];
  r.axis = static_cast<uint8_t>(axis);
  r.end[0] = to;
  return i;
}

uint32_t RotateTween(Kind kind, Transform& t, Vec3 to, float duration, RotateMode mode) {
  uint32_t i = VecTween(kind, t, to, duration);
  P().recs[i].rotateMode = mode;
  return i;
}

template <class T>
void PutValue(float* d, const T& v) {
  if constexpr (std::is_same_v<T, float>) {
    d[0] = v;
  } else if constexpr (std::is_same_v<T, int>) {
    d[0] = static_cast<float>(v);
  } else if constexpr (std::is_same_v<T, Vec2>) {
    d[0] = v.x;
    d[1] = v.y;
  } else if constexpr (std::is_same_v<T, Vec3>) {
    Put(d, v);
  } else {
    d[0] = v.r;
    d[1] = v.g;
    d[2] = v.b;
    d[3] = v.a;
  }
}

template <class T>
constexpr ValueType TypeOf() {
  if constexpr (std::is_same_v<T, float>) return ValueType::Float;
  if constexpr (std::is_same_v<T, int>) return ValueType::Int;
  if constexpr (std::is_same_v<T, Vec2>) return ValueType::Vec2;
  if constexpr (std::is_same_v<T, Vec3>) return ValueType::Vec3;
  return ValueType::Color;
}

}  // namespace

// --- Tween -----------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (Rec* r = Get(index_, gen_)) {
    r->ease = ease;
    r->overshoot = overshoot;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Rec* r = Get(index_, gen_)) {
    // 0 is raised to 1, and any negative count is stored as -1 for endless.
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    // An endless tween of no length would never let the frame go.
    if (r->loops < 0 && r->duration <= 0 && r->kind != Kind::Sequence) r->loops = 1;
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (Rec* r = Get(index_, gen_)) {
    // Allowed during the delay as well, where it starts the wait over; once the start value has
    // been read it has no effect.
    if (!r->started && std::isfinite(seconds)) {
      r->delay = std::max(seconds, 0.0f);
      r->delayLeft = r->delay;
    }
  }
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (Rec* r = Get(index_, gen_)) r->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (Rec* r = Get(index_, gen_))
    if (!r->started) r->relative = relative;
  return *this;
}

Tween& Tween::SetTarget(const Lifetime* target) {
  if (Rec* r = Get(index_, gen_)) SetTargetOf(*r, target);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (Rec* r = Get(index_, gen_)) ExtraOf(*r).onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (Rec* r = Get(index_, gen_)) ExtraOf(*r).onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (Rec* r = Get(index_, gen_)) ExtraOf(*r).onStep = std::move(fn);
  return *this;
}

Tween& Tween::Pause() {
  if (Rec* r = Get(index_, gen_))
    if (!r->nested) r->paused = true;
  return *this;
}

Tween& Tween::Play() {
  if (Rec* r = Get(index_, gen_))
    if (!r->nested) r->paused = false;
  return *this;
}

void Tween::Kill(bool complete) {
  Rec* r = Get(index_, gen_);
  if (!r || r->nested) return;
  if (complete) {
    CompleteRec(index_);
  } else {
    KillRec(index_);
    // Frees the slot right away unless an update or callback is under way; then the outermost
    // BusyScope does it.
    Collect();
  }
}

void Tween::Complete() {
  if (Get(index_, gen_)) CompleteRec(index_);
}

bool Tween::IsActive() const {
  Rec* r = Get(index_, gen_);
  // A record whose target has died stays alive until the next Update reaches it, so the target is
  // tested here as well.
  return r && TargetsAlive(*r);
}

bool Tween::IsPlaying() const {
  Rec* r = Get(index_, gen_);
  return r && TargetsAlive(*r) && !r->paused;
}

float Tween::Elapsed() const {
  Rec* r = Get(index_, gen_);
  return r ? static_cast<float>(r->pos) : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
  Rec* r = Get(index_, gen_);
  if (!r) return 0;
  if (!includeLoops) return r->duration;
  // -1 stands for endless.
  return r->loops < 0 ? -1.0f : r->duration * static_cast<float>(r->loops);
}

int Tween::CompletedLoops() const {
  Rec* r = Get(index_, gen_);
  return r ? static_cast<int>(std::min<int64_t>(LoopsDone(*r, r->pos), INT32_MAX)) : 0;
}

bool Tween::IsNested() const {
  Rec* r = Get(index_, gen_);
  return r && r->nested;
}

// --- Sequence --------------------------------------------------------------------------------

void Sequence::Add(double at, Tween t, bool setsLast) {
  // Places a child on the timeline and takes over its lifetime. Both must be unstarted and not
  // nested, because playback relies on a fixed item list. A stale handle or the sequence itself is
  // ignored silently.
  Rec* s = Get(index_, gen_);
  if (!s) return;
  if (s->started || s->nested) {
    Log::Warning("Tween: a sequence cannot change once it has started or joined another");
    return;
  }
  Rec* c = Get(t.index_, t.gen_);
  if (!c || t.index_ == index_) return;
  if (c->nested || c->started) {
    Log::Warning("Tween: a tween already running or in a sequence cannot join another");
    return;
  }
  if (c->loops < 0) {
    Log::Warning("Tween: an endless tween plays once inside a sequence");
    c->loops = 1;
  }
  c->nested = true;
  // Play ignores nested records, so a pause kept here could not be lifted and IsPlaying would stay
  // false.
  c->paused = false;
  --P().live;
  SeqItem it;
  it.at = std::max(at, 0.0);
  it.child = t.index_;
  // With a delay of 0.5, a duration of 2 and 3 loops the span is 6.5. It is computed once, at
  // joining.
  it.span = c->delay + static_cast<double>(c->duration) * c->loops;
  s = Get(index_, gen_);
  Extra& x = ExtraOf(*s);
  // upper_bound places the item after those with the same time, so ties run in the order they were
  // added.
  auto pos = std::upper_bound(x.items.begin(), x.items.end(), it.at,
                              [](double a, const SeqItem& b) { return a < b.at; });
  double endAt = it.at + it.span;
  x.items.insert(pos, std::move(it));
  if (setsLast) x.lastAt = at;
  s->duration = static_cast<float>(std::max<double>(s->duration, endAt));
}

Sequence& Sequence::Append(Tween t) {
  // Starts at the end of the longest item so far, not of the last one: after Append of 1 s and
  // Join of 3 s, the next Append starts at 3.
  if (Rec* s = Get(index_, gen_)) Add(s->duration, t, true);
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  // Passes false so that lastAt stays put and several joins in a row share one start time.
  if (Rec* s = Get(index_, gen_)) Add(ExtraOf(*s).lastAt, t, false);
  return *this;
}

Sequence& Sequence::Insert(float atTime, Tween t) {
  Add(std::isfinite(atTime) ? atTime : 0.0, t, true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  Rec* s = Get(index_, gen_);
  if (!s || s->started || s->nested || !std::isfinite(seconds) || seconds <= 0) return *this;
  // A Join straight after an interval starts with the interval, not after it.
  ExtraOf(*s).lastAt = s->duration;
  s->duration += seconds;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  Rec* s = Get(index_, gen_);
  if (!s || s->started || s->nested || !std::isfinite(seconds) || seconds <= 0) return *this;
  Extra& x = ExtraOf(*s);
  // Shifts all the items by the same amount, so they stay sorted.
  for (auto& it : x.items) it.at += seconds;
  x.lastAt += seconds;
  s->duration += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (Rec* s = Get(index_, gen_)) InsertCallback(s->duration, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  Rec* s = Get(index_, gen_);
  if (!s || !fn) return *this;
  if (s->started || s->nested) {
    Log::Warning("Tween: a sequence cannot change once it has started or joined another");
    return *this;
  }
  SeqItem it;
  it.at = std::isfinite(atTime) ? std::max(atTime, 0.0f) : 0.0;
  it.callback = std::move(fn);
  Extra& x = ExtraOf(*s);
  auto pos = std::upper_bound(x.items.begin(), x.items.end(), it.at,
                              [](double a, const SeqItem& b) { return a < b.at; });
  // A Join after this starts at the callback's time.
  x.lastAt = it.at;
  s->duration = static_cast<float>(std::max<double>(s->duration, it.at));
  x.items.insert(pos, std::move(it));
  return *this;
}

// These overrides return Sequence& so that a chain can go on with Append or Join after a setter.
Sequence& Sequence::SetEase(Ease ease, float overshoot) {
  Tween::SetEase(ease, overshoot);
  return *this;
}
Sequence& Sequence::SetLoops(int loops, LoopType type) {
  Tween::SetLoops(loops, type);
  return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
  Tween::SetDelay(seconds);
  return *this;
}
Sequence& Sequence::SetUpdate(bool unscaledTime) {
  Tween::SetUpdate(unscaledTime);
  return *this;
}
Sequence& Sequence::SetTarget(const Lifetime* target) {
  Tween::SetTarget(target);
  return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> fn) {
  Tween::OnComplete(std::move(fn));
  return *this;
}
Sequence& Sequence::OnUpdate(std::function<void()> fn) {
  Tween::OnUpdate(std::move(fn));
  return *this;
}
Sequence& Sequence::OnStepComplete(std::function<void()> fn) {
  Tween::OnStepComplete(std::move(fn));
  return *this;
}
Sequence& Sequence::Pause() {
  Tween::Pause();
  return *this;
}
Sequence& Sequence::Play() {
  Tween::Play();
  return *this;
}

// --- Tweens ----------------------------------------------------------------------------------

Tween Tweens::Move(Transform& t, Vec3 to, float d) {
  uint32_t i = VecTween(Kind::Move, t, to, d);
  return Tween(i, P().recs[i].gen);
}
Tween Tweens::MoveLocal(Transform& t, Vec3 to, float d) {
  uint32_t i = VecTween(Kind::MoveLocal, t, to, d);
  return Tween(i, P().recs[i].gen);
}
Tween Tweens::MoveX(Transform& t, float to, float d) {
  uint32_t i = AxisTween(Kind::MoveAxis, t, 0, to, d);
  return Tween(i, P().recs[i].gen);
}
Tween Tweens::MoveY(Transform& t, float to, float d) {
  uint32_t i = AxisTween(Kind::MoveAxis, t, 1, to, d);
  return Tween(i, P().recs[i].gen);
}
Tween Tweens::MoveZ(Transform& t, float to, float d) {
  uint32_t i = AxisTween(Kind::MoveAxis, t, 2, to, d);
  return Tween(i, P().recs[i].gen);
}
Tween Tweens::MoveLocalX(Transform& t, float to, float d) {
  uint32_t i = AxisTween(Kind::MoveLocalAxis, t, 0, to, d);
  return Tween(i, P().recs[i].gen);
}
Tween Tweens::MoveLocalY(Transform& t, float to, float d) {
  uint32_t i = AxisTween(Kind::MoveLocalAxis, t, 1, to, d);
  return Tween(i, P().recs[i].gen);
}
Tween Tweens::MoveLocalZ(Transform& t, float to, float d) {
  uint32_t i = AxisTween(Kind::MoveLocalAxis, t, 2, to, d);
  return Tween(i, P().recs[i].gen);
}
Tween Tweens::Rotate(Transform& t, Vec3 to, float d, RotateMode mode) {
  uint32_t i = RotateTween(Kind::Rotate, t, to, d, mode);
  return Tween(i, P().recs[i].gen);
}
Tween Tweens::LocalRotate(Transform& t, Vec3 to, float d, RotateMode mode) {
  uint32_t i = RotateTween(Kind::LocalRotate, t, to, d, mode);
  return Tween(i, P().recs[i].gen);
}
Tween Tweens::Scale(Transform& t, Vec3 to, float d) {
  uint32_t i = VecTween(Kind::Scale, t, to, d);
  return Tween(i, P().recs[i].gen);
}
Tween Tweens::Scale(Transform& t, float to, float d) { return Scale(t, Vec3(to, to, to), d); }

// type_identity_t keeps the getter and setter out of deduction, so T comes from endValue alone and
// lambdas convert to the std::function types.
template <class T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T endValue, float d,
                 const Lifetime* target) {
  if (!getter || !setter) {
    Log::Error("Tween: To needs a getter and a setter");
    return Tween();
  }
  uint32_t i = Alloc(Kind::Value, d);
  Rec& r = P().recs[i];
  r.valueType = TypeOf<T>();
  auto acc = std::make_unique<AccessorOf<T>>();
  acc->get = std::move(getter);
  acc->set = std::move(setter);
  ExtraOf(r).accessor = std::move(acc);
  PutValue(r.end, endValue);
  SetTargetOf(r, target);
  return Tween(i, r.gen);
}

// The template body is in a source file, so other files can link only against the types
// instantiated here.
template Tween Tweens::To<float>(std::function<float()>, std::function<void(float)>, float, float,
                                 const Lifetime*);
template Tween Tweens::To<int>(std::function<int()>, std::function<void(int)>, int, float,
                               const Lifetime*);
template Tween Tweens::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float,
                                const Lifetime*);
template Tween Tweens::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float,
                                const Lifetime*);
template Tween Tweens::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float,
                                 const Lifetime*);

engine::Sequence Tweens::Sequence() {
  uint32_t i = Alloc(Kind::Sequence, 0);
  return engine::Sequence(i, P().recs[i].gen);
}

int Tweens::Kill(const Lifetime* target, bool complete) {
  if (!target) return 0;
  Pool& p = P();
  // Tweens are matched by life token, so this finds transform tweens through their object and
  // others through SetTarget.
  const LifeToken* token = LifeOf(target).get();
  BusyScope busy;
  int n = 0;
  // Completing runs callbacks that may add tweens; the fixed count leaves those out, and the open
  // BusyScope keeps order from shrinking during the walk.
  size_t count = p.order.size();
  for (size_t j = 0; j < count; ++j) {
    uint32_t i = p.order[j];
    Rec& r = p.recs[i];
    if (!r.alive || r.nested || r.life.get() != token) continue;
    ++n;
    if (complete)
      CompleteRec(i);
    else
      KillRec(i);
  }
  return n;
}

void Tweens::KillAll(bool complete) {
  Pool& p = P();
  {
    BusyScope busy;
    size_t count = p.order.size();
    for (size_t j = 0; j < count; ++j) {
      uint32_t i = p.order[j];
      if (!p.recs[i].alive || p.recs[i].nested) continue;
      if (complete)
        CompleteRec(i);
      else
        KillRec(i);
    }
  }
}

int Tweens::Kill(const Transform& t, bool complete) {
  return t.gameObject() ? Kill(t.gameObject(), complete) : 0;
}

int Tweens::Count() { return P().live; }

bool Tweens::IsTweening(const Lifetime* target) {
  if (!target) return false;
  const LifeToken* token = LifeOf(target).get();
  for (uint32_t i : P().order) {
    const Rec& r = P().recs[i];
    if (r.alive && !r.nested && r.life.get() == token && TargetsAlive(r)) return true;
  }
  return false;
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
  Pool& p = P();
  BusyScope busy;
  const long long frame = Time::frameCount;
  const size_t count = p.order.size();  // tweens made during the pass wait for the next
  for (size_t j = 0; j < count; ++j) {
    uint32_t i = p.order[j];
    Rec& r = p.recs[i];
    // A tween made in this frame waits for the next one, since this frame's delta covers time
    // before it existed.
    if (!r.alive || r.nested || r.paused || r.birthFrame == frame) continue;
    if (!TargetsAlive(r)) {
      KillRec(i);
      continue;
    }
    float dt = r.unscaled ? unscaledDeltaTime : deltaTime;
    // Written this way round so that NaN is skipped along with zero and negative steps.
    if (!(dt > 0)) continue;
    double step = dt;
    if (r.delayLeft > 0) {
      r.delayLeft -= dt;
      if (r.delayLeft > 0) continue;
      // Time left over from the delay goes into the tween: with 0.01 s left and a step of 0.016 s,
      // it starts 0.006 s in.
      step = -static_cast<double>(r.delayLeft);
      r.delayLeft = 0;
    }
    bool ok = Seek(i, r.pos + step, true);
    // Fetched again because callbacks in Seek may have grown the vector. If one of them already
    // killed the record, KillRec returns at once.
    Rec& after = p.recs[i];
    if (!ok || (after.alive && after.completed)) KillRec(i);
  }
}

}  // namespace engine
