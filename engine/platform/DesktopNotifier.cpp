#include "engine/platform/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

struct DesktopNotifier::Shown {
  std::vector<NotifyNotification*> list;
};

namespace {

std::string Take(GError*& error) {
  std::string text = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  error = nullptr;
  return text;
}

NotifyUrgency UrgencyOf(int importance) {
  if (importance <= 2) return NOTIFY_URGENCY_LOW;
  return NOTIFY_URGENCY_NORMAL;  // high importance is still no emergency on a desktop
}

// Whether there is a session bus to ask: its address, the user's runtime bus socket, or a display
// to start one for. Without any, asking would only fail after a while.
bool SessionBusLikely() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(r) / "bus", ec)) return true;
  }
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string appName)
    : appName_(std::move(appName)), shown_(new Shown) {}

DesktopNotifier::~DesktopNotifier() {
  // The worker has been drained by now: nothing else uses libnotify.
  for (NotifyNotification* n : shown_->list) g_object_unref(n);
  delete shown_;
}

bool DesktopNotifier::Init(std::string& reason) {
  if (!initialised_) {
    // A session bus that goes away must not take the game with it (the bus connection's
    // default is to end the process).
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
      g_dbus_connection_set_exit_on_close(bus, FALSE);
      g_object_unref(bus);
    }
    initialised_ = notify_init(appName_.c_str());
  }
  if (!initialised_) reason = "the notification library did not start";
  return initialised_;
}

bool DesktopNotifier::Available(std::string& reason) {
  if (!SessionBusLikely()) {
    reason = "no session bus";
    return false;
  }
  if (!Init(reason)) return false;
  // No main loop runs here: hand the bus's news (a service that came or went) to the library
  // before asking, or it would go on talking to a service that is no longer there.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  char *name = nullptr, *vendor = nullptr, *version = nullptr, *protocol = nullptr;
  if (!notify_get_server_info(&name, &vendor, &version, &protocol)) {
    // The library keeps its way to the service: after a service restarted, start it afresh.
    notify_uninit();
    initialised_ = false;
    if (!Init(reason) || !notify_get_server_info(&name, &vendor, &version, &protocol)) {
      reason = "nothing answers on the session bus";
      return false;
    }
  }
  g_free(name);
  g_free(vendor);
  g_free(version);
  g_free(protocol);
  return true;
}

bool DesktopNotifier::Post(const NotificationChannel& channel, const LocalNotification& n,
                           std::string& error) {
  if (!Available(error)) return false;
  const char* icon = n.largeIconPath.empty() ? nullptr : n.largeIconPath.c_str();
  NotifyNotification* note = notify_notification_new(n.title.c_str(), n.text.c_str(), icon);
  notify_notification_set_app_name(note, appName_.c_str());
  notify_notification_set_hint(note, kChannelHint, g_variant_new_string(channel.id.c_str()));
  notify_notification_set_urgency(note, UrgencyOf(channel.importance));
  // Tapped away, it goes; otherwise the desktop keeps it like the phone's tray would.
  notify_notification_set_hint(note, "resident", g_variant_new_boolean(!n.shouldAutoCancel));
  GError* gerror = nullptr;
  if (!notify_notification_show(note, &gerror)) {
    error = Take(gerror);
    g_object_unref(note);
    return false;
  }
  shown_->list.push_back(note);
  return true;
}

void DesktopNotifier::CloseAll() {
  for (NotifyNotification* n : shown_->list) {
    GError* gerror = nullptr;
    if (!notify_notification_close(n, &gerror)) Take(gerror);
    g_object_unref(n);
  }
  shown_->list.clear();
}

}  // namespace engine
