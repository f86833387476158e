/*
 * Owns the web opener, intent launcher and review service in use and lends them out by reference.
 * A getter builds the defaults if its service is not there yet. Setters ignore null; otherwise
 * they destroy the service they replace, so references taken earlier must not be kept across a set
 * or ResetDefaults.
 */
#include "engine/platform/Platform.h"

namespace engine {
namespace {
struct State {
  std::unique_ptr<WebOpener> web;
  std::unique_ptr<IntentLauncher> intents;
  std::unique_ptr<ReviewService> review;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Platform::ResetDefaults() {
  S().web = std::make_unique<RecordingWebOpener>();
  S().intents = std::make_unique<DesktopIntentLauncher>();
  S().review = std::make_unique<LocalReviewService>();
}

WebOpener& Platform::web() {
  if (!S().web) ResetDefaults();
  return *S().web;
}
void Platform::SetWebOpener(std::unique_ptr<WebOpener> opener) {
  // ResetDefaults fills all three services, so it has to run before the new one is stored; run
  // later, it would overwrite it.
  if (!S().web) ResetDefaults();
  if (opener) S().web = std::move(opener);
}
RecordingWebOpener* Platform::recordingWeb() { return dynamic_cast<RecordingWebOpener*>(&web()); }

IntentLauncher& Platform::intents() {
  if (!S().intents) ResetDefaults();
  return *S().intents;
}
void Platform::SetIntentLauncher(std::unique_ptr<IntentLauncher> launcher) {
  if (!S().intents) ResetDefaults();
  if (launcher) S().intents = std::move(launcher);
}

ReviewService& Platform::review() {
  if (!S().review) ResetDefaults();
  return *S().review;
}
void Platform::SetReviewService(std::unique_ptr<ReviewService> service) {
  if (!S().review) ResetDefaults();
  if (service) S().review = std::move(service);
}
LocalReviewService* Platform::localReview() { return dynamic_cast<LocalReviewService*>(&review()); }

}  // namespace engine
