#pragma once
// Asking another app to act on an address (a store app's rating page), the way a phone's
// intents do. A launcher reports whether some app took the intent; when none did, callers fall
// back to a web page.
#include <string>

namespace engine {

struct Intent {
  static constexpr const char* ACTION_VIEW = "android.intent.action.VIEW";
  static constexpr const char* ACTION_EDIT = "android.intent.action.EDIT";
  std::string action;
  std::string data;     // an address: "myket://comment?id=...", "https://..."
  std::string package;  // the app that must handle it; "" lets the system choose
};

class IntentLauncher {
 public:
  virtual ~IntentLauncher() = default;
  // True when an app took the intent; otherwise false with the reason in `error`.
  virtual bool StartActivity(const Intent& intent, std::string& error) = 0;
};

// The desktop: web addresses to view go to the web opener; no store app is installed, so every
// other intent finds no activity.
class DesktopIntentLauncher : public IntentLauncher {
 public:
  bool StartActivity(const Intent& intent, std::string& error) override;
};

// The scheme of an address ("myket" of "myket://comment?id=x"), or "" when it has none.
std::string SchemeOf(const std::string& uri);

}  // namespace engine
