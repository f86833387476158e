#include "engine/platform/Module.h"

#include "engine/core/Engine.h"
#include "engine/core/Worker.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Permissions.h"

namespace engine {
void InstallPlatform() {
  static bool done = false;
  if (done) return;
  done = true;
  Engine::AddHook(Engine::Phase::Input, [] {
    MainThread::RunPosted();
    Permissions::AnswerPending();
    LocalNotifications::Tick();
  });
  Engine::AddHook(Engine::Phase::Reset, [] {
    Worker::Drain();
    MainThread::Clear();
    Permissions::Reset();
    LocalNotifications::Reset();
  });
}
}  // namespace engine
