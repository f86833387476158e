/*
 * Waits out `delay` on unscaled time, then makes one call into the ad manager and stays idle.
 */
#include "game/services/AdScreenFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/AdManager.h"

namespace game {

void AdScreenFixture::Fields(engine::FieldVisitor& v) {
  v("action", action);
  v("delay", delay);
  v("coins", coins);
}

void AdScreenFixture::Update() {
  if (done_) return;
  elapsed_ += engine::Time::unscaledDeltaTime;
  if (elapsed_ < delay) return;
  // Set before the manager is looked up, so a missing one logs a single error, not one per frame.
  done_ = true;
  AdManager* ads = AdManager::instance.get();
  if (!ads) {
    engine::Log::Error("AdScreenFixture: no ad manager in the scene");
    return;
  }
  if (action == "banner")
    ads->ShowBanner();
  else
    ads->LoadRewardedAd(coins, false);
}

}  // namespace game
