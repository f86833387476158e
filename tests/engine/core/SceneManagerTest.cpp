// Scene changes: async progress, activation, what survives, what is destroyed, reloads.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Lifecycle events land in this shared log in the order they happen. A step job builds each scene
// from objects carrying a probe, the probes write here, and the tests read the log to see what was
// woken, started or destroyed by a load. The fixture loads "Menu" first and clears the log, so
// every test begins in a running scene with no entries.
std::vector<std::string> g_log;

// Logs the events that come once in a component's life as "<id>.<event>". Updates are only
// counted, so they don't flood the log.
class Probe : public Component {
 public:
  explicit Probe(std::string n = "probe") : id(std::move(n)) {}
  std::string id;
  int updates = 0;
  void Awake() override { g_log.push_back(id + ".Awake"); }
  void Start() override { g_log.push_back(id + ".Start"); }
  void Update() override { ++updates; }
  void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

// Builds "<scene>/<i>" objects, one per step, the way the content loader does: in the scene
// that is not active yet, woken only once it is.
class StepJob : public SceneBuildJob {
 public:
  StepJob(std::string scene, int count) : scene_(std::move(scene)), count_(count) {}
  // Makes at most one object per call and returns the share built so far: with a count of 2 it
  // gives 0.5, then 1. A count of 0 gives 1 at once, which also avoids dividing zero by zero.
  float Step(Scene& target) override {
    if (made_ < count_) {
      Object* o = target.NewObject(scene_ + "/" + std::to_string(made_));
      // Must come before the component is added, so that the probe's Awake is held back until
      // Finish.
      o->BeginConstruction();
      o->AddComponent<Probe>(o->name);
      built_.push_back(o);
      ++made_;
    }
    return count_ == 0 ? 1.0f : static_cast<float>(made_) / static_cast<float>(count_);
  }
  // Wakes the objects in the order they were built. The pointers are only borrowed, so the objects
  // must still exist when this runs.
  void Finish(Scene&) override {
    for (Object* o : built_) o->EndConstruction();
  }

