#pragma once
// The desktop's notification service (the freedesktop notification interface on the session
// D-Bus, through libnotify). Worker thread only: libnotify is used from no other thread.
// The channel travels as the hint "x-ironpost-channel", the importance as the urgency.
#include <string>

#include "engine/platform/LocalNotifications.h"

namespace engine {

class DesktopNotifier : public NotificationPoster {
 public:
  explicit DesktopNotifier(std::string appName);
  ~DesktopNotifier() override;
  bool Available(std::string& reason) override;
  bool Post(const NotificationChannel& channel, const LocalNotification& n,
            std::string& error) override;
  void CloseAll() override;

  static constexpr const char* kChannelHint = "x-ironpost-channel";

 private:
  bool Init(std::string& reason);
  std::string appName_;
  bool initialised_ = false;
  struct Shown;
  Shown* shown_ = nullptr;
};

}  // namespace engine
