#include "engine/platform/Application.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {
bool g_quit = false;
}

void Application::Quit() { g_quit = true; }
bool Application::IsQuitRequested() { return g_quit; }
void Application::ClearQuit() { g_quit = false; }

const std::string& Application::identifier() {
  static const std::string id = "com.ironpost.game";
  return id;
}

const std::string& Application::version() {
  static const std::string v = IRONPOST_VERSION_NAME;
  return v;
}

int Application::versionCode() { return IRONPOST_VERSION_CODE; }

void Application::OpenURL(const std::string& url) {
  // Only web addresses: never hand arbitrary text to a launcher.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Warning("OpenURL refused a non-web address");
    return;
  }
  // The query may carry an advertiser's tracking keys: the log gets the page only.
  Log::Info("Open URL " + url.substr(0, url.find_first_of("?#")));
}

}  // namespace engine
