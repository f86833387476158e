/*
 * Replaces the pending comeback reminder with a fresh one whenever the app loses focus. The focus
 * callback drives SetNotif, which clears, registers the channel and schedules in that order; the
 * pause callback only records the flag.
 */
#include "game/services/BaseNotification.h"

#include <chrono>

#include "engine/content/Resources.h"
#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/LocalNotifications.h"

namespace game {

using engine::LocalNotifications;

void BaseNotification::Awake() {
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void BaseNotification::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void BaseNotification::OnApplicationFocus(bool focus) {
  // A duplicate awaiting destruction may still receive callbacks; only the claimed instance may
  // schedule.
  if (instance.get() != this) return;
  isPaused = !focus;
  if (!focus) SetNotif();
}

void BaseNotification::OnApplicationPause(bool paused) {
  if (instance.get() != this) return;
  isPaused = paused;
}

std::string BaseNotification::ReminderText(int lastLevel) {
  return "You Pass " + std::to_string(lastLevel) + "Level, Countinue To Play!";
}

void BaseNotification::SetNotif() {
  // Old reminders go first, otherwise each loss of focus would add another repeating one.
  LocalNotifications::CancelAllScheduled();
  LocalNotifications::CancelAll();
  LocalNotifications::CancelAllDisplayed();

  engine::NotificationChannel channel;
  channel.id = kChannelId;
  channel.name = kChannelName;
  channel.description = kChannelDescription;
  channel.importance = 3;
  LocalNotifications::RegisterChannel(channel);

  // With kRepeatDays 3 this is 72 hours, used both for the first delay and for the interval after
  // it.
  const auto every = std::chrono::hours(24 * kRepeatDays);
  engine::LocalNotification n;
  n.title = kTitle;
  // The level is fixed into the text here, so repeats show the same number until the next loss of
  // focus.
  n.text = ReminderText(engine::Settings::GetInt("LastLevel", 0));
  n.largeIcon = "icon";
  n.largeIconPath = engine::Resources::FindFile("ui/icon", {".png"});
  n.fireTime = LocalNotifications::Now() + every;
  n.repeatInterval = every;
  n.color = engine::Color(0, 0, 1, 1);
  n.shouldAutoCancel = true;
  n.style = 1;
  n.channel = kChannelId;
  LocalNotifications::Schedule(n);
  engine::Log::Info("Send note");
}

}  // namespace game
