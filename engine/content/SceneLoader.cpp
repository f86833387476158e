/*
 * Turns a scene's JSON document into objects in three steps and gives the scene manager a factory
 * for such jobs. InstallSceneLoader must run first, since the factory accepts just the names in
 * the build list. Each stage of a job leaves its result in a member for the next one: the text,
 * then the template, then the built objects, which Finish wakes. An error ends the job early with
 * its message in Failure().
 */
#include "engine/content/SceneLoader.h"

#include <nlohmann/json.hpp>

#include "engine/content/Json.h"
#include "engine/content/Resources.h"
#include "engine/content/Settings.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

// Read, parse, build: one step a frame when loaded asynchronously. Problems are not logged
// here: the scene manager reports them in one line and shows the error screen.
class JsonSceneJob : public SceneBuildJob {
 public:
  explicit JsonSceneJob(std::string name)
      : name_(std::move(name)), file_("scenes/" + name_ + ".json") {}

  // The return value is progress: 0.3, 0.6, then 1. A failure returns 1 too, so a caller tells the
  // two apart by Failure() being non-empty.
  float Step(Scene& target) override {
    switch (stage_) {
      case 0: {
        std::string file = Resources::FindFile("scenes/" + name_, {".json"});
        if (file.empty()) return Fail("the file is missing");
        if (!Resources::ReadText(file, text_)) return Fail("the file cannot be read");
        stage_ = 1;
        return 0.3f;
      }
      case 1: {
        std::string error;
        tmpl_ = Template::Parse(file_, text_, error);
        text_.clear();
        if (!tmpl_) return Fail(error);
        stage_ = 2;
        return 0.6f;
      }
      case 2: {
        std::vector<std::string> errors;
        built_ = BuildDocument(*tmpl_, &target, nullptr, errors);
        tmpl_.reset();
        // Errors are joined one to a line, and what could be built stays in built_ all the same.
        for (auto& e : errors) failure_ += (failure_.empty() ? "" : "\n") + e;
        stage_ = 3;
        return 1;
      }
      default:
        return 1;
    }
  }

  void Finish(Scene&) override {
    // A scene load is a good moment for the disk sync the settings store defers.
    Settings::Checkpoint();
    WakeObjects(built_);
    built_.clear();
  }

  std::string File() const override { return file_; }
  std::string Failure() const override { return failure_; }

 private:
  float Fail(const std::string& why) {
    failure_ = why;
    stage_ = 3;
    return 1;
  }
  // Must stay declared before file_, whose initializer reads it.
  std::string name_;
  std::string file_;
  int stage_ = 0;
  std::string text_;
  std::shared_ptr<Template> tmpl_;
  std::vector<Object*> built_;
  std::string failure_;
};

}  // namespace

bool InstallSceneLoader() {
  std::vector<std::string> names;
  std::string file = Resources::FindFile("scenes/build", {".json"});
  std::string text;
  bool ok = !file.empty() && Resources::ReadText(file, text);
  if (ok) {
    nlohmann::json j;
    std::string why;
    ok = ParseJson(text, j, why) && j.is_array();
    if (ok)
      for (auto& n : j)
        if (n.is_string()) names.push_back(n.get<std::string>());
  }
  if (!ok) Log::Error("scenes/build.json is missing or not a list of scene names");
  // Runs after a failure too, with an empty list. Entries that are not strings were skipped and
  // take no index: ["Menu", 3, "End"] installs two names.
  SceneManager::SetBuildList(names);
  SceneManager::SetJobFactory([](const std::string& name) -> std::unique_ptr<SceneBuildJob> {
    if (SceneManager::BuildIndexOf(name) < 0) return nullptr;
    return std::make_unique<JsonSceneJob>(name);
  });
  return ok;
}

}  // namespace engine
