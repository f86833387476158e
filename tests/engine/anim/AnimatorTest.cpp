/*
 * Tests an animation state machine: clip time, events, fades, transitions, time scale,
 * deactivation and loading from a template. Most tests build an Animator through Make, which fills
 * it in between BeginConstruction and EndConstruction, then advance time with RunFrames or
 * RunSeconds. They check the current state and, where events matter, the names collected by an
 * EventLog on the same object. Time moves in frames of 1/60 s, so positions are compared with a
 * tolerance and runs stop clearly before or after a clip boundary.
 */
#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Counts the events it hears; can run an action on one of them.
class EventLog : public Component, public IAnimationEvents {
 public:
  std::vector<std::string> heard;
  std::string handles;  // only this name is claimed ("" = all)
  std::function<void(const std::string&)> action;
  bool OnAnimationEvent(const std::string& name) override {
    // Returning false tells the animator that this receiver doesn't claim the event, and the name
    // isn't recorded.
    if (!handles.empty() && name != handles) return false;
    // Recorded before the action runs, so an event whose action switches state is still in the
    // list.
    heard.push_back(name);
    if (action) action(name);
    return true;
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(heard.begin(), heard.end(), name));
  }
};

// Builds a state without mid-clip events; tests that need them, or endEveryLoop, set those on the
// result.
Animator::State S(std::string name, float length, bool loop, std::string onEnd = "") {
  Animator::State s;
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  s.onEnd = std::move(onEnd);
  return s;
}

class AnimatorTest : public testing_support::EngineTest {
 protected:
  // An animator set up before Awake, as content does it.
  Animator* Make(std::vector<Animator::State> states, Object* o = nullptr) {
    // Tests that listen for events pass in an object that already has an EventLog; otherwise each
    // call makes a new object.
    if (!o) o = Object::Create("Boss");
    o->BeginConstruction();
    auto* a = o->AddComponent<Animator>();
    a->states = std::move(states);
    // Runs before construction ends, so parameters and transitions are in place together with the
    // states. A test must therefore assign `setup` before it calls Make.
    setup(*a);
    o->EndConstruction();
    return a;
  }
  // Does nothing by default, because calling an empty std::function would throw.
  std::function<void(Animator&)> setup = [](Animator&) {};
};

TEST_F(AnimatorTest, CrossFadeThenClipEndFiresTheEventOnce) {
  Object* o = Object::Create("Boss");
  auto* events = o->AddComponent<EventLog>();
  auto* a = Make({S("idle", 1, true), S("birth", 2, false, "OnBirthComplite")}, o);
  // With no default state named, the first in the list is current.
  EXPECT_TRUE(a->IsName("idle"));
  RunSeconds(0.5f);

  a->CrossFade("birth", 0.25f);
  EXPECT_TRUE(a->IsName("birth"));
  EXPECT_EQ(a->GetCurrentStateName(), "birth");
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_EQ(a->GetPreviousStateName(), "idle");
  RunFrames(6);  // 0.1 s into the fade
  // 0.1 s of a 0.25 s fade gives weight 0.4, and 0.1 s of the 2 s clip gives position 0.05.
  EXPECT_NEAR(a->fadeWeight(), 0.4f, 0.05f);
  EXPECT_NEAR(a->normalizedTime(), 0.05f, 0.01f);
  a->CrossFade("birth", 0.25f);  // every frame, as game code does: no restart
  // 0.3 s in total, past the end of the fade. Had the repeated call restarted it, 0.2 s would
  // still be inside.
  RunSeconds(0.2f);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_EQ(a->fadeWeight(), 1.0f);

  RunSeconds(1.6f);  // 1.9 s in: not yet
  EXPECT_EQ(events->Count("OnBirthComplite"), 0);
  // 2.1 s in, past the 2 s clip, so the end event has fired.
  RunSeconds(0.2f);
  EXPECT_EQ(events->Count("OnBirthComplite"), 1);
  EXPECT_TRUE(a->IsFinished());
  EXPECT_EQ(a->clipPhase(), 1.0f);  // holds its last pose
  RunSeconds(5);
  EXPECT_EQ(events->Count("OnBirthComplite"), 1);
  EXPECT_EQ(events->heard.size(), 1u);
}

