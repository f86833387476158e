// Timed routines: each kind of wait, nesting, and what ends them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// Marks when a routine's frame is destroyed (its locals die with it).
struct Alive {
  // The count is shared with the test, so it can still be read after the frame holding this object
  // is gone.
  std::shared_ptr<int> count;
  // Only this constructor adds one, while the destructor of an implicit copy would still take one
  // away. An Alive must therefore stay a plain, uncopied local.
  explicit Alive(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
  ~Alive() { --*count; }
};

// Owns the routines under test. Their bodies write to this component's log and frame counter, so
// what a test reads there shows how far each routine got.
class Runner : public Component {
 public:
  Events log;
  // Held by shared pointer so that a test can copy it and go on reading the count after this
  // component is destroyed.
  std::shared_ptr<int> frames = std::make_shared<int>(0);

  // Stamps each entry with the frame it was made in: "done@30" was noted in frame 30, and "@0"
  // means no frame had run yet.
  void Note(const std::string& what) {
    log.push_back(what + "@" + std::to_string(Time::frameCount));
  }

  Routine Seconds(float s) {
    Note("start");
    co_await WaitSeconds(s);
    Note("done");
  }
  Routine Realtime(float s) {
    Note("start");
    co_await WaitSecondsRealtime(s);
    Note("done");
  }
  // Notes after each wait, so the starting frame leaves no entry. Started at frame 0 with n = 3 it
  // gives tick@1, tick@2 and tick@3; with n = 0 it ends without waiting.
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      Note("tick");
    }
  }
  // The predicate is taken by value, so it outlives the caller's temporary. Whatever it captures
  // by reference must still live as long as the routine waits.
  Routine Until(std::function<bool()> p) {
    co_await WaitUntil(std::move(p));
    Note("until");
  }
  Routine While(std::function<bool()> p) {
    co_await WaitWhile(std::move(p));
    Note("while");
  }
  // The local raises the count as soon as the routine starts, and only destroying the frame lowers
  // it, since the loop never ends. The wait comes first, so k resumed frames add exactly k.
  Routine Forever(std::shared_ptr<int> alive) {
    Alive a(alive);
    for (;;) {
      co_await NextFrame();
      ++*frames;
    }
  }
  Routine Child(int n) {
    Note("child");
    for (int i = 0; i < n; ++i) co_await NextFrame();
    Note("child end");
  }
  // Awaits child routines directly, so each must end before the next line runs. Only the waits
  // inside the children take up frames.
  Routine Parent(int n) {
    Note("parent");
    co_await Child(n);
    Note("parent after");
    co_await Child(0);  // ends at once: no frame in between
    Note("parent end");
  }
  Routine Nested3() {
    Note("outer");
    co_await Parent(1);
    Note("outer end");
  }
  // Joins a routine that was started on its own, where Parent runs its children as part of itself.
  Routine WaitFor(RoutineHandle h) {
    co_await h;
    Note("joined");
  }
};

class RoutineTest : public testing_support::EngineTest {
 protected:
  Runner* MakeRunner(const char* name = "runner") {
    Object* o = Object::Create(name);
    return o->AddComponent<Runner>();
  }
};

// No frame is run here, so "start@0" can only come from StartCoroutine itself running the body up
// to its wait.
TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  Runner* r = MakeRunner();
  RoutineHandle h = r->StartCoroutine(r->Seconds(0.5f));
  EXPECT_EQ(r->log, Events{"start@0"});
  EXPECT_TRUE(h.IsRunning());
  EXPECT_EQ(Routines::Count(), 1u);
}

// Frames of 1/60 s until the wait ends, for each wait and time scale.
struct WaitCase {
  const char* name;
  bool realtime;
  float seconds;
  float timeScale;
  int frames;  // -1: not within 3 seconds
  friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, EndsAfterItsTime) {
  const WaitCase& c = GetParam();
  Runner* r = MakeRunner();
  // Set before the routine starts, so the whole wait runs under the scale of the case.
  Time::timeScale = c.timeScale;
  RoutineHandle h = r->StartCoroutine(c.realtime ? r->Realtime(c.seconds) : r->Seconds(c.seconds));
  int frame = 0;
  // 180 frames of 1/60 s are 3 seconds. The bound ends the loop for the paused case, whose routine
  // never finishes.
  while (h.IsRunning() && frame < 180) {
    RunFrames(1);
    ++frame;
  }
  if (c.frames < 0) {
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(r->log, Events{"start@0"});
  } else {
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(frame, c.frames);
    // The outer parentheses keep the preprocessor from splitting the braced list into extra macro
    // arguments at its comma.
    EXPECT_EQ(r->log, (Events{"start@0", "done@" + std::to_string(c.frames)}));
  }
}

