#pragma once
// The phone's services as the desktop provides them, each behind one interface that tests and
// bots can replace or watch: the web opener, the intent launcher and the store's review
// service. Outside a window nothing leaves the process: the web opener only records.
// Engine::Reset puts the defaults back.
#include <memory>

#include "engine/platform/Intent.h"
#include "engine/platform/Review.h"
#include "engine/platform/WebOpener.h"

namespace engine {

class Platform {
 public:
  static WebOpener& web();
  static void SetWebOpener(std::unique_ptr<WebOpener> opener);
  // The recording opener while it is the one in use, else null.
  static RecordingWebOpener* recordingWeb();

  static IntentLauncher& intents();
  static void SetIntentLauncher(std::unique_ptr<IntentLauncher> launcher);

  static ReviewService& review();
  static void SetReviewService(std::unique_ptr<ReviewService> service);
  // The local review service while it is the one in use, else null.
  static LocalReviewService* localReview();

  // Back to the defaults: recording web opener, desktop intents, local review service.
  static void ResetDefaults();
};

}  // namespace engine
