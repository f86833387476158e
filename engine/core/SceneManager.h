#pragma once
// Scenes by name and build index. Loads happen in the scene-load step of a frame, never in the
// middle of an Update: LoadScene takes effect at the start of the next frame; LoadSceneAsync
// spreads its work over frames and reports progress.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

// Builds one scene's objects, a slice of work per Step. The content loader provides these.
class SceneBuildJob {
 public:
  virtual ~SceneBuildJob() = default;
  // Does a slice of the work into the (not yet active) scene; returns progress 0..1, where 1
  // means everything is built.
  virtual float Step(Scene& target) = 0;
  // Wakes the built objects once the scene has become active.
  virtual void Finish(Scene& target) = 0;
};

struct AsyncOperation {
  float progress = 0;  // 0..1
  bool isDone = false;
  // While false, the scene waits at 0.9 (built) without replacing the current one.
  bool allowSceneActivation = true;
  bool failed = false;
  std::function<void()> completed;
};

class SceneManager {
 public:
  using JobFactory = std::function<std::unique_ptr<SceneBuildJob>(const std::string& name)>;
  // Scene names in build order (index 0 is the entry scene).
  static void SetBuildList(std::vector<std::string> names);
  static const std::vector<std::string>& BuildList();
  static void SetJobFactory(JobFactory factory);
  static int BuildIndexOf(const std::string& name);

  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Builds and activates the scene now (start-up and tests; not from inside Update).
  static bool LoadSceneNow(const std::string& name);

  static Scene* GetActiveScene();
  static bool IsLoading();
  // Called after each scene becomes active (e.g. to run start-up services once).
  static int OnSceneLoaded(std::function<void(Scene&)> fn);
  static void RemoveOnSceneLoaded(int id);

  // Installs the frame hook; called once by the app (and by tests after Engine::Reset).
  static void Install();
};

}  // namespace engine
