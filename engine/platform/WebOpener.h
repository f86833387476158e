#pragma once
// Opening web addresses in the player's browser, behind one small interface so that headless
// runs, tests and bots can see what would have been opened without starting a browser.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebOpener {
 public:
  virtual ~WebOpener() = default;
  // Hands a checked http(s) address to a browser; false when nothing took it.
  virtual bool Open(const std::string& url) = 0;
};

// The desktop's browser through SDL_OpenURL (the system's URL handler, started without a shell).
class SdlWebOpener : public WebOpener {
 public:
  bool Open(const std::string& url) override;
};

// Opens nothing: remembers every address, and fails when told to. The default outside a window.
class RecordingWebOpener : public WebOpener {
 public:
  bool Open(const std::string& url) override;
  std::vector<std::string> opened;
  bool fail = false;
};

// Whether text is a web address the game may open: http:// or https://, a host, and no spaces
// or control characters.
bool IsWebAddress(const std::string& url);

}  // namespace engine
