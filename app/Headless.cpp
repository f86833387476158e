#include "app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace app {

long long RunHeadless(const Options& o) {
  using namespace engine;
  long long n = 0;
  while (!Application::IsQuitRequested() && (o.frames == 0 || n < o.frames)) {
    Engine::Frame(1.0f / 60.0f);
    ++n;
  }
  return n;
}

}  // namespace app
