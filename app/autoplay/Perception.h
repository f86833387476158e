#pragma once
// What the bot sees, and its memory of it. The bot never acts on the screen as it is now: it
// acts on what it saw at least a reaction time ago, like a person whose eyes and hands lag.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace app::autoplay {

// An enemy as the screen shows it.
struct TargetSight {
  uint32_t id = 0;              // stable while the enemy lives
  engine::Vec2 screen{0, 0};    // pixels, origin bottom-left
  float depth = 0;              // distance in front of the camera; negative when behind
  bool onScreen = false;        // in front of the camera and inside the view
  bool inSight = false;         // on screen and not hidden behind something
  bool boss = false;            // a boss: big, and bringing it down ends the level
  engine::Vec3 world{0, 0, 0};  // the point aimed at
};

// A control the bot might tap.
struct ButtonSight {
  std::string role;  // what it does for the bot: "play", "hat", "winContinue", ...
  engine::ui::Rect rect;
  bool usable = false;        // interactable
  bool tappable = false;      // its centre shows the button itself, not something on top of it
  std::string argument = {};  // which one of a row of them ("2": the third gun of the shop)
  std::string picture = {};   // the picture on it (its "Icon"), by resource path
  std::string label = {};     // the first text written on it ("50" on the hat's card)
  bool highlighted = false;   // its selection frame ("Selected") shows
};

// One look at the screen.
struct Sight {
  double time = 0;  // unscaled seconds of the frame
  std::string scene;
  int gameState = -1;  // the level's state, -1 when no level is running
  int levelType = 0;
  float health = 1;  // the player's health bar, 0..1
  bool videoShowing = false;
  engine::Vec2 crosshair{0, 0};
  engine::Vec2 screenSize{0, 0};
  std::vector<TargetSight> targets;
  std::vector<ButtonSight> buttons;
  // Texts a player reads off the shop and the top bar, by the name of the text's object
  // ("CoinText", "DamageText", "SpeedText", "SlotsText", "EquipText").
  std::vector<std::pair<std::string, std::string>> texts;

  // Null when the role is not on screen.
  const ButtonSight* Button(std::string_view role) const;
  const ButtonSight* Button(std::string_view role, std::string_view argument) const;
  std::vector<const ButtonSight*> Buttons(std::string_view role) const;
  // "" when not on screen.
  std::string Text(std::string_view name) const;
  const TargetSight* Target(uint32_t id) const;
};

// Sights (of any bot: anything with a `time`) in time order. Recall gives the newest one that
// is at least `delay` old.
template <class S>
class SightMemory {
 public:
  explicit SightMemory(double delay) : delay_(delay) {}
  // Times never go backwards; an older sight than the newest is dropped.
  void Push(S sight) {
    if (!sights_.empty() && sight.time < sights_.back().time) return;
    double cutoff = sight.time - delay_ + kSlack;
    sights_.push_back(std::move(sight));
    // Keep what can still be recalled: everything newer than the reaction time and the newest
    // sight older than it.
    size_t newestOld = 0;
    for (size_t i = 0; i < sights_.size(); ++i)
      if (sights_[i].time <= cutoff) newestOld = i;
    if (newestOld > 0) sights_.erase(sights_.begin(), sights_.begin() + newestOld);
  }
  // Null until something that old has been seen.
  const S* Recall(double now) const {
    double cutoff = now - delay_ + kSlack;
    const S* best = nullptr;
    for (const auto& s : sights_) {
      if (s.time > cutoff) break;
      best = &s;
    }
    return best;
  }
  double delay() const { return delay_; }
  size_t size() const { return sights_.size(); }
  void Clear() { sights_.clear(); }

 private:
  // Frame times are sums of floats: a delay of 15 frames of 1/60 s must count as met on the 15th.
  static constexpr double kSlack = 1e-6;
  double delay_;
  std::deque<S> sights_;
};

using Memory = SightMemory<Sight>;

}  // namespace app::autoplay
