/*
 * Plays a store review in two steps: a request yields an info id, and a launch spends it. Both
 * queue an operation shared with the caller; Tick counts its wait down and Answer fills in the
 * result.
 */
#include "engine/platform/Review.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<ReviewOperation> LocalReviewService::RequestReviewFlow() {
  ++requests_;
  auto op = std::make_shared<ReviewOperation>();
  // The outcome is fixed here, so a later Configure does not alter operations already waiting.
  pending_.push_back({op, behaviour_.latency, false,
                      behaviour_.failRequest ? "the review service is unavailable" : ""});
  // Without latency the returned operation is already done; a step of 0 leaves longer waits as
  // they are.
  if (behaviour_.latency <= 0) Tick(0);
  return op;
}

std::shared_ptr<ReviewOperation> LocalReviewService::LaunchReviewFlow(const ReviewInfo& info) {
  ++launches_;
  auto op = std::make_shared<ReviewOperation>();
  std::string error;
  auto it = std::find(issued_.begin(), issued_.end(), info.id);
  if (info.id == 0 || it == issued_.end())
    error = "the review info is not from a completed request";
  else
    issued_.erase(it);  // one launch per info, as the store allows
  // The info is spent by now, so a launch that fails this way needs a new request.
  if (error.empty() && behaviour_.failLaunch) error = "the review flow could not be shown";
  pending_.push_back({op, behaviour_.latency, true, error});
  if (behaviour_.latency <= 0) Tick(0);
  return op;
}

void LocalReviewService::Answer(Pending& p) {
  p.op->error = p.error;
  if (!p.launch && p.error.empty()) {
    p.op->info.id = nextInfo_++;
    issued_.push_back(p.op->info.id);
  }
  if (p.launch && p.error.empty()) {
    ++completed_;
    Log::Info("Review flow completed (the local store shows no dialog)");
  }
  // Set last, so a finished operation has its error and info in place.
  p.op->isDone = true;
}

void LocalReviewService::Tick(float seconds) {
  // Answers may start new operations: take the due ones out first.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    it->wait -= seconds;
    if (it->wait <= 0) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) Answer(p);
}

}  // namespace engine
