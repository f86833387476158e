#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

class Recorder : public Component {
 public:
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
  void SetUp() override {
    EngineTest::SetUp();
    g_events.clear();
  }
};

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdate) {
  Object* o = Object::Create("a");
  o->AddComponent<Recorder>();
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  RunFrames(2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                "r.LateUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallbacksUntilActivated) {
  Object* parent = Object::Create("p");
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
  Ref<Object> ref = o;
  o->AddComponent<Recorder>();
  RunFrames(1);
  g_events.clear();
  Object::Destroy(o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  Object* o = Object::Create("a");
  Ref<Object> ref = o;
  Object::Destroy(o, 1.0f);
  RunSeconds(0.9f);
  EXPECT_TRUE(ref);
  RunSeconds(0.2f);
  EXPECT_FALSE(ref);
}

}  // namespace
