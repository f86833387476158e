/*
 * Runs tween sequences through simulated frames and checks where the target stands and which
 * callbacks have fired at chosen times. The fixture supplies a target object, linear move tweens
 * whose positions can be worked out by hand, and a shared event list that callbacks append to.
 * Each test builds its sequence first and then advances time, because a sequence that has started
 * refuses further children. The tests cover timeline layout, loops, unscaled time, killing,
 * completing and nesting.
 */
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SequenceTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    obj = Object::Create("target");
  }
  Vec3 P() const { return obj->transform.position(); }
  // Linear easing replaces the default OutQuad, so that the expected position is simply distance
  // times elapsed fraction.
  Tween MoveX(float to, float d) {
    return Tweens::MoveX(obj->transform, to, d).SetEase(Ease::Linear);
  }
  Tween MoveY(float to, float d) {
    return Tweens::MoveY(obj->transform, to, d).SetEase(Ease::Linear);
  }
  Object* obj = nullptr;
  std::vector<std::string> events;
  // The text is captured by value, but the list is reached through this, so the callback must not
  // run after the fixture is gone.
  std::function<void()> Note(std::string s) {
    return [this, s] { events.push_back(s); };
  }
};

TEST_F(SequenceTest, AppendJoinAndInsertLayOutTheTimeline) {
  Object* other = Object::Create("other");
  Sequence s = Tweens::Sequence();
  // MoveX takes 0 to 1 s and the joined scale starts with it, ending at 0.5 s. MoveY is appended
  // at 1 to 2 s, and the inserted MoveZ covers 0.5 to 1.5 s without lengthening the 2 s total.
  s.Append(MoveX(10, 1.0f))
      .Join(Tweens::Scale(other->transform, 3.0f, 0.5f).SetEase(Ease::Linear))
      .Append(MoveY(4, 1.0f))
      .Insert(0.5f, Tweens::MoveZ(other->transform, 6, 1.0f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  EXPECT_EQ(Tweens::Count(), 1);  // the children belong to the sequence
  RunSeconds(0.25f);
  EXPECT_NEAR(P().x, 2.5f, 1e-3);
  EXPECT_NEAR(other->transform.localScale().x, 2.0f, 1e-3);
  EXPECT_FLOAT_EQ(other->transform.position().z, 0);
  // Now at 0.75 s: MoveZ is a quarter through its second, so z is 6 * 0.25 = 1.5, while MoveY has
  // yet to begin.
  RunSeconds(0.5f);
  EXPECT_NEAR(P().x, 7.5f, 1e-3);
  EXPECT_FLOAT_EQ(other->transform.localScale().x, 3.0f);
  EXPECT_NEAR(other->transform.position().z, 1.5f, 1e-3);
  EXPECT_FLOAT_EQ(P().y, 0);
  RunSeconds(0.75f);
  EXPECT_FLOAT_EQ(P().x, 10);
  EXPECT_NEAR(P().y, 2, 1e-3);
  EXPECT_FLOAT_EQ(other->transform.position().z, 6);
  EXPECT_TRUE(s.IsActive());
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(P().y, 4);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(SequenceTest, LaterTweensStartFromWhereEarlierOnesEnded) {
  Sequence s = Tweens::Sequence();
  // The relative move reads its start when its turn comes, at x = 10, and so ends at 15. Reading
  // it while the sequence was being built would give 5.
  s.Append(MoveX(10, 0.5f)).Append(MoveX(5, 0.5f).SetRelative());
  RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(P().x, 15);
}

TEST_F(SequenceTest, CallbacksAndIntervalsFireInOrder) {
  Sequence s = Tweens::Sequence();
  // PrependInterval shifts what is already placed by 0.25 s. That puts "a" at 0.25, "quarter" at
  // 0.5, "b" and the start of the move at 0.75, and "c" at 1.25.
  s.AppendCallback(Note("a"))
      .AppendInterval(0.5f)
      .AppendCallback(Note("b"))
      .Append(MoveX(1, 0.5f).OnComplete(Note("tween")))
      .AppendCallback(Note("c"))
      .InsertCallback(0.25f, Note("quarter"))
      .PrependInterval(0.25f)
      .OnStepComplete(Note("step"))
      .OnComplete(Note("done"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  // This extra frame keeps the later samples one frame past each boundary, so the checks do not
  // depend on a callback firing exactly on its time.
  RunFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{}));
  RunSeconds(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"a"}));
  RunSeconds(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "quarter"}));
  RunSeconds(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "quarter", "b"}));
  EXPECT_NEAR(P().x, 1.0f / 30, 1e-3);  // one frame into the tween
  // At the shared end time the child's own completion comes first, then the callback appended
  // after it, then the sequence's step and completion.
  RunSeconds(0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "quarter", "b", "tween", "c", "step", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ABigStepStillRunsEverythingInOrder) {
  Sequence s = Tweens::Sequence();
  s.Append(MoveX(3, 0.1f).OnComplete(Note("x")))
      .AppendCallback(Note("mid"))
      .Append(MoveY(3, 0.1f).OnComplete(Note("y")))
      .OnComplete(Note("done"));
  // One 0.3 s frame passes the whole 0.2 s timeline, yet the callbacks must still run in timeline
  // order and both moves must reach their ends.
  RunFrames(1, 0.3f);
  EXPECT_EQ(events, (std::vector<std::string>{"x", "mid", "y", "done"}));
  EXPECT_FLOAT_EQ(P().x, 3);
  EXPECT_FLOAT_EQ(P().y, 3);
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildren) {
  int steps = 0;
  Sequence s = Tweens::Sequence();
  s.AppendCallback(Note("begin"))
      .Append(MoveX(10, 1.0f))
      .SetLoops(2, LoopType::Restart)
      .OnStepComplete([&] { ++steps; });
  RunSeconds(0.5f);
  EXPECT_NEAR(P().x, 5, 1e-3);
  // At 1.5 s the second pass is half done. The children were rewound, so x is 5 again and "begin"
  // has fired a second time.
  RunSeconds(1.0f);
  EXPECT_NEAR(P().x, 5, 1e-3);  // second pass from the same start
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "begin"}));
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(P().x, 10);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwards) {
  Sequence s = Tweens::Sequence();
  // One pass lasts 2 s, and the second runs the timeline in reverse: at 2.5 s the timeline stands
  // at 4 - 2.5 = 1.5 s, and at 3.5 s it stands at 0.5 s, with y back at 0 and x halfway home.
  s.Append(MoveX(10, 1.0f)).Append(MoveY(10, 1.0f)).SetLoops(2, LoopType::Yoyo);
  RunSeconds(1.5f);
  EXPECT_NEAR(P().y, 5, 1e-3);
  RunSeconds(1.0f);
  EXPECT_NEAR(P().y, 5, 1e-3);
  EXPECT_FLOAT_EQ(P().x, 10);
  RunSeconds(1.0f);
  EXPECT_NEAR(P().x, 5, 1e-3);
  EXPECT_FLOAT_EQ(P().y, 0);
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(P().x, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, UnscaledSequenceRunsWhilePaused) {
  Sequence s = Tweens::Sequence();
  // SetUpdate(true) on the sequence is enough; its child move needs no setting of its own to
  // advance at time scale 0.
  s.Append(MoveX(4, 0.5f)).AppendCallback(Note("shown")).SetUpdate(true);
  Sequence scaled = Tweens::Sequence();
  scaled.AppendInterval(0.1f).AppendCallback(Note("scaled"));
  Time::timeScale = 0;
  RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(P().x, 4);
  EXPECT_EQ(events, (std::vector<std::string>{"shown"}));
  EXPECT_TRUE(scaled.IsActive());
}

TEST_F(SequenceTest, DiesWhenAChildsTargetIsDestroyed) {
  Object* panel = Object::Create("panel");
  Sequence s = Tweens::Sequence();
  s.Append(MoveX(1, 0.5f))
      .Append(Tweens::MoveX(panel->transform, 3, 0.5f))
      .AppendCallback(Note("after"))
      .OnComplete(Note("done"));
  RunSeconds(0.25f);
  // The panel goes at 0.25 s, before its own tween has had its turn at 0.5 s. The sequence still
  // dies as a whole, and neither "after" nor "done" is reported.
  Object::Destroy(panel);
  RunSeconds(2.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(SequenceTest, KillByTargetAndCompleteFromACallback) {
  Sequence s = Tweens::Sequence();
  s.SetTarget(obj).Append(MoveX(10, 1.0f)).AppendCallback(Note("end")).OnComplete(Note("done"));
  Sequence killer = Tweens::Sequence();
  // Completing s from inside another sequence's callback jumps it to the end at once, firing its
  // remaining callback and then OnComplete.
  killer.AppendInterval(0.5f).AppendCallback([&] { s.Complete(); });
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(P().x, 10);
  EXPECT_EQ(events, (std::vector<std::string>{"end", "done"}));
  EXPECT_FALSE(s.IsActive());

  Sequence again = Tweens::Sequence();
  again.SetTarget(obj).Append(MoveX(0, 1.0f)).OnComplete(Note("again"));
  // The nested move is not counted apart from its sequence, so the result is 1. Without completion
  // x stays at 10 and "again" is not recorded.
  EXPECT_EQ(Tweens::Kill(obj), 1);
  RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(P().x, 10);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(SequenceTest, SequencesNestAndEaseTheirTimeline) {
  Sequence inner = Tweens::Sequence();
  inner.Append(MoveX(10, 1.0f)).AppendCallback(Note("inner"));
  Sequence outer = Tweens::Sequence();
  outer.AppendCallback(Note("start"))
      .Append(inner)
      .Append(MoveY(4, 1.0f))
      .SetEase(Ease::InQuad)
      .OnComplete(Note("done"));
  EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
  // InQuad eases the outer timeline as a whole, so the children are placed by eased time instead
  // of elapsed time.
  RunSeconds(1.0f);
  // Timeline time is 2 * 0.5^2 = 0.5 s.
  EXPECT_NEAR(P().x, 5, 1e-2);
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(P().x, 10);  // 2 * 0.75^2 = 1.125 s
  // At 1.125 s of timeline time MoveY is 0.125 s in, giving 4 * 0.125 = 0.5.
  EXPECT_NEAR(P().y, 0.5f, 1e-2);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "inner"}));
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(P().y, 4);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "inner", "done"}));
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheirSequence) {
  Tween child = MoveX(10, 1.0f);
  Sequence s = Tweens::Sequence();
  s.Append(child);
  EXPECT_TRUE(child.IsNested());
  // Both calls are ignored while the tween is nested; otherwise the move would not reach 5 half a
  // second later.
  child.Kill();
  child.Pause();
  RunSeconds(0.5f);
  EXPECT_TRUE(child.IsActive());
  EXPECT_NEAR(P().x, 5, 1e-3);
  // A started sequence no longer changes, and a tween joins one sequence only.
  s.Append(MoveY(1, 1.0f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Sequence other = Tweens::Sequence();
  // The child already belongs to s, so this append is refused with a log message and leaves the
  // new sequence empty.
  other.Append(child);
  EXPECT_FLOAT_EQ(other.Duration(), 0);
  EXPECT_TRUE(log.Contains("cannot"));
  // Killing the sequence is what ends its children.
  s.Kill();
  EXPECT_FALSE(child.IsActive());
}

}  // namespace
