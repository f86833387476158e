#pragma once
// Local notifications: channels, a schedule of notifications with fire times and repeats, and
// cancelling. On the desktop a scheduled notification is posted through a poster (the desktop's
// notification service, see DesktopNotifier.h) when its time comes while the program runs; the
// poster works on the worker thread, so a slow or absent service never holds up a frame. Each
// schedule is written to the log as one line, saying whether a notification service is there to
// post it.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // none 0, min 1, low 2, default 3, high 4
  std::string group;   // empty: none
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  std::vector<long long> vibrationPattern;
  int lockScreenVisibility = 0;  // private 0, public 1, secret -1
};

struct LocalNotification {
  using Clock = std::chrono::system_clock;
  std::string title;
  std::string text;
  std::string smallIcon;  // resource names; empty: the platform's default
  std::string largeIcon;
  std::string largeIconPath;  // the large icon's file where the desktop can show it, or empty
  Clock::time_point fireTime;
  std::chrono::seconds repeatInterval{0};  // 0: once
  Color color;
  bool shouldAutoCancel = false;
  int style = 0;  // none 0, big picture 1, big text 2
  std::string channel;
};

// Posts one notification now; runs on the worker thread only.
class NotificationPoster {
 public:
  virtual ~NotificationPoster() = default;
  // Whether a notification service is there to post to; why not in reason.
  virtual bool Available(std::string& reason) = 0;
  virtual bool Post(const NotificationChannel& channel, const LocalNotification& n,
                    std::string& error) = 0;
  // Takes down what this poster put on screen.
  virtual void CloseAll() = 0;
};

class LocalNotifications {
 public:
  using Clock = LocalNotification::Clock;
  struct Scheduled {
    int id = 0;
    LocalNotification notification;
  };

  // Registering an id again replaces that channel.
  static void RegisterChannel(const NotificationChannel& channel);
  static const NotificationChannel* Channel(const std::string& id);
  // Returns the notification's id; it needs a registered channel (else it is refused: -1).
  static int Schedule(const LocalNotification& notification);
  static void CancelAllScheduled();
  // Scheduled and displayed.
  static void CancelAll();
  static void CancelAllDisplayed();
  static std::vector<Scheduled> Pending();
  // Notifications handed to the poster so far, and how many of those it posted.
  static int Due();
  static int Posted();

  // The scheduler's clock: the system's plus an offset that tests and bots move on.
  static Clock::time_point Now();
  static void AdvanceClock(std::chrono::seconds by);

  // The poster used from now on (the desktop service by default); null posts nothing.
  static void SetPoster(std::shared_ptr<NotificationPoster> poster);
  // The frame hook: notifications whose time has come go to the poster.
  static void Tick();
  // Drops channels, the schedule, the clock offset and the counts; waits for the poster's work.
  static void Reset();
};

// "2026-12-28 14:05" in local time.
std::string LocalTimeText(LocalNotifications::Clock::time_point t);

}  // namespace engine
