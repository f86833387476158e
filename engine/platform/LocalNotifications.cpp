/*
 * Keeps channels and a schedule in one process-wide state, and on Tick hands the entries that have
 * come due to a poster on the worker thread. Schedule records an entry after checking its channel;
 * it asks the poster for availability merely to word the log line. The state has no lock, so
 * worker jobs carry their own copies and report back through two atomic counters.
 */
#include "engine/platform/LocalNotifications.h"

#include <atomic>
#include <ctime>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Worker.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopNotifier.h"

namespace engine {
namespace {

struct NotificationState {
  std::map<std::string, NotificationChannel> channels;
  std::vector<LocalNotifications::Scheduled> scheduled;
  int nextId = 1;
  std::chrono::seconds offset{0};
  std::shared_ptr<NotificationPoster> poster;
  // Tells a null set on purpose from no choice yet, so that Poster() does not build the desktop
  // default over it.
  bool posterChosen = false;  // SetPoster was called (null included)
};

NotificationState& S() {
  static NotificationState s;
  return s;
}

// Counted on the worker, read anywhere.
std::atomic<int> g_due{0};
std::atomic<int> g_posted{0};

std::shared_ptr<NotificationPoster> Poster() {
  auto& s = S();
  if (!s.posterChosen && !s.poster)
    s.poster = std::make_shared<DesktopNotifier>(Application::identifier());
  return s.poster;
}

std::string Every(std::chrono::seconds repeat) {
  if (repeat.count() <= 0) return "once";
  long long s = repeat.count();
  // The largest unit that divides evenly wins: 172800 gives "every 2 days", while 5400 is no whole
  // number of hours and gives "every 5400 seconds".
  if (s % 86400 == 0) return "every " + std::to_string(s / 86400) + " days";
  if (s % 3600 == 0) return "every " + std::to_string(s / 3600) + " hours";
  return "every " + std::to_string(s) + " seconds";
}

}  // namespace

std::string LocalTimeText(LocalNotifications::Clock::time_point t) {
  std::time_t tt = LocalNotifications::Clock::to_time_t(t);
  std::tm tm{};
  // The result goes into a local tm, where localtime would use a buffer shared between threads.
  localtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  S().channels[channel.id] = channel;
}

// The pointer leads into the map: registering other ids leaves it valid, registering the same id
// changes what it shows, and Reset ends it.
const NotificationChannel* LocalNotifications::Channel(const std::string& id) {
  auto it = S().channels.find(id);
  return it == S().channels.end() ? nullptr : &it->second;
}

int LocalNotifications::Schedule(const LocalNotification& n) {
  if (!Channel(n.channel)) {
    Log::Error("Notification refused: channel '" + n.channel + "' is not registered");
    return -1;
  }
  // Ids count up from 1 and cancelling does not give them back; a refused notification uses none.
  int id = S().nextId++;
  S().scheduled.push_back({id, n});
  std::string what = "Notification " + std::to_string(id) + " \"" + n.title + "\" scheduled on " +
                     n.channel + " for " + LocalTimeText(n.fireTime) + ", " +
                     Every(n.repeatInterval);
  auto poster = Poster();
  if (!poster) {
    Log::Info(what + "; no notification service: recorded here only");
    return id;
  }
  // The service is asked off the main thread: a bus that does not answer costs no frame.
  Worker::Post([poster, what] {
    std::string reason;
    if (poster->Available(reason))
      Log::Info(what + "; the desktop's notification service will post it");
    else
      Log::Info(what + "; no desktop notification service (" + reason + "): recorded here only");
  });
  return id;
}

void LocalNotifications::CancelAllScheduled() { S().scheduled.clear(); }

void LocalNotifications::CancelAll() {
  CancelAllScheduled();
  CancelAllDisplayed();
}

void LocalNotifications::CancelAllDisplayed() {
  // Reads the stored poster instead of calling Poster(), so cancelling does not create a desktop
  // notifier just to close nothing.
  if (auto poster = S().poster) Worker::Post([poster] { poster->CloseAll(); });
}

std::vector<LocalNotifications::Scheduled> LocalNotifications::Pending() { return S().scheduled; }

int LocalNotifications::Due() { return g_due.load(); }
int LocalNotifications::Posted() { return g_posted.load(); }

LocalNotifications::Clock::time_point LocalNotifications::Now() {
  // The offset is added to the running clock, so time still passes after AdvanceClock, and several
  // advances add up.
  return Clock::now() + S().offset;
}

void LocalNotifications::AdvanceClock(std::chrono::seconds by) { S().offset += by; }

void LocalNotifications::SetPoster(std::shared_ptr<NotificationPoster> poster) {
  S().poster = std::move(poster);
  S().posterChosen = true;
}

void LocalNotifications::Tick() {
  auto& s = S();
  if (s.scheduled.empty()) return;
  auto now = Now();
  // The index moves on only past an entry that stays; an erase brings the next one into the same
  // slot.
  for (size_t i = 0; i < s.scheduled.size();) {
    Scheduled& e = s.scheduled[i];
    if (e.notification.fireTime > now) {
      ++i;
      continue;
    }
    const NotificationChannel* channel = Channel(e.notification.channel);
    auto poster = Poster();
    if (channel && poster) {
      // The job holds copies and a share of the poster, since the entry may be erased or moved on,
      // or the poster replaced, before the worker runs it.
      Worker::Post([poster, c = *channel, n = e.notification] {
        ++g_due;
        std::string error;
        if (poster->Post(c, n, error)) {
          ++g_posted;
          Log::Info("Notification \"" + n.title + "\" posted on " + c.id);
        } else {
          Log::Warning("Notification \"" + n.title + "\" was due but not posted: " + error);
        }
      });
    } else {
      ++g_due;
      Log::Info("Notification \"" + e.notification.title + "\" was due; no notification service");
    }
    if (e.notification.repeatInterval.count() > 0) {
      // Missed repeats collapse into one post: an hourly entry due at 10:00 and ticked at 12:30 is
      // handed over once, then moves to 13:00.
      while (e.notification.fireTime <= now)
        e.notification.fireTime += e.notification.repeatInterval;
      ++i;
    } else {
      s.scheduled.erase(s.scheduled.begin() + static_cast<long>(i));
    }
  }
}

void LocalNotifications::Reset() {
  // Draining comes first, or a job still queued could raise the counters after they are zeroed.
  Worker::Drain();
  S() = NotificationState{};
  g_due = 0;
  g_posted = 0;
}

}  // namespace engine
