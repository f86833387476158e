#pragma once
// Runtime permission requests. On a phone the system asks the player; on the desktop the answer
// comes from the build's configuration (granted unless told otherwise), a frame after the
// request, as a dialog's would. Callbacks run on the main thread.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Permissions {
 public:
  enum class Answer { granted, denied, deniedDontAskAgain };
  struct Callbacks {
    std::function<void(const std::string& permission)> granted;
    std::function<void(const std::string& permission)> denied;
    std::function<void(const std::string& permission)> deniedDontAskAgain;
  };

  static void Request(const std::string& permission, Callbacks callbacks);
  // The desktop's answer to every later request.
  static void SetDesktopAnswer(Answer answer);
  static Answer DesktopAnswer();
  // Permissions asked for so far, oldest first.
  static std::vector<std::string> Requested();
  // Answers waiting for the next frame (the platform's frame hook).
  static void AnswerPending();
  // Drops pending requests and the record; the answer goes back to granted (engine reset).
  static void Reset();
};

}  // namespace engine
