/*
 * Runs the campaign interface as a scene-wide singleton: it switches panels, fills the level list,
 * shows the coin balance and handles pausing. Awake claims Instance and OnDestroy releases it,
 * while Start reads the save record for coins and stars. Most panel methods only toggle objects
 * and tolerate unset references. Coin changes go to the record at once and the text catches up
 * through a tween, so shownCoins_ may lag behind the saved balance.
 */
#include "game/campaign/hud/UIManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/GameLose.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/GameWin.h"
#include "game/campaign/hud/LevelItem.h"
#include "game/hud/HudSound.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/LeaderboardCanvas.h"

namespace game {

namespace {
// Skips unset references, so a scene may leave out a panel.
void Show(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}
// Dereferences without a check: the save system's Data must exist before Start or any coin change.
GameData& Record() { return *SaveLoadSystem::Instance()->Data; }
}  // namespace

void UIManager::Awake() {
  // A second manager destroys its own object and leaves the first one registered.
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

void UIManager::OnDestroy() {
  // Only the registered manager clears Instance, so the removal of a duplicate does not unregister
  // the live one.
  if (Instance.get() == this) Instance.reset();
  // A paused scene must not leave the next one frozen.
  if (isPause) engine::Time::timeScale = 1;
}

void UIManager::Fields(engine::FieldVisitor& v) {
  v("gameMenu", gameMenu);
  v("gameWin", gameWin);
  v("gameLose", gameLose);
  v("coinText", coinText);
  v("coinIcon", coinIcon);
  v("coinEffect", coinEffect);
  v("pausePanel", pausePanel);
  v("maskPanel", maskPanel);
  v("startMenu", startMenu);
  v("shopMenu", shopMenu);
  v("levelItemPrefab", levelItemPrefab);
  v("levelSelectionPanel", levelSelectionPanel);
  v("characterSelectionPanel", characterSelectionPanel);
  v("levelSelectionContent", levelSelectionContent);
  v("leaderboard", leaderboard);
  v("aim", aim);
  v("starItem", starItem);
  v("shopTutorialPanel", shopTutorialPanel);
  v("cinematicEffect", cinematicEffect);
}

void UIManager::Start() {
  ShowCoins(Record().GetCoin());
  if (!levelSelectionContent) return;
  // Without a GameManager the total is 0 and the list stays empty.
  int total = GameManager::Instance ? GameManager::Instance->totalLevel : 0;
  engine::Transform* content = &levelSelectionContent->transform;
  for (int n = 1; n <= total; ++n) {
    engine::Object* entry = engine::Instantiate(levelItemPrefab, content);
    if (!entry) break;
    if (auto* item = entry->GetComponent<LevelItem>()) item->FillLevelData(n);
  }
  auto& saved = Record().GetLevelData();
  // Record i belongs to child i, which is level i + 1, so this relies on the content holding no
  // children before the loop above. The double bound copes with either side being longer: 12
  // records and 10 entries stop at 10.
  for (size_t i = 0; i < saved.size() && static_cast<int>(i) < content->childCount(); ++i) {
    auto* item = content->GetChild(static_cast<int>(i))->gameObject()->GetComponent<LevelItem>();
    if (!item) continue;
    item->levelStar = saved[i].levelStarts;
    item->SetLevelStars();
  }
}

void UIManager::SetHud(bool shown) {
  if (gameMenu) gameMenu->gameObject()->SetActive(shown);
}

void UIManager::ShowStartMenu(bool status) {
  Show(startMenu, status);
  Show(starItem, true);
  // The shop hint belongs to level 2 and returns each time this menu is shown there, until
  // ShowShopMenu records it as seen.
  if (GameManager::Instance && GameManager::Instance->currentLevel == 2 &&
      !Record().GetShopTutorial())
    Show(shopTutorialPanel, true);
}

void UIManager::ShowGameUI() {
  Show(startMenu, false);
  Show(starItem, false);
  if (!gameMenu) return;
  Show(gameMenu->pauseButton, true);
  GameManager* gm = GameManager::Instance.get();
  // A level without data counts as an ordinary one, so its wave panel is shown.
  bool boss = gm && gm->levelData &&
              gm->levelData->currentLevelType == GameLevelData::LevelType::PLAYER_BOSS;
  Show(gameMenu->wavePanel, !boss);
}

void UIManager::ShowWin() {
  Show(maskPanel, true);
  SetHud(false);
  // Activation is enough here because GameWin does its set-up in OnEnable; GameLose needs the
  // explicit ShowLose call.
  if (gameWin) gameWin->gameObject()->SetActive(true);
}

void UIManager::ShowLose() {
  Show(maskPanel, true);
  SetHud(false);
  if (!gameLose) return;
  gameLose->gameObject()->SetActive(true);
  gameLose->ShowLose();
}

void UIManager::HideLose() {
  Show(maskPanel, false);
  SetHud(true);
  if (gameLose) gameLose->gameObject()->SetActive(false);
}

void UIManager::NextLevel() {
  if (GameManager::Instance) GameManager::Instance->NextLevel();
}

void UIManager::Replay() {
  HideLose();
  if (GameManager::Instance) GameManager::Instance->NextLevel();
}

void UIManager::ShowShopMenu(bool show) {
  Show(shopMenu, show);
  // Opening or closing the shop dismisses a visible hint. Since the hint is then inactive, later
  // calls skip the save.
  if (shopTutorialPanel && shopTutorialPanel->activeSelf()) {
    Record().SetShopTutorial(true);
    shopTutorialPanel->SetActive(false);
    SaveLoadSystem::Instance()->SaveData();
  }
}

void UIManager::ShowLevelSelection() { Show(levelSelectionPanel, true); }

void UIManager::HideLevelSelection() { Show(levelSelectionPanel, false); }

void UIManager::ShowCinematicEffect() {
  // Hiding the HUD also hides the pause button, which is how HudActions knows not to pause during
  // the cinematic.
  SetHud(false);
  Show(aim, false);
  if (!cinematicEffect) return;
  cinematicEffect->gameObject()->SetActive(true);
  cinematicEffect->Play("Show");
}

void UIManager::HideCinematicEffect() {
  if (cinematicEffect) {
    cinematicEffect->Play("Hide");
    cinematicEffect->gameObject()->SetActive(false);
  }
  SetHud(true);
  Show(aim, true);
}

void UIManager::ShowLeaderboard() {
  Leaderboard::LeaderboardCanvas::OpenFor(
      leaderboard.get(), GameManager::Instance ? GameManager::Instance->totalStar : 0);
}

void UIManager::ShowCoins(int value) {
  shownCoins_ = value;
  if (coinText) coinText->text = std::to_string(value);
}

// Updates the record first and animates afterwards, so a count that is cut short loses no coins.
// If the record goes from 100 to 150, the text runs from 100 to 150; a second change of 20 during
// the count restarts it at 150 and runs to 170.
void UIManager::UpdateCoin(int value) {
  PlayHudSound(&AudioManager::gold);
  int from = Record().GetCoin();
  Record().AddCoin(value);
  // Read back from the record instead of computed, so the text ends on the balance actually
  // stored.
  int to = Record().GetCoin();
  // The previous count must stop first, or two tweens would write shownCoins_ in turn.
  coinCount_.Kill();
  // Counts from the balance before this change, as the record had it.
  shownCoins_ = from;
  // The callbacks hold a Ref, not a bare this, so they can check that the manager still exists.
  engine::Ref<UIManager> self = this;
  coinCount_ = engine::Tweens::To<int>([self] { return self ? self->shownCoins_ : 0; },
                                       [self](int v) {
                                         if (self) self->ShowCoins(v);
                                       },
                                       to, kCoinCountSeconds, this);
  coinCount_.SetEase(engine::Ease::Linear);
}

engine::Routine UIManager::GenerateCoinEffect() {
  int n = engine::Random::Range(3, 6);
  std::vector<engine::Ref<engine::Object>> spawned;
  for (int i = 0; i < n; ++i) {
    engine::Object* coin = engine::Instantiate(coinEffect, &transform());
    if (!coin) break;
    auto* rt = engine::ui::RectTransform::Of(coin);
    // Both anchors at the centre make the random offset a distance from the middle of the parent.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = {engine::Random::Range(-kCoinSpread, kCoinSpread),
                            engine::Random::Range(-kCoinSpread, kCoinSpread)};
    coin->transform.SetLocalRotation(engine::Quat(1, 0, 0, 0));
    // spawned drives this burst alone, while coins_ spans bursts so that flyingCoins can count
    // them together.
    spawned.push_back(coin);
    coins_.push_back(coin);
  }
  // Waits in real time, so the burst also moves on while timeScale is 0.
  co_await engine::WaitSecondsRealtime{0.3f};
  for (size_t k = 0; k < spawned.size(); ++k) {
    engine::Object* coin = spawned[k].get();
    // A coin may have been destroyed during the wait, so each reference is checked again.
    if (!coin) continue;
    // Without a coin icon the coin stays in place until its tween ends and then goes.
    engine::Vec3 target = coinIcon ? coinIcon->transform.position() : coin->transform.position();
    engine::Ref<engine::Object> ref = coin;
    // Later coins take longer, 0.4, 0.5, 0.6 seconds and so on, so they land one after another.
    engine::Tweens::Move(coin->transform, target, 0.4f + 0.1f * static_cast<float>(k))
        .SetUpdate(true)
        .OnComplete([ref] {
          if (ref) engine::Object::Destroy(ref.get());
        });
  }
}

int UIManager::flyingCoins() const {
  int n = 0;
  for (const auto& c : coins_)
    if (c && !c->IsDestroying()) ++n;
  return n;
}

void UIManager::OnPauseButton() {
  // The flag is read by the back key and by OnDestroy, so it must change together with timeScale.
  isPause = true;
  Show(pausePanel, true);
  Show(aim, false);
  SetHud(false);
  engine::Time::timeScale = 0;
}

// Undoes each step of OnPauseButton; a step added to one needs its counterpart in the other.
void UIManager::OnResumeButton() {
  isPause = false;
  Show(pausePanel, false);
  Show(aim, true);
  SetHud(true);
  engine::Time::timeScale = 1;
}

}  // namespace game
