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
  // After the last Step: the scene's file and why its content could not be built (every
  // problem, one a line), or an empty reason when it was built.
  virtual std::string File() const { return ""; }
  virtual std::string Failure() const { return ""; }
};

// A scene whose content could not be built (a missing or broken file).
struct SceneLoadFailure {
  std::string scene;   // the name asked for
  std::string file;    // its file, for the player and the log
  std::string reason;  // every problem, one a line
  std::string back;    // the last scene that loaded well, other than this one; "" if none
};

struct AsyncOperation {
  float progress = 0;  // 0..1
  bool isDone = false;
  // While false, the scene waits at 0.9 (built) without replacing the current one.
  bool allowSceneActivation = true;
  bool failed = false;  // not in the build list, or its content could not be built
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

  // A scene that fails to build still replaces the current one (the player is never left on a
  // half-gone scene), as an empty scene named as asked; one log line names the file and the
  // problems, and the handler fills the scene (the UI installs an error screen with a way back).
  using FailureHandler = std::function<void(Scene& target, const SceneLoadFailure& failure)>;
  static void SetFailureHandler(FailureHandler handler);
  // The last scene that loaded well, or "".
  static const std::string& LastGoodScene();

  // Installs the frame hook; called once by the app (and by tests after Engine::Reset).
  static void Install();
};

}  // namespace engine
