/*
 * Checks when components receive their callbacks by having small probe components append strings
 * to one shared log, which is then compared with an exact expected sequence. Fixture frames are
 * stepped by count or by seconds, so a test knows which passes have run before it looks. The
 * comparisons cover order as well as content: a missing, extra or swapped callback fails them.
 * Tests with several stages empty the log between stages so that each expectation lists only what
 * the latest step caused.
 */
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Lives outside the components because OnDestroy entries are read after the component that wrote
// them is gone.
std::vector<std::string> g_events;
using Events = std::vector<std::string>;

// The id is read when a callback fires, not when the component is added. Renaming it after
// AddComponent therefore leaves the Awake and OnEnable entries under the default "r".
class Recorder : public Component {
 public:
  Recorder() = default;
  explicit Recorder(std::string name) : id(std::move(name)) {}
  std::string id = "r";
  void Awake() override { g_events.push_back(id + ".Awake"); }
  void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
  void Start() override { g_events.push_back(id + ".Start"); }
  void Update() override { g_events.push_back(id + ".Update"); }
  void LateUpdate() override { g_events.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_events.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  // The log is a global and would carry entries from one test into the next. Clearing it after the
  // base setup gives an empty start whatever that setup did.
  void SetUp() override {
    EngineTest::SetUp();
    g_events.clear();
  }
};

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdate) {
  Object* o = Object::Create("a");
  o->AddComponent<Recorder>();
  // Awake and OnEnable arrive inside AddComponent, before any frame has run.
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  RunFrames(2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                "r.LateUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallbacksUntilActivated) {
  Object* parent = Object::Create("p");
  // The parent is switched off before the child exists, so the child is never active in the
  // hierarchy. That holds back even Awake, which otherwise comes with AddComponent.
  parent->SetActive(false);
  Object* child = Object::Create("c", &parent->transform);
  child->AddComponent<Recorder>();
  RunFrames(3);
  EXPECT_TRUE(g_events.empty());
  parent->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
  Object* o = Object::Create("a");
  // The raw pointer must not be followed once the object is gone; the Ref can still be asked and
  // turns false.
  Ref<Object> ref = o;
  o->AddComponent<Recorder>();
  RunFrames(1);
  g_events.clear();
  Object::Destroy(o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  RunFrames(1);
  EXPECT_FALSE(ref);
  // Neither Update nor LateUpdate shows up, although a whole frame ran after the Destroy call.
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  Object* o = Object::Create("a");
  Ref<Object> ref = o;
  Object::Destroy(o, 1.0f);
  // 0.9 s falls short of the 1.0 s delay and the total of 1.1 s passes it. The 0.1 s margins keep
  // rounding in the summed frame times from deciding the result.
  RunSeconds(0.9f);
  EXPECT_TRUE(ref);
  RunSeconds(0.2f);
  EXPECT_FALSE(ref);
}

// --- activation ---

TEST_F(LifecycleTest, DeactivationSendsOnDisableAndReactivationOnEnable) {
  Object* o = Object::Create("a");
  o->AddComponent<Recorder>();
  RunFrames(1);
  g_events.clear();
  o->SetActive(false);
  // OnDisable is sent from within SetActive, with no frame in between.
  EXPECT_EQ(g_events, Events{"r.OnDisable"});
  RunFrames(2);
  EXPECT_EQ(g_events, Events{"r.OnDisable"});  // no updates while inactive
  o->SetActive(true);
  RunFrames(1);
  // No second Awake or Start.
  EXPECT_EQ(g_events, (Events{"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ChildrenFollowTheirParentsActiveFlag) {
  Object* parent = Object::Create("p");
  parent->AddComponent<Recorder>()->id = "p";
  Object* child = Object::Create("c", &parent->transform);
  child->AddComponent<Recorder>()->id = "c";
  RunFrames(1);
  g_events.clear();

  parent->SetActive(false);
  // The parent's component is told before the child's.
  EXPECT_EQ(g_events, (Events{"p.OnDisable", "c.OnDisable"}));
  // Switching the parent off leaves the child's own flag set; only its state in the hierarchy
  // changes.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  g_events.clear();

  child->SetActive(false);  // already out of the hierarchy: nothing to send
  // The child's own flag is now clear, so reactivating the parent brings back the parent alone.
  parent->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(g_events, (Events{"p.OnEnable", "p.Update", "p.LateUpdate"}));
  g_events.clear();
  child->SetActive(true);
  EXPECT_EQ(g_events, Events{"c.OnEnable"});
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  Object* hidden = Object::Create("hidden");
  hidden->SetActive(false);
  Object* o = Object::Create("o");
  o->AddComponent<Recorder>();
  RunFrames(1);
  g_events.clear();
  // The object's own flag is untouched by the move. Its state is worked out again from the new
  // parent, and moving it to the root at the end enables it again at once.
  o->transform.SetParent(&hidden->transform);
  EXPECT_EQ(g_events, Events{"r.OnDisable"});
  o->transform.SetParent(nullptr);
  EXPECT_EQ(g_events, (Events{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentsSkipUpdatesAndStartWhenEnabled) {
  Object* o = Object::Create("a");
  auto* r = o->AddComponent<Recorder>();
  r->SetEnabled(false);
  EXPECT_EQ(g_events, (Events{"r.Awake", "r.OnEnable", "r.OnDisable"}));
  g_events.clear();
  RunFrames(2);
  EXPECT_TRUE(g_events.empty());
  // Start is held back, not lost: it comes in the first frame after the component is enabled,
  // ahead of Update.
  EXPECT_FALSE(r->started());
  r->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(g_events, (Events{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

// A component whose object is inactive waits for Start however many frames pass, and starts on
// the first frame its object is active again.
TEST_F(LifecycleTest, ComponentsWaitingOnInactiveObjectsStartOnceActive) {
  struct Case {
    const char* name;
    bool underInactiveParent;  // else its own flag is cleared after the component is added
    bool moveOut;              // activated by a move under an active parent
  };
  const Case cases[] = {
      {"its own flag, cleared before its first frame", false, false},
      {"its parent's flag", true, false},
      {"moved under an active parent", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* parent = Object::Create("parent");
    Object* elsewhere = Object::Create("elsewhere");
    Object* self = Object::Create("self", &parent->transform);
    // Order matters here. Switching the parent off before AddComponent means Awake and OnEnable
    // are still owed, while clearing the object's own flag afterwards means both were already
    // delivered.
    if (c.underInactiveParent) parent->SetActive(false);
    auto* r = self->AddComponent<Recorder>();
    if (!c.underInactiveParent) self->SetActive(false);
    RunFrames(3);
    EXPECT_FALSE(r->started());
    g_events.clear();
    // In the move case the old parent stays inactive, so only the new place in the hierarchy can
    // activate the object.
    if (c.moveOut)
      self->transform.SetParent(&elsewhere->transform);
    else if (c.underInactiveParent)
      parent->SetActive(true);
    else
      self->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(r->started());
    // Awake and OnEnable (if not delivered yet) come first; then this frame's passes.
    ASSERT_GE(g_events.size(), 3u);
    // Only the last three entries are compared because the lead-in differs: the first case logs
    // OnEnable before them (4 entries), the others Awake and OnEnable (5). The size assertion
    // above keeps end() - 3 inside the vector.
    EXPECT_EQ(Events(g_events.end() - 3, g_events.end()),
              (Events{"r.Start", "r.Update", "r.LateUpdate"}));
    // The cases share one scene, and a Recorder left alive would log into the next case. After a
    // move the object hangs under elsewhere, so both roots have to go.
    Object::Destroy(parent);
    Object::Destroy(elsewhere);
    RunFrames(1);
  }
}

// --- adding during a frame ---

class Spawner : public Component {
 public:
  int frames = 0;
  void Update() override {
    // Spawns in the first Update only; otherwise every later frame would add more recorders and
    // the second expectation would not hold.
    if (++frames != 1) return;
    g_events.push_back("spawn");
    // One component joins the object being updated and the other a new object, so both kinds of
    // growth happen in the middle of the Update pass.
    gameObject()->AddComponent<Recorder>("same");
    Object::Create("other")->AddComponent<Recorder>("other");
  }
};

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  Object::Create("s")->AddComponent<Spawner>();
  RunFrames(1);
  // Woken at once, but their first Update waits for their Start in the next frame.
  EXPECT_EQ(g_events,
            (Events{"spawn", "same.Awake", "same.OnEnable", "other.Awake", "other.OnEnable"}));
  g_events.clear();
  RunFrames(1);
  // Each pass covers both components before the next begins, rather than one component running
  // Start, Update and LateUpdate in a row.
  EXPECT_EQ(g_events, (Events{"same.Start", "other.Start", "same.Update", "other.Update",
                              "same.LateUpdate", "other.LateUpdate"}));
}

// Logs nothing itself, so the expected sequence holds only the entries of the component it adds.
class StartAdder : public Component {
 public:
  void Start() override { gameObject()->AddComponent<Recorder>("late"); }
};

TEST_F(LifecycleTest, ComponentsAddedDuringStartStartInTheSameFrame) {
  Object::Create("s")->AddComponent<StartAdder>();
  RunFrames(1);
  // A component added during the Start pass is still started by that pass, in contrast to one
  // added during Update.
  EXPECT_EQ(g_events, (Events{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                              "late.LateUpdate"}));
}

// --- one frame, in order ---

class Phases : public Component {
 public:
  void Start() override {
    g_events.push_back("Start");
    StartCoroutine(Loop());
  }
  void FixedUpdate() override { g_events.push_back("FixedUpdate"); }
  void Update() override { g_events.push_back("Update"); }
  void LateUpdate() override { g_events.push_back("LateUpdate"); }
  void OnDestroy() override { g_events.push_back("OnDestroy"); }
  // Never returns by itself; it stops when its component is destroyed. Waiting before logging
  // means the frame that starts it has no "routine" entry.
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      g_events.push_back("routine");
    }
  }
};

TEST_F(LifecycleTest, AFrameRunsItsPhasesInOrder) {
  std::vector<int> hooks;
  const std::pair<Engine::Phase, const char*> phases[] = {
      {Engine::Phase::Input, "input"},     {Engine::Phase::SceneLoad, "load"},
      {Engine::Phase::Physics, "physics"}, {Engine::Phase::Tweens, "tweens"},
      {Engine::Phase::Render, "render"},   {Engine::Phase::FrameEnd, "end"}};
  // The returned ids are kept for removal at the end. Each hook copies its name pointer, since the
  // loop's binding is gone by the time the hook runs.
  for (auto& [phase, name] : phases)
    hooks.push_back(Engine::AddHook(phase, [n = name] { g_events.push_back(n); }));

  Object* o = Object::Create("a");
  o->AddComponent<Phases>();
  RunFrames(1, 0.02f);  // exactly one fixed step
  // The routine started in Start waits for the next frame.
  EXPECT_EQ(g_events, (Events{"input", "load", "Start", "FixedUpdate", "physics", "Update",
                              "tweens", "LateUpdate", "render", "end"}));
  g_events.clear();
  // Marked for destruction: no more FixedUpdate, Update or LateUpdate; its routines run until
  // the object is gone at the end of the frame.
  Object::Destroy(o);
  RunFrames(1, 0.02f);
  // Start is absent because it ran a frame earlier. OnDestroy lands after rendering but ahead of
  // the FrameEnd hook, so that hook already sees the object destroyed.
  EXPECT_EQ(g_events, (Events{"input", "load", "physics", "routine", "tweens", "render",
                              "OnDestroy", "end"}));
  g_events.clear();
  RunFrames(1, 0.02f);
  EXPECT_EQ(g_events, (Events{"input", "load", "physics", "tweens", "render", "end"}));
  // The hooks write to the shared log, so any left registered could add entries to later tests.
  for (int id : hooks) Engine::RemoveHook(id);
}

TEST_F(LifecycleTest, RoutinesRunAfterUpdateAndBeforeLateUpdate) {
  Object::Create("a")->AddComponent<Phases>();
  // The second frame brings the total to 0.02, one full step, so FixedUpdate appears once and
  // ahead of that frame's Update.
  RunFrames(2, 0.01f);  // half a fixed step a frame: the first frame has none
  EXPECT_EQ(g_events, (Events{"Start", "Update", "LateUpdate", "FixedUpdate", "Update", "routine",
                              "LateUpdate"}));
}

TEST_F(LifecycleTest, ApplicationEventsReachActiveEnabledComponentsOnly) {
  struct Focus : Component {
    // Each component keeps its own record, which shows who received the event; all three outlive
    // the checks, so no global is needed.
    std::vector<bool> got;
    void OnApplicationFocus(bool f) override { got.push_back(f); }
  };
  auto* a = Object::Create("a")->AddComponent<Focus>();
  Object* hidden = Object::Create("b");
  auto* b = hidden->AddComponent<Focus>();
  hidden->SetActive(false);
  auto* c = Object::Create("c")->AddComponent<Focus>();
  c->SetEnabled(false);
  // Delivery happens during the call, as no frame runs before the checks.
  Engine::SendApplicationFocus(false);
  Engine::SendApplicationFocus(true);
  EXPECT_EQ(a->got, (std::vector<bool>{false, true}));
  EXPECT_TRUE(b->got.empty());
  EXPECT_TRUE(c->got.empty());
}

}  // namespace
