/*
 * Decides whether the desktop can serve an intent. The data must have a scheme; then a web address
 * to view goes to Application::OpenURL, and the rest is refused with a reason in error.
 */
#include "engine/platform/Intent.h"

#include <cctype>

#include "engine/platform/Application.h"
#include "engine/platform/WebOpener.h"

namespace engine {

std::string SchemeOf(const std::string& uri) {
  size_t colon = uri.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  // A letter must come first, so "1a:x" has no scheme, while "a1:x" gives "a1".
  if (!std::isalpha(static_cast<unsigned char>(uri[0]))) return "";
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(uri[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
  }
  return uri.substr(0, colon);
}

bool DesktopIntentLauncher::StartActivity(const Intent& intent, std::string& error) {
  std::string scheme = SchemeOf(intent.data);
  if (scheme.empty()) {
    error = "the intent's data is not an address";
    return false;
  }
  // A named package rules out the browser, even for a web address.
  if (intent.action == Intent::ACTION_VIEW && intent.package.empty() && IsWebAddress(intent.data)) {
    if (Application::OpenURL(intent.data)) return true;
    error = "the browser did not open " + intent.data;
    return false;
  }
  error = "No Activity found to handle " + scheme + " addresses" +
          (intent.package.empty() ? "" : " in " + intent.package);
  return false;
}

}  // namespace engine
