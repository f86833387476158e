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

// Read, parse, build: one step a frame when loaded asynchronously.
class JsonSceneJob : public SceneBuildJob {
 public:
  explicit JsonSceneJob(std::string name) : name_(std::move(name)) {}

  float Step(Scene& target) override {
    switch (stage_) {
      case 0: {
        std::string file = Resources::FindFile("scenes/" + name_, {".json"});
        if (file.empty() || !Resources::ReadText(file, text_)) {
          Log::Error("Scene '" + name_ + "': file scenes/" + name_ + ".json not found");
          stage_ = 3;
          return 1;
        }
        stage_ = 1;
        return 0.3f;
      }
      case 1: {
        std::string error;
        tmpl_ = Template::Parse("scenes/" + name_ + ".json", text_, error);
        text_.clear();
        if (!tmpl_) {
          Log::Error(error);
          stage_ = 3;
          return 1;
        }
        stage_ = 2;
        return 0.6f;
      }
      case 2: {
        std::vector<std::string> errors;
        built_ = BuildDocument(*tmpl_, &target, nullptr, errors);
        for (auto& e : errors) Log::Error(e);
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

 private:
  std::string name_;
  int stage_ = 0;
  std::string text_;
  std::shared_ptr<Template> tmpl_;
  std::vector<Object*> built_;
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
  SceneManager::SetBuildList(names);
  SceneManager::SetJobFactory([](const std::string& name) -> std::unique_ptr<SceneBuildJob> {
    if (SceneManager::BuildIndexOf(name) < 0) return nullptr;
    return std::make_unique<JsonSceneJob>(name);
  });
  return ok;
}

}  // namespace engine
