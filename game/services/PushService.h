#pragma once
// The desktop's push-notification provider: started with the app id it would register the
// device under, which it keeps (never logs). Nothing is ever pushed to a desktop.
#include <string>

namespace game {

class PushService {
 public:
  static void Initialize(const std::string& appId);
  static bool initialized();
  static const std::string& appId();
  static void Reset();
};

}  // namespace game
