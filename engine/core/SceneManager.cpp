/*
 * Turns load requests into a queued build job and swaps the finished scene in during the frame's
 * scene-load phase. Enqueue creates the job and an empty scene, StepLoads feeds the job, and
 * Activate makes the scene current and reports the result. The queue holds at most one load,
 * because a new accepted request clears it. All of this shares one static state, with no locking.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Work per frame for async loads: one build step.
struct Load {
  std::string name;
  int buildIndex;
  std::unique_ptr<SceneBuildJob> job;
  // Filled while inactive and owned here until Activate hands it to the engine.
  std::unique_ptr<Scene> scene;
  // Shared with the caller, who reads progress and may hold back activation.
  std::shared_ptr<AsyncOperation> op;
  bool async;
};

struct State {
  std::vector<std::string> buildList;
  SceneManager::JobFactory factory;
  std::vector<Load> queue;
  std::map<int, std::function<void(Scene&)>> loaded;
  int nextId = 1;
  int hook = 0;
  SceneManager::FailureHandler failure;
  std::vector<std::string> good;  // scenes that loaded well, the latest last, each once
};

State& S() {
  static State s;
  return s;
}

// The order matters: the scene becomes active before Finish wakes its objects, and the operation
// is marked done before listeners and completed run, so they see a finished load.
void Activate(Load& l) {
  Scene* fresh = l.scene.release();
  Engine::ReplaceActiveScene(fresh);
  l.job->Finish(*fresh);
  auto& s = S();
  std::string reason = l.job->Failure();
  if (reason.empty()) {
    // Removing the name first keeps it once and moves it to the back: A, B becomes B, A after
    // loading A.
    s.good.erase(std::remove(s.good.begin(), s.good.end(), l.name), s.good.end());
    s.good.push_back(l.name);
  } else {
    SceneLoadFailure f{l.name, l.job->File(), reason, ""};
    // Walks from newest to oldest: with A, B recorded and B failing, back becomes A.
    for (auto it = s.good.rbegin(); it != s.good.rend() && f.back.empty(); ++it)
      if (*it != l.name) f.back = *it;
    // Indents the further problems in the log. Each newline grows to three characters, and
    // stepping by 3 passes it, so it is not found again.
    std::string lines = reason;
    for (size_t p = 0; (p = lines.find('\n', p)) != std::string::npos; p += 3)
      lines.replace(p, 1, "\n  ");
    Log::Error("Scene '" + l.name + "' could not be loaded from " + f.file + "; showing " +
               (f.back.empty() ? "an error screen with a way out"
                               : "an error screen back to '" + f.back + "'") +
               ":\n  " + lines);
    // Runs before the listeners, so they see the scene as the handler filled it.
    if (s.failure) s.failure(*fresh, f);
    l.op->failed = true;
  }
  fresh->SetLoaded(true);
  l.op->progress = 1;
  l.op->isDone = true;
  // Iterates over a copy, so a listener may add or remove listeners; one removed during the round
  // is still called in it.
  auto listeners = S().loaded;
  for (auto& [id, fn] : listeners) fn(*fresh);
  if (l.op->completed) l.op->completed();
}

std::shared_ptr<AsyncOperation> Enqueue(const std::string& name, bool async) {
  auto op = std::make_shared<AsyncOperation>();
  auto& s = S();
  // May be -1: the factory, not the build list, decides whether a name can load.
  int index = SceneManager::BuildIndexOf(name);
  std::unique_ptr<SceneBuildJob> job = s.factory ? s.factory(name) : nullptr;
  // Returns before the queue is cleared, so a refused request leaves a waiting load in place.
  if (!job) {
    Log::Error("Scene '" + name + "' couldn't be loaded: it is not in the build list");
    op->failed = true;
    op->isDone = true;
    return op;
  }
  // A newer request replaces one that has not started activating.
  s.queue.clear();
  s.queue.push_back({name, index, std::move(job), std::make_unique<Scene>(name, index), op, async});
  return op;
}

void StepLoads() {
  auto& s = S();
  if (s.queue.empty()) return;
  Load& l = s.queue.front();
  if (!l.async) {
    while (l.job->Step(*l.scene) < 1.0f) {
    }
    // Taken out of the queue before activation, because callbacks may request another scene, and
    // that clears the queue.
    Load done = std::move(l);
    s.queue.erase(s.queue.begin());
    Activate(done);
    return;
  }
  // Building covers the first 0.9 of progress: a step returning 0.5 shows 0.45, and 1 shows 0.9.
  // From then on the job is not stepped again, and the load waits only for allowSceneActivation.
  float p = l.op->progress < 0.9f ? l.job->Step(*l.scene) : 1.0f;
  l.op->progress = std::min(p, 1.0f) * 0.9f;
  if (p >= 1.0f && l.op->allowSceneActivation) {
    Load done = std::move(l);
    s.queue.erase(s.queue.begin());
    Activate(done);
  }
}

}  // namespace

void SceneManager::SetBuildList(std::vector<std::string> names) {
  S().buildList = std::move(names);
}
const std::vector<std::string>& SceneManager::BuildList() { return S().buildList; }
void SceneManager::SetJobFactory(JobFactory f) { S().factory = std::move(f); }

int SceneManager::BuildIndexOf(const std::string& name) {
  auto& b = S().buildList;
  auto it = std::find(b.begin(), b.end(), name);
  return it == b.end() ? -1 : static_cast<int>(it - b.begin());
}

static std::string NameAt(int index) {
  auto& b = S().buildList;
  return index >= 0 && index < static_cast<int>(b.size()) ? b[static_cast<size_t>(index)] : "";
}

void SceneManager::LoadScene(const std::string& name) { Enqueue(name, false); }
void SceneManager::LoadScene(int i) { Enqueue(NameAt(i), false); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Enqueue(name, true);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int i) {
  return Enqueue(NameAt(i), true);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  auto op = Enqueue(name, false);
  if (op->failed) return false;
  StepLoads();
  // True means the scene was activated, even if its content failed to build.
  return op->isDone;
}

Scene* SceneManager::GetActiveScene() { return Engine::ActiveScene(); }
bool SceneManager::IsLoading() { return !S().queue.empty(); }

int SceneManager::OnSceneLoaded(std::function<void(Scene&)> fn) {
  // Ids only grow, so the map calls listeners in the order they registered.
  int id = S().nextId++;
  S().loaded[id] = std::move(fn);
  return id;
}
void SceneManager::RemoveOnSceneLoaded(int id) { S().loaded.erase(id); }

void SceneManager::SetFailureHandler(FailureHandler handler) { S().failure = std::move(handler); }

// The reference may point into the history, so copy it before another load changes that.
const std::string& SceneManager::LastGoodScene() {
  static const std::string none;
  return S().good.empty() ? none : S().good.back();
}

void SceneManager::Install() {
  auto& s = S();
  if (s.hook) return;
  s.hook = Engine::AddHook(Engine::Phase::SceneLoad, [] { StepLoads(); });
  // A reset drops the pending load and the history but keeps the build list, factory, listeners
  // and failure handler.
  Engine::AddHook(Engine::Phase::Reset, [] {
    S().queue.clear();
    S().good.clear();
  });
}

}  // namespace engine
