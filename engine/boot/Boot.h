#pragma once
// Brings the engine up: every folder's types and frame hooks, the assets directory.
#include <string>

namespace engine {

struct BootOptions {
  std::string assetsDir;  // empty: IRONPOST_ASSETS or next to the executable
  bool headless = true;
};

// Installs every engine subsystem (idempotent) and points resources at the assets directory.
void Boot(const BootOptions& options);

}  // namespace engine
