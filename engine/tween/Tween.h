#pragma once
// Tweens and sequences. A factory starts a tween at once; the fluent setters shape it before its
// first update. Every tween is advanced once per frame at the Tweens phase by the frame time
// (or the unscaled frame time), starting with the update after the frame it was created in.
// Start values are read when the tween begins (after its delay), so chained tweens on one
// target follow on from each other. A tween dies when it completes, is killed, or its target is
// destroyed; a handle to it then reads as inactive and its setters do nothing.
//
//   Tweens::Scale(button.transform(), 1.0f, 0.2f).SetEase(Ease::OutBack).SetUpdate(true)
//       .OnComplete([this] { onClick(); });
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Lifetime;
class Transform;

enum class LoopType {
  Restart,     // every loop starts again from the start value
  Yoyo,        // every other loop plays backwards (each direction counts as a loop)
  Incremental  // every loop adds the change again
};

enum class RotateMode {
  Fast,          // the shortest way between the two orientations
  FastBeyond360  // through the full Euler difference: 0 -> 720 spins twice
};

// A cheap handle to a running tween or sequence.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease, float overshoot = kBackOvershoot);
  // loops: how many times it plays; -1 forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds before it starts (before its start value is read).
  Tween& SetDelay(float seconds);
  // True: advanced by the unscaled frame time, so it runs while the game is paused.
  Tween& SetUpdate(bool unscaledTime);
  // The end value is taken as an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Killed when target is destroyed, and by Tweens::Kill(target).
  Tween& SetTarget(const Lifetime* target);
  // Once, after the last loop.
  Tween& OnComplete(std::function<void()> fn);
  // After every update that moved it.
  Tween& OnUpdate(std::function<void()> fn);
  // After every loop, the last included.
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& Pause();
  Tween& Play();

  // complete: jump to the end first (end value, completion callback once).
  void Kill(bool complete = false);
  // Jumps to the end, calls the completion callback, and dies. An endless tween finishes its
  // current loop.
  void Complete();

  // Alive: not finished, not killed, target not destroyed (inside a sequence: while it lives).
  bool IsActive() const;
  bool IsPlaying() const;
  // Seconds played since its delay ended, loops included.
  float Elapsed() const;
  // One loop, or every loop (-1 when endless).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  // Inside a sequence: the sequence drives it, and Kill, Complete, Pause and Play do nothing.
  bool IsNested() const;

  bool operator==(const Tween&) const = default;

 protected:
  friend class Tweens;
  friend class Sequence;
  Tween(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}
  uint32_t index_ = UINT32_MAX;
  uint32_t gen_ = 0;
};

// Tweens and callbacks laid out on one timeline. Build it before its first update; a tween
// added to it is driven by it from then on (configure that tween before adding it).
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence& Append(Tween t);
  // At the start time of the last thing added.
  Sequence& Join(Tween t);
  Sequence& Insert(float atTime, Tween t);
  Sequence& AppendInterval(float seconds);
  // Shifts everything later by seconds.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);

  // The Tween setters, returning the sequence. Ease shapes the sequence's own timeline.
  Sequence& SetEase(Ease ease, float overshoot = kBackOvershoot);
  // Incremental loops restart a sequence like Restart.
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
  Sequence& SetDelay(float seconds);
  Sequence& SetUpdate(bool unscaledTime);
  Sequence& SetTarget(const Lifetime* target);
  Sequence& OnComplete(std::function<void()> fn);
  Sequence& OnUpdate(std::function<void()> fn);
  Sequence& OnStepComplete(std::function<void()> fn);
  Sequence& Pause();
  Sequence& Play();

 private:
  friend class Tweens;
  Sequence(uint32_t index, uint32_t gen) : Tween(index, gen) {}
  void Add(double at, Tween t, bool setsLast);
};

class Tweens {
 public:
  // World position.
  static Tween Move(Transform& t, Vec3 to, float duration);
  static Tween MoveLocal(Transform& t, Vec3 to, float duration);
  // One world or local coordinate; the other two stay free for other motion.
  static Tween MoveX(Transform& t, float to, float duration);
  static Tween MoveY(Transform& t, float to, float duration);
  static Tween MoveZ(Transform& t, float to, float duration);
  static Tween MoveLocalX(Transform& t, float to, float duration);
  static Tween MoveLocalY(Transform& t, float to, float duration);
  static Tween MoveLocalZ(Transform& t, float to, float duration);
  // World rotation to Euler degrees.
  static Tween Rotate(Transform& t, Vec3 eulerTo, float duration,
                      RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& t, Vec3 eulerTo, float duration,
                           RotateMode mode = RotateMode::Fast);
  // Local scale.
  static Tween Scale(Transform& t, Vec3 to, float duration);
  static Tween Scale(Transform& t, float to, float duration);
  // Any value through a getter and a setter; T is float, int, Vec2, Vec3 or Color (ints round
  // to the nearest). target, when given, kills the tween with it.
  template <class T>
  static Tween To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration,
                  const Lifetime* target = nullptr);

  // An empty sequence, started like any tween.
  static engine::Sequence Sequence();

  // Kills every top-level tween and sequence on target; returns how many.
  static int Kill(const Lifetime* target, bool complete = false);
  // The tweens made on a transform have its object as target.
  static int Kill(const Transform& t, bool complete = false);
  static void KillAll(bool complete = false);
  // Live top-level tweens and sequences (tweens inside sequences not counted).
  static int Count();
  static bool IsTweening(const Lifetime* target);

  // The per-frame step (the Tweens hook calls it with Time's frame times).
  static void Update(float deltaTime, float unscaledDeltaTime);

  // Ease of new tweens.
  static inline Ease defaultEase = Ease::OutQuad;
};

}  // namespace engine
