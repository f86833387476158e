/*
 * Wires the platform services into the engine's frame, once however often it is called. Posted
 * work, permission answers and notifications run in the input phase, review answers at frame end.
 */
#include "engine/platform/Module.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Worker.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Permissions.h"
#include "engine/platform/Platform.h"

namespace engine {
void InstallPlatform() {
  static bool done = false;
  if (done) return;
  done = true;
  Platform::ResetDefaults();
  Engine::AddHook(Engine::Phase::Input, [] {
    MainThread::RunPosted();
    Permissions::AnswerPending();
    LocalNotifications::Tick();
  });
  // The local review service answers on real time, so it also answers while paused.
  Engine::AddHook(Engine::Phase::FrameEnd, [] {
    if (LocalReviewService* r = Platform::localReview()) r->Tick(Time::unscaledDeltaTime);
  });
  Engine::AddHook(Engine::Phase::Reset, [] {
    // The worker is drained before the main-thread queue is cleared, so what its last jobs post
    // there is dropped too.
    Worker::Drain();
    MainThread::Clear();
    Permissions::Reset();
    LocalNotifications::Reset();
    Platform::ResetDefaults();
    Application::ClearQuit();
  });
}
}  // namespace engine
