/*
 * Runs the win screen from the star count to the next level. The first OnEnable saves the stars,
 * then CountStars reveals them one by one while PayStar adds each one's share to currentReward.
 * OnContinue starts SetReward, which pays that sum into the coins, saves and moves on.
 * earnedBefore_ links the steps: RecordStars fills it and PayStar reads it to price each star.
 */
#include "game/campaign/hud/GameWin.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/UIManager.h"
#include "game/hud/HudSound.h"
#include "game/save/SaveLoadSystem.h"

namespace game {

void GameWin::Fields(engine::FieldVisitor& v) {
  v("rewardCoinText", rewardCoinText);
  v("buttonAd", buttonAd);
  v("buttonNoAd", buttonNoAd);
  v("coinEffect", coinEffect);
  v("stars", stars);
  v("starsEffect", starsEffect);
}

void GameWin::OnEnable() {
  // Enabling the object again must not replay the sequence, since a second count would add to
  // currentReward again.
  if (setUp_) return;
  setUp_ = true;
  PlayHudSound(&AudioManager::vitory);
  StartCoroutine(CoinBurst());
  int n = GameManager::Instance ? GameManager::Instance->totalStarGet : 0;
  // Has to come before CountStars, whose payments depend on the earlier stars noted here.
  RecordStars(n);
  StartCoroutine(CountStars(n));
  if (UIManager::Instance && UIManager::Instance->aim) UIManager::Instance->aim->SetActive(false);
}

// The level is unlocked right after this screen shows: its stars are saved first, so a run
// that ends on this screen never leaves an unlocked level without them. What each star pays
// still follows what the record held before.
void GameWin::RecordStars(int n) {
  GameManager* gm = GameManager::Instance.get();
  int levelIndex = gm ? gm->currentLevel - 1 : 0;
  GameData& data = *SaveLoadSystem::Instance()->Data;
  auto& levels = data.GetLevelData();
  earnedBefore_.clear();
  // Taken before the loop below marks the new stars; read afterwards, each star won now would look
  // already earned. Levels count from 1 and records from 0, so level 3 reads entry 2. For an index
  // outside the records the list stays empty and the loop marks nothing.
  if (levelIndex >= 0 && levelIndex < static_cast<int>(levels.size()))
    earnedBefore_ = levels[static_cast<size_t>(levelIndex)].levelStarts;
  for (int i = 0; i < n && i < static_cast<int>(earnedBefore_.size()); ++i)
    data.SetLevelData(levelIndex, i, true);
  if (n > 0) SaveLoadSystem::Instance()->SaveData();
}

engine::Routine GameWin::CoinBurst() {
  co_await engine::WaitSeconds{1};
  if (coinEffect) coinEffect->SetActive(true);
}

void GameWin::ShowReward() {
  if (rewardCoinText) rewardCoinText->text = "+" + std::to_string(currentReward);
}

// Shows at most as many stars as there are star objects, with a pause after each, then the ad
// button and, after a further delay, the one without an ad.
engine::Routine GameWin::CountStars(int n) {
  int level = GameManager::Instance ? GameManager::Instance->currentLevel : 1;
  engine::Log::Debug("Win stars " + std::to_string(n) + " level index " +
                     std::to_string(level - 1));
  ShowReward();
  for (int i = 0; i < n && i < static_cast<int>(stars.size()); ++i) {
    if (engine::Object* star = stars[static_cast<size_t>(i)].get()) {
      star->SetActive(true);
      // The tween can outlast this screen, so its callback holds a Ref and pays only if the
      // component still exists.
      engine::Ref<GameWin> self = this;
      engine::Tweens::Scale(star->transform, 1.0f, kStarGrowSeconds).OnComplete([self, i] {
        if (self) self->PayStar(i);
      });
    } else {
      // An empty star entry has no tween to wait for, so its payment is made at once and the sum
      // stays complete.
      PayStar(i);
    }
    co_await engine::WaitSeconds{kStarGapSeconds};
  }
  if (buttonAd) buttonAd->SetActive(true);
  co_await engine::WaitSeconds{kNoAdDelaySeconds};
  if (buttonNoAd) buttonNoAd->SetActive(true);
}

void GameWin::PayStar(int i) {
  if (i < static_cast<int>(starsEffect.size()))
    if (engine::Object* glow = starsEffect[static_cast<size_t>(i)].get()) {
      glow->SetActive(true);
      engine::Tweens::Scale(glow->transform, 1.0f, 0.1f).SetEase(engine::Ease::InSine);
    }
  GameManager* gm = GameManager::Instance.get();
  int levelIndex = gm ? gm->currentLevel - 1 : 0;
  int reward = gm && gm->levelData ? gm->levelData->reward : 0;
  GameData& data = *SaveLoadSystem::Instance()->Data;
  // A position beyond the noted list counts as not earned before. StarPayment turns this flag and
  // the level's reward into the amount; without level data the reward passed is 0.
  bool earned = i < static_cast<int>(earnedBefore_.size()) && earnedBefore_[static_cast<size_t>(i)];
  currentReward += StarPayment(earned, reward);
  ShowReward();
  data.SetLevelData(levelIndex, i, true);
}

void GameWin::OnContinue() { StartCoroutine(SetReward()); }

void GameWin::X2RewardBtn() {
  if (GameManager::Instance) GameManager::Instance->X2Reward(currentReward);
}

engine::Routine GameWin::SetReward() {
  // A second press of continue ends here, so the reward is paid and the next level requested once
  // per screen.
  if (rewardStarted_) co_return;
  rewardStarted_ = true;
  if (UIManager* ui = UIManager::Instance.get()) {
    ui->StartCoroutine(ui->GenerateCoinEffect());
    ui->UpdateCoin(currentReward);
  }
  // Paid coins are saved at once, not at the next level's start.
  SaveLoadSystem::Instance()->SaveData();
  co_await engine::WaitSeconds{kReloadDelaySeconds};
  if (UIManager::Instance) UIManager::Instance->NextLevel();
}

}  // namespace game