// Scaled waits count scaled time: at half speed a frame adds 1/120 s, so 0.5 s takes 60 frames.
// Realtime waits ignore the scale, so 1 s takes 60 frames even at double speed.
const WaitCase kWaits[] = {
    {"Scaled", false, 0.5f, 1, 30},
    {"ScaledHalfSpeed", false, 0.5f, 0.5f, 60},
    {"ScaledPaused", false, 0.5f, 0, -1},
    {"RealtimePaused", true, 0.5f, 0, 30},
    {"RealtimeDoubleSpeed", true, 1, 2, 60},
    {"ZeroSeconds", false, 0, 1, 1},  // still waits for the next frame's routine step
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

// The three waits use up frames 1 to 3. The two frames after that show that a finished routine
// adds nothing and is no longer counted.
TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->Frames(3));
  RunFrames(5);
  EXPECT_EQ(r->log, (Events{"tick@1", "tick@2", "tick@3"}));
  EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, StartedDuringUpdateWaitsForTheNextFrame) {
  struct Starter : Runner {
    void Update() override {
      // The body reaches its first wait inside frame 2. That same frame must not satisfy the wait,
      // so the ticks fall in frames 3 and 4.
      if (Time::frameCount == 2) StartCoroutine(Frames(2));
    }
  };
  auto* r = Object::Create("s")->AddComponent<Starter>();
  RunFrames(5);
  EXPECT_EQ(r->log, (Events{"tick@3", "tick@4"}));
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckEveryFrame) {
  Runner* r = MakeRunner();
  bool flag = false;
  // The two predicates are opposites, so one flag holds both routines back. It flips between
  // frames 3 and 4, and both end at the next check, in frame 4.
  r->StartCoroutine(r->Until([&] { return flag; }));
  r->StartCoroutine(r->While([&] { return !flag; }));
  RunFrames(3);
  EXPECT_TRUE(r->log.empty());
  flag = true;
  RunFrames(1);
  EXPECT_EQ(r->log, (Events{"until@4", "while@4"}));
}

