/*
 * Copies the package name to the application and the review settings to the local review service,
 * which is skipped when the platform has none.
 */
#include "game/services/PlatformServices.h"

#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"

namespace game {

void InstallPlatformServices(const ServicesConfig& config) {
  engine::Application::SetIdentifier(config.store.packageName);
  if (engine::LocalReviewService* review = engine::Platform::localReview())
    review->Configure({config.review.latency, config.review.failRequest, config.review.failLaunch});
}

}  // namespace game
