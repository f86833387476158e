#pragma once
// A bot that walks the front screens like a player: it opens and closes every popup, switches
// music and sound off and on, changes the language and back, tries the locked modes, unlocks
// them with the hidden title taps, visits the modes' scenes, opens the settings inside a level,
// goes home and quits. It acts only through taps at the controls' screen rectangles (and the
// phone's back key), a reaction time after it sees them; a control it cannot reach in time
// fails the walk loudly. The report lists each screen it visited and what it saw there.
#include <functional>
#include <string>
#include <vector>

#include "app/autoplay/Thumb.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace app::autoplay {

// One screen as the bot saw it.
struct ScreenRecord {
  std::string name;   // what the bot calls it ("main menu", "settings", ...)
  std::string scene;  // the active scene
  std::string language;
  std::string panel;                  // the panel in front ("" when none covers the view)
  std::vector<std::string> panels;    // every panel shown (canvas/panel)
  std::vector<std::string> texts;     // the texts of the panel in front, else every text drawn
  std::vector<std::string> controls;  // the controls it could tap
  std::vector<std::pair<std::string, double>> checks;  // what it measured (mixer volumes, ...)
};

struct MenuConfig {
  double reaction = 0.3;     // seconds between seeing a control and tapping it
  double stepTimeout = 20;   // game seconds a step may wait for its control or screen
  bool quitWhenDone = true;  // the last step taps the quit button
};

class MenuBot {
 public:
  explicit MenuBot(MenuConfig config = {});
  ~MenuBot();
  MenuBot(const MenuBot&) = delete;
  MenuBot& operator=(const MenuBot&) = delete;

  // Runs the bot at the end of every frame from now on.
  void Attach();
  // One frame of the walk.
  void Tick();

  bool done() const { return done_; }
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  const std::vector<ScreenRecord>& screens() const { return screens_; }
  int taps() const { return taps_; }
  // How far the walk got: the steps finished, and all of them.
  int stepsDone() const { return static_cast<int>(step_); }
  int stepCount() const { return static_cast<int>(steps_.size()); }

  // A control on screen whose path below its canvas ends with `path`, that a tap at the centre
  // of its rectangle reaches; null if none is.
  static engine::Object* Reachable(const std::string& path);

 private:
  // A step's action runs every frame until it reports true.
  struct Step {
    std::string what;
    std::function<bool()> run;
  };
  void Build();
  void Add(std::string what, std::function<bool()> run);
  // Taps the control at `path` once it has been reachable for the reaction time.
  void Tap(const std::string& path);
  void TapTimes(const std::string& path, int times);
  void WaitFor(const std::string& what, std::function<bool()> seen);
  void BackKey();
  // Notes the screen as it is now (with the mixers' volumes, the time scale, the menu's progress).
  void Record(const std::string& name);
  void Fail(const std::string& why);
  void Finish();

  MenuConfig config_;
  Thumb thumb_;
  int hook_ = 0;
  std::vector<Step> steps_;
  size_t step_ = 0;
  double stepStart_ = -1;
  double seenSince_ = -1;  // the step's control first seen reachable
  double releaseAt_ = -1;  // a tap in progress
  double afterTap_ = 0;    // no new tap before this
  int count_ = 0;          // taps done in a TapTimes step
  int taps_ = 0;
  bool done_ = false;
  std::string failure_;
  std::vector<ScreenRecord> screens_;
};

}  // namespace app::autoplay