TEST_F(RoutineTest, NestedRoutinesHandBackInTheFrameTheyEnd) {
  Runner* r = MakeRunner();
  // The first child's two waits end in frame 2. The parent then goes on in that frame, and as the
  // second child has no wait, everything left is stamped @2.
  RoutineHandle h = r->StartCoroutine(r->Parent(2));
  RunFrames(4);
  EXPECT_EQ(r->log, (Events{"parent@0", "child@0", "child end@2", "parent after@2", "child@2",
                            "child end@2", "parent end@2"}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, ThreeLevelsOfNesting) {
  Runner* r = MakeRunner();
  // A single wait at the innermost level holds up all three. Once it ends in frame 1, each level
  // hands back to the one above without spending another frame.
  r->StartCoroutine(r->Nested3());
  RunFrames(3);
  EXPECT_EQ(r->log, (Events{"outer@0", "parent@0", "child@0", "child end@1", "parent after@1",
                            "child@1", "child end@1", "parent end@1", "outer end@1"}));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
  Runner* r = MakeRunner();
  RoutineHandle worker = r->StartCoroutine(r->Frames(2));
  r->StartCoroutine(r->WaitFor(worker));
  RunFrames(4);
  // Asserted rather than expected, because the lines below index into the log.
  ASSERT_EQ(r->log.size(), 3u);
  EXPECT_EQ(r->log[1], "tick@2");
  // The worker makes its last tick and ends in frame 2, and the routine waiting on it goes on in
  // that same frame.
  EXPECT_EQ(r->log[2], "joined@2");
}

// --- what ends a routine ---

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutine) {
  Runner* r = MakeRunner();
  auto alive = std::make_shared<int>(0);
  RoutineHandle a = r->StartCoroutine(r->Forever(alive));
  RoutineHandle b = r->StartCoroutine(r->Frames(3));
  RunFrames(1);
  // Both routines have resumed once by now. The first stays at that one count, while the second
  // adds two more ticks and reaches three log entries.
  r->StopCoroutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  RunFrames(3);
  EXPECT_EQ(*r->frames, 1);
  EXPECT_EQ(*alive, 0);  // its frame, and the locals in it, are gone
  EXPECT_EQ(r->log.size(), 3u);
}

TEST_F(RoutineTest, StopAllCoroutinesEndsEveryRoutineOfThatComponent) {
  Runner* r = MakeRunner();
  Runner* other = MakeRunner("other");
  // One count serves all three routines: it stands at 3 once they start and must drop to 1 when
  // the two on the first runner are stopped.
  auto alive = std::make_shared<int>(0);
  r->StartCoroutine(r->Forever(alive));
  r->StartCoroutine(r->Forever(alive));
  other->StartCoroutine(other->Forever(alive));
  RunFrames(1);
  r->StopAllCoroutines();
  RunFrames(2);
  EXPECT_EQ(*alive, 1);
  EXPECT_EQ(*r->frames, 2);  // both ran once
  EXPECT_EQ(*other->frames, 3);
}

// Each way of losing the owner ends the routine for good.
struct EndCase {
  const char* name;
  // May destroy the runner it is given, so the caller must not use that pointer afterwards.
  std::function<void(Runner*)> end;
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class RoutineEndTest : public RoutineTest, public ::testing::WithParamInterface<EndCase> {};

// The runner's object sits under a parent so that the cases can end the routine from the
// component, its object or the object above.
TEST_P(RoutineEndTest, RoutineDiesWithItsOwner) {
  Object* parent = Object::Create("parent");
  Object* o = Object::Create("o", &parent->transform);
  Runner* r = o->AddComponent<Runner>();
  // A raw pointer cannot tell that its object is gone. This reference can, and it guards the use
  // of the objects at the end.
  Ref<Object> ro = o;
  auto alive = std::make_shared<int>(0);
  // Copied out because the component may be destroyed before the count is read again.
  auto frames = r->frames;
  RoutineHandle h = r->StartCoroutine(r->Forever(alive));
  RunFrames(2);
  EXPECT_EQ(*frames, 2);
  GetParam().end(r);
  RunFrames(3);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(*alive, 0);
  EXPECT_LE(*frames, 3);  // at most the frame in which it ended
  EXPECT_EQ(Routines::Count(), 0u);
  // Coming back does not bring the routine back.
  if (ro) {
    o->SetActive(true);
    parent->SetActive(true);
    RunFrames(2);
    EXPECT_LE(*frames, 3);
  }
}

const EndCase kEnds[] = {
    {"ObjectDestroyed", [](Runner* r) { Object::Destroy(r->gameObject()); }},
    {"ParentDestroyed", [](Runner* r) { Object::Destroy(r->transform().parent()->gameObject()); }},
    {"ComponentDestroyed", [](Runner* r) { Object::Destroy(r); }},
    {"ObjectDeactivated", [](Runner* r) { r->gameObject()->SetActive(false); }},
    {"ParentDeactivated",
     [](Runner* r) { r->transform().parent()->gameObject()->SetActive(false); }},
    {"DeactivatedAndBackAtOnce",
     [](Runner* r) {
       // Both calls fall between two frames, so an engine that only looked at the active state
       // once a frame would miss the change. The routine has to end at the deactivation itself.
       r->gameObject()->SetActive(false);
       r->gameObject()->SetActive(true);
     }},
};

INSTANTIATE_TEST_SUITE_P(Ends, RoutineEndTest, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DisablingTheComponentLetsItsRoutinesGoOn) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->Frames(2));
  // Disabling differs from deactivating the object: the ticks of frames 1 and 2 both still arrive.
  r->SetEnabled(false);
  RunFrames(2);
  EXPECT_EQ(r->log.size(), 2u);
}

TEST_F(RoutineTest, ARoutineStartedOnAnInactiveObjectNeverRuns) {
  Runner* r = MakeRunner();
  r->gameObject()->SetActive(false);
  // A zero wait still logs "start" at once if the body runs at all, so the empty log shows that it
  // was never entered.
  RoutineHandle h = r->StartCoroutine(r->Seconds(0));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(r->log.empty());
  r->gameObject()->SetActive(true);
  RunFrames(2);
  EXPECT_TRUE(r->log.empty());
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwner) {
  struct SelfDestruct : Runner {
    Routine Go() {
      co_await NextFrame();
      // The routine is still running here and uses its component on the next line, so the owner
      // has to last until the routine gives up control. The wait after that is never resumed.
      Object::Destroy(gameObject());
      Note("after destroy");
      co_await NextFrame();
      Note("never");
    }
  };
  auto* s = Object::Create("s")->AddComponent<SelfDestruct>();
  Ref<Object> obj = s->gameObject();
  s->StartCoroutine(s->Go());
  RunFrames(3);
  EXPECT_FALSE(obj);
  EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, EngineResetDestroysEveryRoutine) {
  Runner* r = MakeRunner();
  auto alive = std::make_shared<int>(0);
  for (int i = 0; i < 5; ++i) r->StartCoroutine(r->Forever(alive));
  EXPECT_EQ(*alive, 5);
  // The test's own share of the count outlives the reset, so it can show that all five frames were
  // destroyed. The runner itself must not be used after this.
  Engine::Reset();
  EXPECT_EQ(*alive, 0);
  EXPECT_EQ(Routines::Count(), 0u);
}

}  // namespace
