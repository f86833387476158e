/*
 * Keeps the push provider's started flag and app id in one function-local static, created on first
 * use, which Reset replaces with a fresh, unstarted state.
 */
#include "game/services/PushService.h"

#include "engine/core/Log.h"

namespace game {
namespace {
struct PushState {
  bool started = false;
  std::string appId;
};
PushState& S() {
  static PushState s;
  return s;
}
}  // namespace

void PushService::Initialize(const std::string& appId) {
  S().started = true;
  S().appId = appId;
  engine::Log::Debug("Push service started");
}

bool PushService::initialized() { return S().started; }
const std::string& PushService::appId() { return S().appId; }
void PushService::Reset() { S() = PushState{}; }

}  // namespace game
