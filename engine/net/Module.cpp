#include "engine/net/Module.h"

#include "engine/core/Engine.h"
#include "engine/net/Http.h"

namespace engine {
void InstallNet() {
  static bool done = false;
  if (done) return;
  done = true;
  // First in the frame: a routine waiting for a reply resumes in this frame's routine step.
  Engine::AddHook(Engine::Phase::Input, [] { net::Http::Pump(); });
  Engine::AddHook(Engine::Phase::Reset, [] { net::Http::AbortAll(); });
}
}  // namespace engine
