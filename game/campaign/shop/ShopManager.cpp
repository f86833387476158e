/*
 * Wires up the shop panel: start-up fills in the video button and sets two endless tweens going,
 * and after that the class only answers button presses. Each tab handler writes all four panel and
 * highlight objects, turning its own pair on and the other pair off, so the result does not depend
 * on which tab was open before. The button's coin text and the amount handed to the ad service
 * come from one helper.
 */
#include "game/campaign/shop/ShopManager.h"

#include "engine/tween/Tween.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/shop/GunSelection.h"
#include "game/campaign/shop/ShopCommon.h"
#include "game/campaign/shop/ShopText.h"
#include "game/hud/MainButton.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/AdManager.h"

namespace game {

using shop::Show;

namespace {
// Falls back to 10 coins while no GameManager exists, so the button still gets a number.
int VideoReward() { return GameManager::Instance ? GameManager::Instance->videoRewardNumber : 10; }
}  // namespace

void ShopManager::Fields(engine::FieldVisitor& v) {
  v("gunSelectionPanel", gunSelectionPanel);
  v("characterSelectionPanel", characterSelectionPanel);
  v("gunSelected", gunSelected);
  v("characterSelected", characterSelected);
  v("characterBtn", characterBtn);
  v("gunBtn", gunBtn);
  v("rewardGlowEffect", rewardGlowEffect);
  v("rewardIcon", rewardIcon);
  v("wachVideo", wachVideo);
}

void ShopManager::Start() {
  // Stays null when the panel is unset or carries no GunSelection, so callers of gunSelection()
  // have to check.
  gunSelection_ = gunSelectionPanel ? gunSelectionPanel->GetComponent<GunSelection>() : nullptr;
  if (wachVideo) {
    wachVideo->SetFont(GameMultiLang::CurrentFont());
    wachVideo->text = shop::VideoCoinText(VideoReward());
  }
  if (rewardGlowEffect) {
    engine::Transform& g = rewardGlowEffect->transform;
    // Each 0.1 s loop adds 15 degrees and Incremental carries on from the last end angle: 150
    // degrees a second, a full turn in 2.4 s. Linear easing keeps the speed even across the loop
    // joins.
    engine::Tweens::LocalRotate(g, g.localEulerAngles() + engine::Vec3(0, 0, 15), 0.1f,
                                engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
  }
  if (rewardIcon) {
    engine::Transform& r = rewardIcon->transform;
    engine::Vec3 s = r.localScale();
    // Yoyo plays the growth to 1.2 times backwards on every second loop, so the icon pulses
    // without a jump; z keeps its scale.
    engine::Tweens::Scale(r, engine::Vec3(s.x * 1.2f, s.y * 1.2f, s.z), 1)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void ShopManager::OnGunSelectionBtn() {
  Show(gunSelectionPanel, true);
  Show(gunSelected, true);
  Show(characterSelectionPanel, false);
  Show(characterSelected, false);
}

void ShopManager::OnCharacterSelectionBtn() {
  Show(gunSelectionPanel, false);
  Show(gunSelected, false);
  Show(characterSelectionPanel, true);
  Show(characterSelected, true);
}

void ShopManager::OnVideoCoinReward() {
  if (AdManager::instance) AdManager::instance->LoadRewardedAd(VideoReward(), false);
}

}  // namespace game
