/*
 * Registers the loader that lets Resources turn a path into a Template: it finds the file, reads
 * its text and parses it, logging failures.
 */
#include "engine/content/Module.h"

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void InstallContent() {
  static bool done = false;
  // Repeated calls do nothing, so the loader is registered once.
  if (done) return;
  done = true;
  Resources::RegisterLoader<Template>([](const std::string& path) -> std::shared_ptr<Template> {
    std::string file = Resources::FindFile(path, {".json"});
    std::string text;
    if (file.empty() || !Resources::ReadText(file, text)) {
      Log::Error("Template '" + path + "' not found under " + Resources::Root());
      return nullptr;
    }
    std::string error;
    auto t = Template::Parse(path, text, error);
    if (!t) Log::Error(error);
    return t;
  });
}

}  // namespace engine
