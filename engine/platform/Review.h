#pragma once
// The store's in-app review service, asynchronous like the real one: a request for a review
// flow completes later with review info or an error; launching the flow with that info
// completes later too. Operations complete on the main thread, between frames; callers poll
// isDone from a timed routine and never block.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ReviewInfo {
  int id = 0;  // 0: none
};

struct ReviewOperation {
  bool isDone = false;
  std::string error;  // empty when it succeeded
  ReviewInfo info;    // a request's result
  bool ok() const { return isDone && error.empty(); }
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// The desktop's review service: every operation answers after a latency, and either kind can
// be told to fail. A launched flow shows no dialog here (the real store also decides by itself
// whether to show one); it is counted and logged.
class LocalReviewService : public ReviewService {
 public:
  struct Behaviour {
    float latency = 0.5f;  // real seconds from a call to its answer
    bool failRequest = false;
    bool failLaunch = false;
  };

  void Configure(const Behaviour& b) { behaviour_ = b; }
  const Behaviour& behaviour() const { return behaviour_; }
  std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
  // Advances the pending answers by real seconds (the platform's frame hook calls it).
  void Tick(float seconds);

  int requests() const { return requests_; }
  int launches() const { return launches_; }
  // Flows launched with valid info that completed without error.
  int completedFlows() const { return completed_; }
  size_t pending() const { return pending_.size(); }

 private:
  struct Pending {
    std::shared_ptr<ReviewOperation> op;
    float wait;
    bool launch;
    std::string error;
  };
  void Answer(Pending& p);
  Behaviour behaviour_;
  std::vector<Pending> pending_;
  std::vector<int> issued_;  // review infos handed out and not yet launched
  int nextInfo_ = 1;
  int requests_ = 0, launches_ = 0, completed_ = 0;
};

}  // namespace engine
