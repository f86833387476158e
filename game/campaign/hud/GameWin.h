#pragma once
// The win screen: counts out the level's stars, pays for each, and offers to double the coins
// through a rewarded video or to go on with them; either way the next level loads.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class GameWin : public engine::Component {
 public:
  static constexpr float kStarGrowSeconds = 0.5f;
  static constexpr float kStarGapSeconds = 0.5f;
  static constexpr float kNoAdDelaySeconds = 2.5f;
  static constexpr float kReloadDelaySeconds = 1.5f;

  engine::Ref<engine::ui::Text> rewardCoinText;
  engine::Ref<engine::Object> buttonAd;
  engine::Ref<engine::Object> buttonNoAd;
  engine::Ref<engine::Object> coinEffect;
  std::vector<engine::Ref<engine::Object>> stars;
  std::vector<engine::Ref<engine::Object>> starsEffect;
  int currentReward = 0;

  // The set-up runs the first time the screen is shown.
  void OnEnable() override;
  void Fields(engine::FieldVisitor& v) override;

  void OnContinue();
  void X2RewardBtn();
  // The reward step: the coins fly and are added, then the next level loads. Runs once per
  // screen however it is asked for (continue, or a video's reward).
  engine::Routine SetReward();

  // What star i of this level pays: the level's reward the first time, 1 coin after.
  static int StarPayment(bool alreadyEarned, int reward) { return alreadyEarned ? 1 : reward; }
  bool rewardPaid() const { return rewardStarted_; }

 private:
  engine::Routine CoinBurst();
  engine::Routine CountStars(int n);
  void PayStar(int i);
  void ShowReward();
  void RecordStars(int n);
  std::vector<bool> earnedBefore_;  // this level's stars as the record held them before the win
  bool setUp_ = false;
  bool rewardStarted_ = false;
};

}  // namespace game
