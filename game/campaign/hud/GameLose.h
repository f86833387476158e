#pragma once
// The lose screen: once per level it offers to continue through a rewarded video (declining
// becomes possible after 2 s); after a revive it offers only the replay. Its title says why the
// level was lost: the player killed, or the level's time run out.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace game {

class GameLose : public engine::Component {
 public:
  static constexpr float kNoAdDelaySeconds = 2;

  engine::Ref<engine::Object> countinueButton;
  engine::Ref<engine::Object> noAdButton;
  engine::Ref<engine::Object> replayButton;
  engine::Ref<engine::Object> killedTitle;  // shown when the hit points ran out
  engine::Ref<engine::Object> timeUpTitle;  // shown when the time ran out

  void Fields(engine::FieldVisitor& v) override;
  // Called by the screen layer once the screen is shown.
  void ShowLose();
  // Whether the loss being shown came from the timer (the player still had hit points).
  static bool TimeRanOut();

 private:
  engine::Routine ShowNoAd();
};

}  // namespace game
