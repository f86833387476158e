/*
 * Queues permission requests and answers them in a batch from AnswerPending, through the callback
 * that matches the desktop's answer at that moment.
 */
#include "engine/platform/Permissions.h"

#include <utility>

namespace engine {
namespace {

struct PermissionState {
  Permissions::Answer answer = Permissions::Answer::granted;
  std::vector<std::pair<std::string, Permissions::Callbacks>> pending;
  std::vector<std::string> requested;
};

PermissionState& S() {
  static PermissionState s;
  return s;
}

}  // namespace

void Permissions::Request(const std::string& permission, Callbacks callbacks) {
  S().requested.push_back(permission);
  S().pending.emplace_back(permission, std::move(callbacks));
}

void Permissions::SetDesktopAnswer(Answer answer) { S().answer = answer; }
Permissions::Answer Permissions::DesktopAnswer() { return S().answer; }
std::vector<std::string> Permissions::Requested() { return S().requested; }

void Permissions::AnswerPending() {
  // The batch is moved out first: a callback may call Request without disturbing this loop, and
  // that request waits for the next batch.
  auto pending = std::move(S().pending);
  S().pending.clear();
  for (auto& [name, cb] : pending) {
    // The answer is read for each entry, so a callback that changes it affects the rest of the
    // batch.
    const auto& fn = S().answer == Answer::granted  ? cb.granted
                     : S().answer == Answer::denied ? cb.denied
                                                    : cb.deniedDontAskAgain;
    if (fn) fn(name);
  }
}

void Permissions::Reset() { S() = PermissionState{}; }

}  // namespace engine
