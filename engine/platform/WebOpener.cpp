/*
 * Checks web addresses and passes them to the system through SDL, or just records them.
 */
#include "engine/platform/WebOpener.h"

#include <SDL.h>

#include <string_view>

namespace engine {

bool IsWebAddress(const std::string& url) {
  std::string_view rest;
  if (url.rfind("https://", 0) == 0)
    rest = std::string_view(url).substr(8);
  else if (url.rfind("http://", 0) == 0)
    rest = std::string_view(url).substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/') return false;
  // Unsigned, or UTF-8 bytes above 0x7F could turn negative and be refused.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

bool SdlWebOpener::Open(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

bool RecordingWebOpener::Open(const std::string& url) {
  opened.push_back(url);
  return !fail;
}

}  // namespace engine
