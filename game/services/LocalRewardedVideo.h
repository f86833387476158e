#pragma once
// The desktop's rewarded-video network. A load answers after a latency, filled or not as the
// configuration says; a filled video plays as a full-screen overlay with a countdown and earns
// its reward only when the countdown ends. Closing it early earns nothing. It runs on real time
// (Tick), so it plays while the game is paused.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/services/ServicesConfig.h"

namespace game {

class LocalRewardedVideo {
 public:
  enum class State { Empty, Loading, Ready, Showing };
  using LoadCallback = std::function<void(bool loaded, const std::string& info)>;
  struct ShowHandlers {
    std::function<void()> rewarded;  // watched to the end
    std::function<void()> closed;    // after the reward, or when closed early
  };

  void Configure(const ServicesConfig::Rewarded& settings) { settings_ = settings; }
  const ServicesConfig::Rewarded& settings() const { return settings_; }

  // Starts a load (a pending one is replaced); done runs when it answers.
  void Load(LoadCallback done);
  bool CanShowAd() const { return state_ == State::Ready; }
  // Plays the loaded video; false when none is ready.
  bool Show(ShowHandlers handlers);
  // The player's close button: ends the video; the reward only if it had played to the end.
  void Close();
  // Advances the load latency and the countdown by real seconds.
  void Tick(float seconds);
  // Drops the video, its overlay and every pending callback.
  void Reset();

  State state() const { return state_; }
  // Seconds left of the video on screen (0 when none).
  float remaining() const { return state_ == State::Showing ? remaining_ : 0; }
  engine::Object* overlay() const { return overlay_.get(); }
  engine::Object* closeButton() const { return closeButton_.get(); }
  int loadsRequested() const { return loads_; }

 private:
  void BuildOverlay();
  void Finish(bool rewarded);

  ServicesConfig::Rewarded settings_;
  State state_ = State::Empty;
  float wait_ = 0;
  float remaining_ = 0;
  int loads_ = 0;
  LoadCallback loadDone_;
  ShowHandlers show_;
  engine::Ref<engine::Object> overlay_;
  engine::Ref<engine::Object> closeButton_;
  engine::Ref<engine::ui::Text> countdown_;
};

}  // namespace game