struct LoopCase {
  const char* name;
  bool endEveryLoop;
  float eventTime;  // < 0: no mid-clip event
  int ends, mids;   // expected after 3.5 clips
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class LoopEvents : public AnimatorTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopEvents, FireOncePerLoopOnlyWhenConfigured) {
  const LoopCase& c = GetParam();
  Object* o = Object::Create("Zombie");
  auto* events = o->AddComponent<EventLog>();
  // Every case names an end event, so the NoEndEvents case shows that a looping clip stays silent
  // without endEveryLoop.
  auto st = S("bite", 0.5f, true, "BiteEnd");
  st.endEveryLoop = c.endEveryLoop;
  if (c.eventTime >= 0) st.events.push_back({"DamageHostage", c.eventTime});
  Make({st}, o);
  RunSeconds(1.75f);
  EXPECT_EQ(events->Count("BiteEnd"), c.ends);
  EXPECT_EQ(events->Count("DamageHostage"), c.mids);
}

// The run covers 1.75 s of a 0.5 s clip. Ends fall at 0.5, 1.0 and 1.5 s, hence 3. Event times are
// fractions of the clip: 0.6 means 0.3 s in, so it fires at 0.3, 0.8 and 1.3 s, and the next at
// 1.8 s is too late. An event at 0 also fires when the state is first entered, hence 4.
INSTANTIATE_TEST_SUITE_P(Cases, LoopEvents,
                         ::testing::Values(LoopCase{"NoEndEvents", false, -1, 0, 0},
                                           LoopCase{"EndEveryLoop", true, -1, 3, 0},
                                           LoopCase{"MidClip", false, 0.6f, 0, 3},
                                           LoopCase{"AtStartEachLoop", false, 0, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, PlayStartsFromTheBeginningAndRestartsOnRequest) {
  Object* o = Object::Create("Soldier");
  auto* events = o->AddComponent<EventLog>();
  auto* a = Make({S("idle", 1, true), S("shoot", 1, false, "ShotDone")}, o);
  RunSeconds(0.3f);
  a->Play("shoot");
  EXPECT_EQ(a->normalizedTime(), 0);
  EXPECT_FALSE(a->IsInTransition());
  RunSeconds(0.6f);
  EXPECT_NEAR(a->normalizedTime(), 0.6f, 0.02f);
  a->Play("shoot");  // already playing: keeps going
  EXPECT_NEAR(a->normalizedTime(), 0.6f, 0.02f);
  // 1.1 s since the first Play, so the 1 s clip has ended. Had the second Play restarted it, only
  // 0.5 s would have passed and no event been heard.
  RunSeconds(0.5f);
  EXPECT_EQ(events->Count("ShotDone"), 1);

  a->Play("shoot", 0);  // explicit restart
  EXPECT_EQ(a->normalizedTime(), 0);
  EXPECT_FALSE(a->IsFinished());
  // The restarted clip runs to its end again and fires its event a second time.
  RunSeconds(1.1f);
  EXPECT_EQ(events->Count("ShotDone"), 2);
  a->Play("idle");
  EXPECT_TRUE(a->IsName("idle"));
  EXPECT_EQ(a->timeInState(), 0);
}

TEST_F(AnimatorTest, BoolsDriveTransitionsAndEventsCanResetThem) {
  // The rifle: "reload" true plays the reload clip, whose end calls ReloadDone, which clears it.
  Object* o = Object::Create("Rifle");
  auto* events = o->AddComponent<EventLog>();
  setup = [](Animator& a) {
    a.parameters.push_back({"reload", Animator::Parameter::Type::Bool, 0});
    Animator::Transition in;
    in.from = "idle";
    in.to = "reload";
    in.duration = 0.1f;
    // If passes while the bool is true, and IfNot, used for the way back, while it is false.
    in.conditions.push_back({"reload", Animator::Condition::Mode::If, 0});
    Animator::Transition out;
    out.from = "reload";
    out.to = "idle";
    out.conditions.push_back({"reload", Animator::Condition::Mode::IfNot, 0});
    a.transitions = {in, out};
  };
  auto* a = Make({S("idle", 1, true), S("reload", 1.5f, false, "ReloadDone")}, o);
  // Set after Make because it needs the animator. The only event in this test is ReloadDone, so
  // the action needn't look at the name.
  events->action = [a](const std::string&) { a->SetBool("reload", false); };
  EXPECT_FALSE(a->GetBool("reload"));
  RunSeconds(0.2f);
  EXPECT_TRUE(a->IsName("idle"));

  a->SetBool("reload", true);
  EXPECT_TRUE(a->GetBool("reload"));
  // Setting the bool doesn't switch the state by itself; the transition is taken when a frame
  // runs.
  RunFrames(1);
  EXPECT_TRUE(a->IsName("reload"));
  RunSeconds(1.6f);
  EXPECT_EQ(events->Count("ReloadDone"), 1);
  EXPECT_FALSE(a->GetBool("reload"));
  // The event cleared the bool at the clip's end; one more frame makes sure the way back has been
  // taken.
  RunFrames(1);
  EXPECT_TRUE(a->IsName("idle"));
  RunSeconds(2);
  EXPECT_TRUE(a->IsName("idle"));  // stays: nothing set it again
  EXPECT_EQ(events->Count("ReloadDone"), 1);

  // Undeclared parameters are kept and read back.
  a->SetBool("isActive", true);
  EXPECT_TRUE(a->GetBool("isActive"));
  // A parameter that was never declared or set reads as false.
  EXPECT_FALSE(a->GetBool("never-set"));
}

TEST_F(AnimatorTest, TriggersFloatsAndExitTimes) {
  setup = [](Animator& a) {
    a.parameters.push_back({"fire", Animator::Parameter::Type::Trigger, 0});
    Animator::Transition shoot;  // from any state
    shoot.to = "shoot";
    shoot.conditions.push_back({"fire", Animator::Condition::Mode::If, 0});
    Animator::Transition back;  // no conditions: at the clip's end
    back.from = "shoot";
    back.to = "idle";
    back.duration = 0.2f;
    Animator::Transition run;
    run.from = "idle";
    run.to = "run";
    // "speed" isn't declared above; SetFloat below is enough for the condition to see it.
    run.conditions.push_back({"speed", Animator::Condition::Mode::Greater, 0.5f});
    a.transitions = {shoot, back, run};
  };
  auto* a = Make({S("idle", 1, true), S("shoot", 0.5f, false), S("run", 1, true)});
  a->SetTrigger("fire");
  RunFrames(1);
  EXPECT_TRUE(a->IsName("shoot"));
  // Taking the transition resets the trigger. If it stayed set, the transition from any state
  // could be taken again.
  EXPECT_FALSE(a->GetBool("fire"));  // consumed
  // With the frame above, about 0.47 s of the 0.5 s clip: the transition without conditions still
  // waits. The next 0.1 s carries it past the end.
  RunSeconds(0.45f);
  EXPECT_TRUE(a->IsName("shoot"));
  RunSeconds(0.1f);
  EXPECT_TRUE(a->IsName("idle"));

  // 0.4 is below the threshold of 0.5, so 20 frames change nothing; 2 is above it.
  a->SetFloat("speed", 0.4f);
  RunFrames(20);
  EXPECT_TRUE(a->IsName("idle"));
  a->SetFloat("speed", 2);
  RunFrames(20);
  EXPECT_TRUE(a->IsName("run"));
  EXPECT_FLOAT_EQ(a->GetFloat("speed"), 2);
}

TEST_F(AnimatorTest, TimeScaleAndUnscaledAnimators) {
  auto* world = Make({S("idle", 1, true)});
  auto* ui = Make({S("Show", 1, false)});
  ui->updateUnscaled = true;
  ui->speed = 2;
  Time::timeScale = 0;
  RunSeconds(0.25f);
  EXPECT_EQ(world->normalizedTime(), 0);
  // The unscaled animator ignores the time scale of 0 but keeps its own speed: 0.25 s at speed 2
  // is half of the 1 s clip.
  EXPECT_NEAR(ui->normalizedTime(), 0.5f, 0.02f);
  Time::timeScale = 0.5f;
  RunSeconds(1);
  EXPECT_NEAR(world->normalizedTime(), 0.5f, 0.02f);
  EXPECT_NEAR(world->clipPhase(), 0.5f, 0.02f);
  // Two more seconds at half scale add one whole loop: normalizedTime goes on to 1.5 while
  // clipPhase is back at 0.5.
  RunSeconds(2);
  EXPECT_NEAR(world->clipPhase(), 0.5f, 0.02f);  // wraps on a loop
  EXPECT_NEAR(world->normalizedTime(), 1.5f, 0.03f);
  // The scale is a static value that reaches beyond this test's animators, so it is put back to 1.
  Time::timeScale = 1;
}

TEST_F(AnimatorTest, DeactivationRestartsUnlessKeepingState) {
  auto* plain = Make({S("Idle", 1, true), S("ZeroAmmo", 1, true)});
  auto* keeper = Make({S("Idle", 1, true), S("ZeroAmmo", 1, true)});
  keeper->keepStateOnDisable = true;
  for (auto* a : {plain, keeper}) {
    a->Play("ZeroAmmo");
    a->SetBool("flag", true);
  }
  RunSeconds(0.5f);
  for (auto* a : {plain, keeper}) a->gameObject()->SetActive(false);
  RunSeconds(0.5f);
  // Still the 0.5 s played before hiding; the 0.5 s spent inactive added nothing.
  EXPECT_NEAR(keeper->normalizedTime(), 0.5f, 0.02f);  // inactive: frozen
  for (auto* a : {plain, keeper}) a->gameObject()->SetActive(true);
  // Without keepStateOnDisable, showing the object again returns to the first state and forgets
  // the bool; the keeper has both as they were.
  EXPECT_TRUE(plain->IsName("Idle"));
  EXPECT_FALSE(plain->GetBool("flag"));
  EXPECT_TRUE(keeper->IsName("ZeroAmmo"));
  EXPECT_TRUE(keeper->GetBool("flag"));

  // Played while hidden, then shown (the cinematic bars): the state sticks.
  plain->gameObject()->SetActive(false);
  // A Play made while inactive takes precedence over the return to the first state.
  plain->Play("ZeroAmmo");
  plain->gameObject()->SetActive(true);
  EXPECT_TRUE(plain->IsName("ZeroAmmo"));
}

TEST_F(AnimatorTest, HandlersThatSwitchStateStopTheRestAndMissingReceiversWarnOnce) {
  Object* o = Object::Create("Toast");
  auto* events = o->AddComponent<EventLog>();
  // The events are added out of time order on purpose for the check below: "First" is due at 0.8
  // of the clip, 0.4 s in, and "Second" at 1.0, the same moment as the end event.
  auto hide = S("Hide", 0.5f, false, "OnToastEnd");
  hide.events.push_back({"Second", 1.0f});
  hide.events.push_back({"First", 0.8f});
  auto* a = Make({S("IdleToast", 1, true), hide}, o);
  events->handles = "First";
  events->action = [a](const std::string&) { a->Play("IdleToast"); };
  a->Play("Hide");
  RunSeconds(1);  // one 1 s step would pass all three; "First" switches away
  EXPECT_EQ(events->heard, std::vector<std::string>{"First"});
  EXPECT_TRUE(a->IsName("IdleToast"));

  // Without the action nothing leaves the state, so the clip can run to its end.
  events->action = nullptr;
  a->Play("Hide");
  std::vector<std::string> heard;
  // A listener hears every name, including the two that the EventLog still refuses.
  a->AddListener([&](const std::string& n) { heard.push_back(n); });
  RunSeconds(0.6f);
  EXPECT_EQ(heard, (std::vector<std::string>{"First", "Second", "OnToastEnd"}));  // time order

  // With no listener and no receiver claiming it, one warning per name.
  Object* lone = Object::Create("Lone");
  auto* b = Make({S("Hide", 0.1f, false, "Nobody")}, lone);
  // Twice the clip's length, so its end event fires; the explicit restart below makes it fire
  // again, yet there is still one warning.
  RunSeconds(0.2f);
  b->Play("Hide", 0);
  RunSeconds(0.2f);
  EXPECT_EQ(log.Count("'Nobody' has no receiver"), 1);
  // An unknown name leaves the current state alone, and asking again doesn't repeat the warning.
  b->Play("Missing");
  b->Play("Missing");
  EXPECT_EQ(log.Count("no state 'Missing'"), 1);
  EXPECT_TRUE(b->IsName("Hide"));
}

// Points Resources at a temporary directory, so a test can write its own prefab and load it as
// content.
class AnimatorContentTest : public AnimatorTest {
 protected:
  void SetUp() override {
    AnimatorTest::SetUp();
    // The prefab names its components by type, so EventLog has to be registered before one is
    // instantiated.
    TypeRegistry::Register<EventLog>("EventLog");
    // The process id keeps test processes running at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("ironpost-anim-" + std::to_string(::getpid()));
    fs::create_directories(dir / "prefabs");
    Resources::SetRoot(dir.string());
  }
  void TearDown() override {
    AnimatorTest::TearDown();
    // The root is static, so it goes back to the real assets before the directory is removed.
    Resources::SetRoot(testing_support::AssetsDir());
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(AnimatorContentTest, StatesAndTransitionsComeFromTheTemplate) {
  // The stream is a temporary: it closes at the end of this statement, so the file is complete
  // before it is loaded.
  std::ofstream(dir / "prefabs/Boss.json") << R"({"objects": [{"id": 1, "name": "Boss",
    "components": [{"type": "EventLog"}, {"type": "Animator", "fields": {
      "defaultState": "birth", "speed": 2,
      "states": [{"name": "idle", "length": 1, "loop": true},
                 {"name": "birth", "length": 3, "onEnd": "OnBirthComplite"}],
      "parameters": [{"name": "walk", "type": 0}],
      "transitions": [{"from": "birth", "to": "idle", "hasExitTime": true, "exitTime": 1,
                       "duration": 0.2}]}}]}]})";
  // Makes sure the prefab is read from the new file and not from an earlier cached load.
  Resources::ClearCache();
  Object* boss = Instantiate(Prefab("prefabs/Boss"));
  ASSERT_NE(boss, nullptr);
  auto* a = boss->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->states.size(), 2u);
  // defaultState wins over the order of the list, where "idle" comes first.
  EXPECT_TRUE(a->IsName("birth"));
  EXPECT_FLOAT_EQ(a->currentClipLength(), 3);
  RunSeconds(1.6f);  // speed 2: the 3 s clip ends after 1.5 s
  EXPECT_EQ(boss->GetComponent<EventLog>()->Count("OnBirthComplite"), 1);
  // exitTime is a fraction of the clip, so 1 leaves "birth" at its end, after the end event. The
  // 0.2 s fade into "idle" is still running when this frame is done.
  RunFrames(1);
  EXPECT_TRUE(a->IsName("idle"));
  EXPECT_TRUE(a->IsInTransition());
}

}  // namespace
