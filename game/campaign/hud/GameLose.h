#pragma once
// The lose screen: once per level it offers to continue through a rewarded video (declining
// becomes possible after 2 s); after a revive it offers only the replay.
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

  void Fields(engine::FieldVisitor& v) override;
  // Called by the screen layer once the screen is shown.
  void ShowLose();

 private:
  engine::Routine ShowNoAd();
};

}  // namespace game
