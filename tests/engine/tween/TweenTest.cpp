/*
 * Drives single tweens through simulated frames and checks the animated value, the handle's state,
 * the callback counts and the number of live tweens. Most tests use linear easing and a frame of
 * 1/60 s, so expected values follow from counting frames. Settings are chained on the handle right
 * after creation, and time is advanced afterwards. Later tests cover what may happen while tweens
 * run: targets being destroyed, kills, pauses, callbacks that create or kill other tweens, and an
 * engine reset.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TweenTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    obj = Object::Create("target");
  }
  float X() const { return obj->transform.position().x; }
  Object* obj = nullptr;
};

TEST_F(TweenTest, MoveReachesTheEndOnTimeAndDies) {
  int completed = 0, updates = 0;
  Tween t = Tweens::Move(obj->transform, Vec3(10, 0, 0), 1.0f)
                .SetEase(Ease::Linear)
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { ++completed; });
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(Tweens::Count(), 1);
  // Thirty frames of 1/60 s make 0.5 s. After 29 more the tween is one frame short of its end, and
  // the sixtieth must finish it despite accumulated float rounding.
  RunFrames(30);
  EXPECT_NEAR(X(), 5, 1e-3);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4);
  RunFrames(29);
  EXPECT_LT(X(), 10);
  EXPECT_EQ(completed, 0);
  RunFrames(1);
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_EQ(completed, 1);
  // OnUpdate also runs on the frame that completes the tween, so the count is 60 and not 59.
  EXPECT_EQ(updates, 60);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::Count(), 0);
  RunFrames(10);
  EXPECT_EQ(completed, 1);
  // A dead handle is harmless.
  t.SetEase(Ease::InQuad).Kill(true);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Tweens::MoveLocal(obj->transform, Vec3(0, 8, 0), 1.0f);
  RunFrames(30);
  // OutQuad at the halfway point is 1 - 0.5^2 = 0.75.
  EXPECT_NEAR(obj->transform.localPosition().y, 8 * 0.75f, 1e-3);
}

class Starter : public Component {
 public:
  Tween tween;
  // Doubles as a "done" mark: -1 means no tween has been made yet. Testing the handle alone would
  // start a second tween once the first had finished.
  float seenAtCreation = -1;
  void Update() override {
    if (tween.IsActive() || seenAtCreation >= 0) return;
    tween = Tweens::MoveX(transform(), 60, 1.0f).SetEase(Ease::Linear);
    // Read right after creation, while x is still 0. The value 0 satisfies the guard above, so
    // Update makes just one tween.
    seenAtCreation = transform().position().x;
  }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsCountingNextUpdate) {
  auto* s = obj->AddComponent<Starter>();
  RunFrames(1);
  ASSERT_TRUE(s->tween.IsActive());
  EXPECT_EQ(X(), 0);  // not advanced by the frame it was born in
  // Sixty units in one second is one unit per frame, so each frame of delay would show as a whole
  // unit.
  RunFrames(1);
  EXPECT_NEAR(X(), 1, 1e-3);
  RunFrames(59);
  EXPECT_FLOAT_EQ(X(), 60);
  EXPECT_FALSE(s->tween.IsActive());
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  // The 0.5 s delay is 30 frames, and the object is moved halfway through it.
  Tween t = Tweens::MoveX(obj->transform, 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  RunFrames(15);
  obj->transform.SetPosition(Vec3(4, 0, 0));
  RunFrames(15);
  EXPECT_FLOAT_EQ(X(), 4);
  // Elapsed time leaves out the delay, so it is still about 0 when the delay has just run out.
  EXPECT_NEAR(t.Elapsed(), 0, 1e-4);
  RunFrames(30);
  EXPECT_NEAR(X(), 7, 1e-3);  // halfway from 4, not from 0
  RunFrames(30);
  EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(TweenTest, RelativeAddsToTheStart) {
  obj->transform.SetPosition(Vec3(1, 2, 3));
  // SetRelative turns the target into an offset, (1, 2, 3) + (1, 1, 1). The scale below is not
  // relative: its single number is the final scale on all three axes.
  Tweens::Move(obj->transform, Vec3(1, 1, 1), 0.5f).SetRelative();
  Tweens::Scale(obj->transform, 2.0f, 0.5f);
  RunSeconds(0.5f);
  EXPECT_NEAR(glm::length(obj->transform.position() - Vec3(2, 3, 4)), 0, 1e-5);
  EXPECT_NEAR(glm::length(obj->transform.localScale() - Vec3(2, 2, 2)), 0, 1e-5);
}

TEST_F(TweenTest, MoveXLeavesTheOtherAxesFree) {
  Tweens::MoveX(obj->transform, 10, 1.0f).SetEase(Ease::Linear);
  for (int i = 0; i < 60; ++i) {
    // Moves z between tween updates. If MoveX wrote back a whole position remembered from its
    // start, z would not reach 60.
    obj->transform.Translate(Vec3(0, 0, 1));
    RunFrames(1);
  }
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_FLOAT_EQ(obj->transform.position().z, 60);
}

// One row of the loop table. Times are in seconds from the tween's start with one second per leg,
// and both expected values are x positions.
struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  float sampleAt;
  float expectAtSample;
  float endValue;
};

TEST_F(TweenTest, LoopsPlayExactlyTheirCount) {
  // Yoyo with two loops at 1.25 s is a quarter of the way back, so x is 7.5, and it ends at 0.
  // Incremental adds the distance on each loop, so at 1.5 s it stands at 10 + 5 = 15 and it ends
  // at 30.
  const LoopCase cases[] = {
      {"restart", LoopType::Restart, 3, 1.5f, 5, 10},
      {"yoyo2", LoopType::Yoyo, 2, 1.25f, 7.5f, 0},
      {"yoyo3", LoopType::Yoyo, 3, 2.5f, 5, 10},
      {"incremental", LoopType::Incremental, 3, 1.5f, 15, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous row leaves the object at its own end value, and MoveX starts from wherever the
    // object is.
    obj->transform.SetPosition(Vec3(0, 0, 0));
    int steps = 0, completed = 0;
    Tween t = Tweens::MoveX(obj->transform, 10, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] {
                    ++completed;
                    EXPECT_EQ(steps, c.loops);  // the last step comes first
                  });
    EXPECT_FLOAT_EQ(t.Duration(), c.loops * 1.0f);
    RunSeconds(c.sampleAt);
    EXPECT_NEAR(X(), c.expectAtSample, 1e-3);
    // Stops one frame before the end. For three loops sampled at 1.5 s, this is 1.5 * 60 - 1 = 89
    // frames; rounding first keeps float error from dropping a frame.
    RunFrames(static_cast<int>(std::lround((c.loops - c.sampleAt) * 60)) - 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(steps, c.loops - 1);
    EXPECT_TRUE(t.IsActive());
    RunFrames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(steps, c.loops);
    EXPECT_NEAR(X(), c.endValue, 1e-4);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, InfiniteLoopsKeepGoing) {
  int steps = 0;
  bool completed = false;
  Tween yoyo = Tweens::MoveX(obj->transform, 10, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Yoyo)
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { completed = true; });
  // An endless tween has no total length and reports -1.
  EXPECT_EQ(yoyo.Duration(), -1);
  // At 0.5 s per leg, 10.25 s is 20 full legs and half of the next one.
  RunSeconds(10.25f);
  EXPECT_TRUE(yoyo.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_EQ(steps, 20);
  EXPECT_EQ(yoyo.CompletedLoops(), 20);
  EXPECT_NEAR(X(), 5, 1e-2);  // an even count of legs: heading out again
  // Completing an endless tween finishes the leg it is on.
  yoyo.Complete();
  EXPECT_TRUE(completed);
  // The leg under way was heading out, so completing lands on 10 instead of the starting point.
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(TweenTest, RotateFastTakesTheShortestWay) {
  // From 350 to 10 degrees the short way is 20 degrees through 0. Interpolating the plain numbers
  // would pass through 180 at the halfway mark.
  obj->transform.SetEulerAngles(Vec3(0, 350, 0));
  Tweens::Rotate(obj->transform, Vec3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
  RunSeconds(0.5f);
  EXPECT_NEAR(math::DeltaAngle(obj->transform.eulerAngles().y, 0), 0, 0.05f);
  RunSeconds(0.5f);
  EXPECT_NEAR(math::Angle(obj->transform.rotation(), math::Euler(0, 10, 0)), 0, 0.05f);

  // Two axes at once still follow one arc: the halfway pose is the slerp midpoint.
  Object* b = Object::Create("b");
  // These poses differ on more than one axis, so blending Euler angles one by one would not match
  // the slerp midpoint.
  Quat from = math::Euler(30, 0, 0), to = math::Euler(0, 90, 20);
  b->transform.SetRotation(from);
  Tweens::Rotate(b->transform, Vec3(0, 90, 20), 1.0f).SetEase(Ease::Linear);
  RunSeconds(0.5f);
  EXPECT_NEAR(math::Angle(b->transform.rotation(), glm::slerp(from, to, 0.5f)), 0, 0.1f);
}

TEST_F(TweenTest, RotateBeyond360SpinsThroughTheWholeDifference) {
  Tweens::LocalRotate(obj->transform, Vec3(0, 720, 0), 2.0f, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear);
  // 720 degrees in 2 s is 90 degrees per quarter second. The shortest-way mode would see no
  // difference between 0 and 720 and would not turn at all.
  const float expected[] = {90, 180, 270, 0, 90, 180, 270, 0};
  for (float e : expected) {
    RunSeconds(0.25f);
    EXPECT_NEAR(math::DeltaAngle(obj->transform.localEulerAngles().y, e), 0, 0.05f) << e;
  }
  EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, IncrementalRotationKeepsSpinning) {
  // 10 degrees every 0.05 s, about the vertical axis; then 15 degrees every 0.1 s about Z.
  Tweens::Rotate(obj->transform, Vec3(0, 10, 0), 0.05f, RotateMode::FastBeyond360)
      .SetLoops(-1, LoopType::Incremental);
  Object* glow = Object::Create("glow");
  Tweens::LocalRotate(glow->transform, Vec3(0, 0, 15), 0.1f, RotateMode::Fast)
      .SetLoops(-1, LoopType::Incremental);
  // Ten legs of 10 degrees give 100, and five legs of 15 give 75. The samples fall where legs end,
  // so the default easing does not affect them.
  RunSeconds(0.5f);
  EXPECT_NEAR(math::DeltaAngle(obj->transform.eulerAngles().y, 100), 0, 0.05f);
  EXPECT_NEAR(math::DeltaAngle(glow->transform.localEulerAngles().z, 75), 0, 0.05f);
  RunSeconds(1.0f);
  EXPECT_NEAR(math::DeltaAngle(obj->transform.eulerAngles().y, 300), 0, 0.05f);
  EXPECT_NEAR(math::DeltaAngle(glow->transform.localEulerAngles().z, 225), 0, 0.05f);
  EXPECT_EQ(Tweens::Count(), 2);
}

// Offers a plain float to animate and a component that a getter and setter tween can be tied to.
class Holder : public Component {
 public:
  float fill = 1;
};

TEST_F(TweenTest, ValuesThroughGetterAndSetter) {
  int coins = 0;
  std::vector<int> shown;
  Color c = Color::White();
  auto* h = obj->AddComponent<Holder>();
  // The int tween interpolates from 0 to 100 and hands whole numbers to the setter. The setter
  // runs once per frame, hence 60 entries, and the values must not step back.
  Tweens::To<int>([&] { return coins; },
                  [&](int v) {
                    coins = v;
                    shown.push_back(v);
                  },
                  100, 1.0f)
      .SetEase(Ease::Linear);
  Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color::Clear(), 1.0f)
      .SetEase(Ease::Linear);
  // The last argument names the object the tween belongs to. Here fill goes from 1 to 0.25 in 0.5
  // s, so halfway it is 0.625.
  Tweens::To([h] { return h->fill; }, [h](float v) { h->fill = v; }, 0.25f, 0.5f, h)
      .SetEase(Ease::Linear);
  RunSeconds(0.25f);
  EXPECT_EQ(coins, 25);
  EXPECT_NEAR(h->fill, 0.625f, 1e-4);
  RunSeconds(0.75f);
  EXPECT_EQ(coins, 100);
  EXPECT_EQ(shown.size(), 60u);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
  // The final value is compared exactly, so the last step has to deliver the end value itself and
  // not a rounded neighbour.
  EXPECT_EQ(c, Color::Clear());
  EXPECT_FLOAT_EQ(h->fill, 0.25f);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
  Object* button = Object::Create("button");
  Tween scaled = Tweens::MoveX(obj->transform, 10, 0.5f);
  bool clicked = false;
  Tween unscaled = Tweens::Scale(button->transform, 0.5f, 0.2f)
                       .SetEase(Ease::OutBack)
                       .SetUpdate(true)
                       .OnComplete([&] { clicked = true; });
  // Scaled time stops here, so the first tween must hold still while the one with SetUpdate(true)
  // runs to its end and reports completion.
  Time::timeScale = 0;
  RunSeconds(1.0f);
  EXPECT_EQ(X(), 0);
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(unscaled.IsActive());
  EXPECT_FLOAT_EQ(button->transform.localScale().x, 0.5f);
  Time::timeScale = 1;
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(TweenTest, TweensDieWithTheirTarget) {
  bool completed = false;
  Tween t = Tweens::MoveX(obj->transform, 10, 1.0f).OnComplete([&] { completed = true; });
  auto* h = obj->AddComponent<Holder>();
  // The lambdas hold a raw pointer to the component. Passing h as the owner ends the tween with
  // the component, before the setter could write through a dangling pointer.
  Tween v = Tweens::To([h] { return h->fill; }, [h](float x) { h->fill = x; }, 0.0f, 1.0f, h);
  Object* other = Object::Create("other");
  Tween kept = Tweens::MoveX(other->transform, 10, 1.0f);
  RunFrames(10);
  // Destruction is deferred to the end of the frame, which is why the tween is still active on the
  // next line.
  Object::Destroy(obj);
  EXPECT_TRUE(t.IsActive());
  RunFrames(1);  // destroyed at the end of this frame
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(v.IsActive());
  RunFrames(100);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(kept.IsActive());
  EXPECT_FLOAT_EQ(other->transform.position().x, 10);
  EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndOnce) {
  int completed = 0;
  Tween t = Tweens::MoveX(obj->transform, 10, 1.0f).OnComplete([&] { ++completed; });
  // Shares its target with t, so that the kill by target further down has something left to find.
  Tween other = Tweens::Scale(obj->transform, 3.0f, 1.0f).OnComplete([&] { ++completed; });
  Object* bystander = Object::Create("b");
  Tween safe = Tweens::MoveX(bystander->transform, 10, 1.0f);
  RunFrames(5);
  t.Kill(true);
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  // The handle is dead by now, so neither this nor Complete may report completion a second time.
  t.Kill(true);
  t.Complete();
  EXPECT_EQ(completed, 1);
  // By target, without completion.
  EXPECT_EQ(Tweens::Kill(obj), 1);
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(safe.IsActive());
  RunFrames(60);
  EXPECT_EQ(completed, 1);
  // The scale tween was killed five frames in without completing, so it must stay short of 3.
  EXPECT_LT(obj->transform.localScale().x, 3);
}

TEST_F(TweenTest, CompleteBeforeTheFirstUpdate) {
  obj->transform.SetPosition(Vec3(2, 0, 0));
  int completed = 0;
  Tweens::MoveX(obj->transform, 5, 1.0f).SetRelative().SetDelay(3).OnComplete([&] { ++completed; });
  // The tween is still in its delay and has not read its start value. Completing it has to read
  // the start first, giving 2 + 5 = 7. The transform serves as the kill target here.
  EXPECT_EQ(Tweens::Kill(obj->transform, true), 1);
  EXPECT_FLOAT_EQ(X(), 7);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  Tween t = Tweens::MoveX(obj->transform, 10, 1.0f).SetEase(Ease::Linear);
  RunSeconds(0.25f);
  // Paused time does not count: after a quarter second played, one paused and a half played, x is
  // at 7.5.
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  RunSeconds(1.0f);
  EXPECT_NEAR(X(), 2.5f, 1e-3);
  t.Play();
  RunSeconds(0.5f);
  EXPECT_NEAR(X(), 7.5f, 1e-3);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweens) {
  Object* b = Object::Create("b");
  Tween victim = Tweens::MoveX(b->transform, 100, 10.0f);
  std::vector<Tween> made;
  int chained = 0;
  Tweens::MoveX(obj->transform, 1, 0.1f).OnComplete([&] {
    victim.Kill();
    // Enough new records to move the storage under the running update.
    for (int i = 0; i < 300; ++i) made.push_back(Tweens::MoveY(b->transform, 1, 0.1f));
    Tweens::MoveX(obj->transform, 2, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
      ++chained;
      Tweens::KillAll();
    });
  });
  RunSeconds(0.1f);
  EXPECT_FALSE(victim.IsActive());
  // The 300 new tweens and the chained one are left; the victim and the finished tween no longer
  // count.
  EXPECT_EQ(Tweens::Count(), 301);
  EXPECT_FLOAT_EQ(X(), 1);
  RunFrames(1);
  // The chained move goes from 1 to 2 in 0.1 s, so a single frame covers a sixth of it.
  EXPECT_NEAR(X(), 1 + 1.0f / 6, 1e-3);  // started counting the update after its birth
  RunSeconds(0.1f);
  // KillAll is called from a completion callback, in the middle of an update, and must leave no
  // tween behind.
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(Tweens::Count(), 0);
  for (auto& t : made) EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ResetDropsEveryTween) {
  // This tween has no owner, so no target's destruction would end it; the reset has to drop it
  // directly.
  Tween t = Tweens::To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 5.0f);
  Tweens::MoveX(obj->transform, 1, 5.0f);
  EXPECT_EQ(Tweens::Count(), 2);
  Engine::Reset();
  EXPECT_EQ(Tweens::Count(), 0);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
