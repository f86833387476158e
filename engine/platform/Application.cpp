#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {
bool g_quit = false;
std::string& Identifier() {
  static std::string id = "com.ironpost.game";
  return id;
}
}  // namespace

void Application::Quit() { g_quit = true; }
bool Application::IsQuitRequested() { return g_quit; }
void Application::ClearQuit() { g_quit = false; }

const std::string& Application::identifier() { return Identifier(); }

void Application::SetIdentifier(const std::string& id) {
  if (!id.empty()) Identifier() = id;
}

const std::string& Application::version() {
  static const std::string v = IRONPOST_VERSION_NAME;
  return v;
}

int Application::versionCode() { return IRONPOST_VERSION_CODE; }

bool Application::OpenURL(const std::string& url) {
  // Only web addresses: never hand arbitrary text to a launcher.
  if (!IsWebAddress(url)) {
    Log::Warning("OpenURL refused a non-web address");
    return false;
  }
  // The query may carry an advertiser's tracking keys: the log gets the page only.
  std::string page = url.substr(0, url.find_first_of("?#"));
  Log::Info("Open URL " + page);
  if (Platform::web().Open(url)) return true;
  Log::Warning("OpenURL: no browser opened " + page);
  return false;
}

}  // namespace engine
