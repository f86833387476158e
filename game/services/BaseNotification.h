#pragma once
// The reminder to come back: every time the app loses focus the pending reminder is replaced by
// one three days on, repeating every three days, naming the level reached ("LastLevel") at that
// moment. Long-lived.
#include <string>

#include "engine/core/Component.h"

namespace game {

class BaseNotification : public engine::Component {
 public:
  static inline engine::Ref<BaseNotification> instance;

  static constexpr const char* kChannelId = "default_channel";
  static constexpr const char* kChannelName = "Brasslock";
  static constexpr const char* kChannelDescription = "channel_description";
  static constexpr const char* kTitle = "Brasslock";
  static constexpr int kRepeatDays = 3;

  bool isPaused = false;  // the app is paused or out of focus

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool paused) override;

  // Cancels every reminder and schedules the new one.
  void SetNotif();
  // "You Pass 12Level, Countinue To Play!"
  static std::string ReminderText(int lastLevel);
};

}  // namespace game