 private:
  std::string scene_;
  int count_;
  int made_ = 0;
  std::vector<Object*> built_;
};

class SceneManagerTest : public testing_support::EngineTest {
 protected:
  // The job factory has to be in place before the first load. The extra frame lets the Menu probes
  // start, so that clearing the log afterwards leaves only events caused by the test itself.
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    SceneManager::SetBuildList({"Menu", "Level", "Big"});
    SceneManager::SetJobFactory([](const std::string& name) -> std::unique_ptr<SceneBuildJob> {
      int index = SceneManager::BuildIndexOf(name);
      // A name outside the build list gets no job.
      if (index < 0) return nullptr;
      // "Big" takes ten steps so that a test can watch it half built; the other scenes take two.
      return std::make_unique<StepJob>(name, name == "Big" ? 10 : 2);
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    RunFrames(1);
    g_log.clear();
  }
  // Covers the active scene only, so objects moved to the persistent scene do not appear. The
  // tests compare the order too, which is the order of creation.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& o : SceneManager::GetActiveScene()->objects()) out.push_back(o->name);
    return out;
  }
};

TEST_F(SceneManagerTest, LoadSceneNowBuildsAndWakesTheScene) {
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
  EXPECT_TRUE(SceneManager::GetActiveScene()->isLoaded());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Menu/0", "Menu/1"}));
  EXPECT_NE(Object::Find("Menu/1"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressThenActivates) {
  // The reference turns false when the old object dies, which shows that the Menu scene is kept
  // until the new one takes over.
  Ref<Object> old = Object::Find("Menu/0");
  int completed = 0;
  auto op = SceneManager::LoadSceneAsync("Big");
  op->completed = [&] { ++completed; };
  EXPECT_EQ(op->progress, 0);
  EXPECT_TRUE(SceneManager::IsLoading());

  std::vector<float> progress;
  int frames = 0;
  // The limit keeps a load that never finishes from hanging the test.
  while (!op->isDone && frames < 100) {
    RunFrames(1);
    ++frames;
    progress.push_back(op->progress);
    if (!op->isDone) {
      EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu") << "activated too early";
      EXPECT_TRUE(old);
      EXPECT_EQ(Object::Find("Big/0"), nullptr) << "a scene being built is not findable";
    }
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(frames, 10);  // one step a frame
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.front(), 0);
  // The last entry but one is from the frame before activation. Nine of ten steps are done by
  // then, and progress may not pass 0.9 until the scene is active.
  EXPECT_LE(progress[progress.size() - 2], 0.9f);
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(SceneManager::IsLoading());

  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Big");
  EXPECT_FALSE(old);  // the old scene's objects are gone
  EXPECT_EQ(Names().size(), 10u);
  // Woken on activation and started in that same frame.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Menu/0.OnDestroy"), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Big/9.Awake"), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Big/9.Start"), 1);
  // Exactly one update means the scene was activated before the Update phase of the frame in which
  // the load finished.
  EXPECT_EQ(Object::Find("Big/3")->GetComponent<Probe>()->updates, 1);
}

TEST_F(SceneManagerTest, ActivationWaitsAtNinetyPercentWhileHeldBack) {
  auto op = SceneManager::LoadSceneAsync("Level");
  // "Level" is built after two steps, so ten frames leave it ready and waiting on this flag alone.
  // Once the flag is set, a single frame completes the change.
  op->allowSceneActivation = false;
  RunFrames(10);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_TRUE(g_log.empty()) << "nothing of the new scene is woken yet";
  op->allowSceneActivation = true;
  RunFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
}

TEST_F(SceneManagerTest, LoadSceneTakesEffectAtTheStartOfTheNextFrame) {
  // The call only files the request, so Menu is still active right after it. The next frame then
  // runs both build steps at once, where an async load would spend a frame on each.
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Level/0", "Level/1"}));
}

TEST_F(SceneManagerTest, DontDestroyOnLoadObjectsSurviveWithTheirChildren) {
  class Ticker : public Component {
   public:
    int ticks = 0;
    // Starts the endless routine once, so its tick count shows whether it was interrupted or
    // started again.
    void Start() override { StartCoroutine(Tick()); }
    Routine Tick() {
      for (;;) {
        co_await NextFrame();
        ++ticks;
      }
    }
  };
  Object* keeper = Object::Create("Keeper");
  auto* ticker = keeper->AddComponent<Ticker>();
  Object* child = Object::Create("KeeperChild", &keeper->transform);
  Object::DontDestroyOnLoad(child);  // moves its whole root
  Object* later = Object::Create("Later");
  // Added after its new parent was marked, so this checks that reparenting alone is enough to make
  // an object survive.
  later->transform.SetParent(&keeper->transform);  // joins the keeper's scene
  Object* plain = Object::Create("Plain");
  // The references tell afterwards which objects lived. The raw pointers may only be used for
  // those that did.
  Ref<Object> rk = keeper, rc = child, rl = later, rp = plain;
  RunFrames(2);
  // The baseline is read here so that the later check needs only the difference: three frames of
  // loading must add exactly three ticks, including the frame in which the scenes change.
  int ticks = ticker->ticks;

  auto op = SceneManager::LoadSceneAsync("Level");
  RunFrames(3);
  ASSERT_TRUE(op->isDone);
  ASSERT_TRUE(rk);
  ASSERT_TRUE(rc);
  ASSERT_TRUE(rl);
  EXPECT_FALSE(rp);
  EXPECT_EQ(keeper->scene(), Engine::PersistentScene());
  EXPECT_EQ(later->scene(), Engine::PersistentScene());
  EXPECT_EQ(keeper->transform.childCount(), 2);
  EXPECT_EQ(Object::Find("KeeperChild"), child);
  EXPECT_EQ(ticker->ticks, ticks + 3) << "its routine kept running through the load";

  // And through a second change.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  EXPECT_TRUE(rk);
  // Finding the same component again shows that it was carried over and not built anew.
  EXPECT_EQ(Object::FindObjectOfType<Ticker>(), ticker);
}

TEST_F(SceneManagerTest, AnObjectLeavingASurvivorStaysInItsNewScene) {
  Object* keeper = Object::Create("Keeper");
  Object::DontDestroyOnLoad(keeper);
  Object* child = Object::Create("Child", &keeper->transform);
  Object* level = Object::Find("Menu/0");
  // The child was born under a survivor. Moving it below a Menu object takes it into the active
  // scene, so it must be destroyed with that scene.
  child->transform.SetParent(&level->transform);
  EXPECT_EQ(child->scene(), SceneManager::GetActiveScene());
  Ref<Object> rc = child;
  ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  EXPECT_FALSE(rc);
  EXPECT_EQ(keeper->transform.childCount(), 0);
}

TEST_F(SceneManagerTest, ReloadingTheActiveSceneBuildsItAfresh) {
  Ref<Object> old = Object::Find("Menu/0");
  int loadedEvents = 0;
  std::string loadedName;
  int id = SceneManager::OnSceneLoaded([&](Scene& s) {
    ++loadedEvents;
    loadedName = s.name();
  });
  SceneManager::LoadScene(SceneManager::GetActiveScene()->name());
  RunFrames(1);
  // The listener captures locals by reference, so it has to be removed before they go out of
  // scope.
  SceneManager::RemoveOnSceneLoaded(id);
  EXPECT_FALSE(old);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Menu/0", "Menu/1"}));
  EXPECT_NE(Object::Find("Menu/0"), nullptr);
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_EQ(loadedName, "Menu");
  // The log was cleared after the first load, so one OnDestroy belongs to the old object and one
  // Start to its replacement of the same name.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Menu/0.OnDestroy"), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Menu/0.Start"), 1);
}

TEST_F(SceneManagerTest, ANewerRequestReplacesAPendingOne) {
  auto first = SceneManager::LoadSceneAsync("Big");
  RunFrames(2);
  // Replaces the first load after two of its ten steps. Three frames are enough for the two steps
  // of "Level". The check on the log looks for "Big/" at position 0 of each line, so an event from
  // any abandoned object would fail it.
  auto second = SceneManager::LoadSceneAsync("Level");
  RunFrames(3);
  EXPECT_TRUE(second->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
  // The half-built scene was thrown away without waking any of it.
  for (const std::string& line : g_log) EXPECT_EQ(line.rfind("Big/", 0), std::string::npos) << line;
}

TEST_F(SceneManagerTest, AnUnknownSceneFailsAndKeepsTheCurrentOne) {
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  // The failure is known as soon as the call returns; no frame has run yet.
  EXPECT_TRUE(op->failed);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(log.Contains("Nowhere"));
  // The build list has three entries, so this index is out of range. The frames after it give a
  // deferred request time to do damage, and the scene must stay as it was.
  SceneManager::LoadScene(17);
  RunFrames(2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(SceneManagerTest, EngineResetClearsSurvivorsToo) {
  Object* keeper = Object::Create("Keeper");
  Object::DontDestroyOnLoad(keeper);
  Ref<Object> rk = keeper;
  // A scene load spares the persistent scene, but a reset empties both scenes.
  Engine::Reset();
  EXPECT_FALSE(rk);
  EXPECT_TRUE(Engine::PersistentScene()->objects().empty());
  EXPECT_TRUE(Engine::ActiveScene()->objects().empty());
}

}  // namespace
