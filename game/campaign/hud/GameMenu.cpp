/*
 * Drives the in-level HUD from the save record and the GameManager. Start fills the texts that
 * stay fixed, and small setters update the counters during play. The supply stop is the main path:
 * ShowSupply(true) opens the panel, and GetCoin, GetShield and GetHat each go through
 * ShowSupply(false), which rebuilds the weapon slots, restores the saved choice and sets the wave
 * going. gunSlotData and the slots' index values, filled by LoadWeaponSupply, are what
 * SelectWeapon works from, so the load has to come first.
 */
#include "game/campaign/hud/GameMenu.h"

#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/GunSlots.h"
#include "game/campaign/Player.h"
#include "game/campaign/ShootController.h"
#include "game/campaign/SupplyManager.h"
#include "game/campaign/hud/UIManager.h"
#include "game/hud/HudSound.h"
#include "game/localization/GameMultiLang.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdManager.h"
#include "game/services/StartPlugin.h"

namespace game {

namespace {
// Precondition for the callers: the save system and its Data must already exist, since both are
// dereferenced directly.
GameData& Record() { return *SaveLoadSystem::Instance()->Data; }
void Show(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void GameMenu::SegmentProcess::Fields(engine::FieldVisitor& v) {
  v("wavePanel", wavePanel);
  v("fireEffect", fireEffect);
  v("enemyCountText", enemyCountText);
  v("fill", fill);
}

void GameMenu::WeaponSlot::Fields(engine::FieldVisitor& v) {
  v("icon", icon);
  v("selectedObj", selectedObj);
  v("item", item);
  v("index", index);
}

void GameMenu::StarItem::Fields(engine::FieldVisitor& v) {
  v("starBackImage", starBackImage);
  v("starFillImage", starFillImage);
}

// Runs two one-second tweens side by side, one for the drop and one for the alpha. An image at
// local y 40 ends at -60 and is then deactivated. The callbacks hold a Ref and test it, so an
// image destroyed halfway is skipped.
void GameMenu::StarItem::FadeStar() {
  engine::ui::UiImage* back = starBackImage.get();
  if (!back) return;
  engine::Transform& t = back->transform();
  engine::Ref<engine::ui::UiImage> ref = back;
  engine::Tweens::MoveLocalY(t, t.localPosition().y - kFallUnits, 1).OnComplete([ref] {
    if (ref) ref->gameObject()->SetActive(false);
  });
  // Copying the current colour and clearing just its alpha keeps the tint unchanged while the star
  // fades.
  engine::Color clear = back->color;
  clear.a = 0;
  engine::Tweens::To<engine::Color>([ref] { return ref ? ref->color : engine::Color::Clear(); },
                                    [ref](engine::Color c) {
                                      if (ref) ref->color = c;
                                    },
                                    clear, 1, back);
}

void GameMenu::Fields(engine::FieldVisitor& v) {
  v("starText", starText);
  v("levelText", levelText);
  v("playHPFill", playHPFill);
  v("segmentList", segmentList);
  v("gunSlotData", gunSlotData);
  v("weaponSlotList", weaponSlotList);
  v("wavePanel", wavePanel);
  v("pauseButton", pauseButton);
  v("itemRoot", itemRoot);
  v("supplyPanel", supplyPanel);
  v("videoCoinRewardPanel", videoCoinRewardPanel);
  v("guidePanel", guidePanel);
  v("guideText", guideText);
  v("hatEffect", hatEffect);
  v("shieldEffect", shieldEffect);
  v("rewardGlowEffect", rewardGlowEffect);
  v("rewardIcon", rewardIcon);
  v("shieldPriceText", shieldPriceText);
  v("hatPriceText", hatPriceText);
  v("getVideoCoinText", getVideoCoinText);
  v("timerText", timerText);
  v("starInGame", starInGame);
  v("playerCharacterIcon", playerCharacterIcon);
  v("bloodScreen", bloodScreen);
  v("shieldButton", shieldButton);
  v("hatButton", hatButton);
  v("shieldPrice", shieldPrice);
  v("hatPrice", hatPrice);
  v("gunImages", gunImages);
}

int GameMenu::Coins() const { return Record().GetCoin(); }

// An amount of 10 gives "GET 10 COIN" in English; in the other case the number follows the fixed
// caption.
std::string GameMenu::VideoCoinCaption(int amount) {
  if (GameMultiLang::IsEnglish()) return "GET " + std::to_string(amount) + " COIN";
  return std::string(kCoinCaptionFa) + std::to_string(amount);
}

void GameMenu::ApplyFonts() {
  auto font = GameMultiLang::CurrentFont();
  for (auto* t : {levelText.get(), getVideoCoinText.get(), guideText.get()})
    if (t) t->SetFont(font);
}

void GameMenu::Start() {
  ApplyFonts();
  GameManager* gm = GameManager::Instance.get();
  if (getVideoCoinText) getVideoCoinText->text = VideoCoinCaption(gm ? gm->videoRewardNumber : 10);
  SetPlayerCharacterIcon();

  // Counts each star flag set in the record over its levels: one level with two stars and another
  // with one make 3. The sum is also stored in the manager's totalStar.
  int stars = 0;
  for (const LevelData& level : Record().GetLevelData())
    for (bool s : level.levelStarts) stars += s ? 1 : 0;
  if (gm) gm->totalStar = stars;
  if (starText) starText->text = std::to_string(stars);

  if (shieldPriceText) shieldPriceText->text = std::to_string(shieldPrice);
  if (hatPriceText) hatPriceText->text = std::to_string(hatPrice);

  if (rewardGlowEffect) {
    engine::Transform& g = rewardGlowEffect->transform;
    // Incremental loops start each round where the last one ended, so the glow gains 15 degrees
    // every 0.1 s, a full turn in 2.4 s. Linear easing keeps the speed even across the loop joins.
    engine::Tweens::LocalRotate(g, g.localEulerAngles() + engine::Vec3(0, 0, 15), 0.1f,
                                engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
  }
  if (rewardIcon) {
    engine::Transform& r = rewardIcon->transform;
    engine::Vec3 s = r.localScale();
    // Yoyo plays the growth to 1.2 times the size backwards on every second loop, which makes the
    // icon pulse; z keeps its scale.
    engine::Tweens::Scale(r, engine::Vec3(s.x * 1.2f, s.y * 1.2f, s.z), 1)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

// Opening sends the player to cover and returns early; everything below that return belongs to
// closing, when the timer flag is set, supplies are loaded and play goes on.
void GameMenu::ShowSupply(bool show) {
  Show(supplyPanel, show);
  GameManager* gm = GameManager::Instance.get();
  Player* player = gm ? gm->player.get() : nullptr;
  if (show) {
    int coins = Coins();
    // With the default prices and 60 coins the hat (50) can be pressed and the shield (100)
    // cannot. This is worked out on opening, so a later change in coins does not update the
    // buttons until the next opening.
    if (shieldButton) shieldButton->interactable = coins >= shieldPrice;
    if (hatButton) hatButton->interactable = coins >= hatPrice;
    if (player) player->Cover();
    return;
  }
  if (gm) gm->isTimeCount = true;
  Show(itemRoot, true);
  if (gm && gm->supplyManager) gm->supplyManager->LoadSupply();
  // Must run before SelectWeapon below, which takes the gun id from the slot and checks the saved
  // position against the freshly built gun list.
  LoadWeaponSupply();
  if (player) player->InitSupply();
  SelectWeapon(Record().GetLevelCurrentWeponIndex());
  if (player) player->ActiveWave();
  if (CameraBehaviour::instance) CameraBehaviour::instance->Switch3RD();
  if (gm && gm->currentLevel == 1) {
    if (UIManager::Instance && UIManager::Instance->aim) {
      engine::Transform& a = UIManager::Instance->aim->transform;
      engine::Tweens::Scale(a, a.localScale() * 1.3f, 0.4f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    Show(guidePanel, true);
    if (guideText) guideText->text = GameMultiLang::Pick(kGuideFirstEn, kGuideFirstFa);
    StartCoroutine(HideGuidePanel());
  }
}

// Checks once a second and ends after switching the text; the panel's visibility is left alone.
// While the manager or level data is absent it simply waits another round.
engine::Routine GameMenu::HideGuidePanel() {
  while (true) {
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->levelData && gm->levelData->currentEnemyInSegment <= 2) {
      if (guideText) {
        guideText->color = kGuideYellow;
        guideText->text = GameMultiLang::Pick(kGuideCoverEn, kGuideCoverFa);
      }
      co_return;
    }
    co_await engine::WaitSeconds{1};
  }
}

void GameMenu::GetCoin() {
  // The coin effect is started on the UIManager, so that object runs the routine and not this
  // menu, whose supply panel closes just below.
  if (UIManager* ui = UIManager::Instance.get()) ui->StartCoroutine(ui->GenerateCoinEffect());
  PlayHudSound(&AudioManager::supply);
  ShowSupply(false);
  if (UIManager::Instance) UIManager::Instance->UpdateCoin(engine::Random::Range(10, 20));
}

// Checks the price again at the press: with a price of 100, 100 coins buy the shield, while 99
// open the video panel and charge nothing. The charge is a negative UpdateCoin, made before the
// item is given.
void GameMenu::OnGetShield() {
  if (Coins() < shieldPrice) {
    Show(videoCoinRewardPanel, true);
    return;
  }
  if (UIManager::Instance) UIManager::Instance->UpdateCoin(-shieldPrice);
  GetShield();
}

void GameMenu::OnGetHat() {
  if (Coins() < hatPrice) {
    Show(videoCoinRewardPanel, true);
    return;
  }
  if (UIManager::Instance) UIManager::Instance->UpdateCoin(-hatPrice);
  GetHat();
  StartPlugin::Send("Get Hat", "", 1);
}

// Gives the shield without looking at the coins; OnGetShield does the charging. ShowSupply(false)
// runs before the player gets the shield, so the player's InitSupply and ActiveWave have been
// called by then.
void GameMenu::GetShield() {
  Player* player = GameManager::Instance ? GameManager::Instance->player.get() : nullptr;
  if (shieldEffect && player)
    engine::Instantiate(shieldEffect, player->transform().position(), engine::Quat(1, 0, 0, 0));
  PlayHudSound(&AudioManager::supply);
  ShowSupply(false);
  if (player) player->GetShield();
  StartPlugin::Send("Get Shield", "", 1);
}

// Same order as GetShield, also without a charge. The "Get Hat" event is sent by OnGetHat, so a
// direct call here sends none, whereas GetShield sends its own.
void GameMenu::GetHat() {
  Player* player = GameManager::Instance ? GameManager::Instance->player.get() : nullptr;
  if (hatEffect && player)
    engine::Instantiate(hatEffect, player->transform().position(), engine::Quat(1, 0, 0, 0));
  PlayHudSound(&AudioManager::supply);
  ShowSupply(false);
  if (player) player->GetHat();
}

void GameMenu::SetLevelText(int level) {
  if (levelText) levelText->text = std::to_string(level);
}

void GameMenu::HideSupplyItemRoot() { Show(itemRoot, false); }

void GameMenu::SetPlayerHPFill(float hp) {
  if (playHPFill) playHPFill->SetValue(hp);
}

// Writes to the panel of the segment being played, or the first one when there is no level data.
// An index outside segmentList changes nothing.
void GameMenu::SetEnemiesTotal(int enemiesTotal) {
  GameManager* gm = GameManager::Instance.get();
  int segment = gm && gm->levelData ? gm->levelData->currentSegment : 0;
  if (segment < 0 || segment >= static_cast<int>(segmentList.size())) return;
  if (auto* t = segmentList[static_cast<size_t>(segment)].enemyCountText.get())
    t->text = std::to_string(enemiesTotal);
}

// The argument is the number of segments in use, not an index: 2 shows panels 0 and 1 and hides
// the rest. A PLAYER_BOSS level returns before touching a panel.
void GameMenu::ActiveSegment(int level) {
  GameManager* gm = GameManager::Instance.get();
  GameLevelData* data = gm ? gm->levelData.get() : nullptr;
  if (data && data->currentLevelType == GameLevelData::LevelType::PLAYER_BOSS) return;
  for (size_t i = 0; i < segmentList.size(); ++i) {
    SegmentProcess& s = segmentList[i];
    bool used = static_cast<int>(i) < level;
    Show(s.wavePanel, used);
    if (!used || !s.enemyCountText) continue;
    // A segment's count is the sum over its waves, so waves of 3 and 4 models show 7. Null waves
    // are skipped, and a panel beyond the level's segment list shows 0.
    int enemies = 0;
    if (data && i < data->levelSegmentList.size())
      for (const auto& wave : data->levelSegmentList[i].enemyWaves)
        if (wave) enemies += static_cast<int>(wave->enemyModelList.size());
    s.enemyCountText->text = std::to_string(enemies);
  }
}

// The bar shows what remains: a processing value of 0.25 sets the fill to 0.75.
void GameMenu::ShowProcessingInWave(int waveIndex, float processing) {
  if (waveIndex < 0 || waveIndex >= static_cast<int>(segmentList.size())) return;
  if (auto* f = segmentList[static_cast<size_t>(waveIndex)].fill.get())
    f->fillAmount = 1 - processing;
  engine::Log::Debug("ShowProcessingInWave " + std::to_string(processing));
}

void GameMenu::LoadSlotData() {
  // Built afresh at every supply stop, so the list always mirrors the four settings; a stored
  // gun the character does not have is left out.
  GameManager* gm = GameManager::Instance.get();
  ShootController* shoot = gm && gm->player ? gm->player->shootController.get() : nullptr;
  // Passes the number of guns the shooting controller holds, or -1 when there is no controller to
  // ask.
  gunSlotData = LoadGunSlots(shoot ? static_cast<int>(shoot->weaponsResource.size()) : -1);
}

void GameMenu::LoadWeaponSupply() {
  LoadSlotData();
  // Buttons and guns are paired by position. With two guns and four buttons, the first two get an
  // id and icon and the last two are hidden.
  for (size_t i = 0; i < weaponSlotList.size(); ++i) {
    WeaponSlot& slot = weaponSlotList[i];
    if (i < gunSlotData.size()) {
      slot.index = gunSlotData[i];
      engine::Log::Debug(std::to_string(slot.index) + "/" + std::to_string(i));
      SetWeaponSlot(slot.index, slot);
    } else {
      Show(slot.item, false);
    }
  }
}

void GameMenu::SelectWeapon(int _index) {
  if (weaponSlotList.empty()) return;
  // A saved slot that is no longer equipped falls back to the first one.
  int shown = static_cast<int>(std::min(gunSlotData.size(), weaponSlotList.size()));
  // With two guns and four buttons the valid positions are 0 and 1, so a saved 3 becomes 0. The
  // max with 1 keeps position 0 valid when no gun is listed.
  if (_index < 0 || _index >= std::max(shown, 1)) _index = 0;
  for (WeaponSlot& s : weaponSlotList) Show(s.selectedObj, false);
  WeaponSlot& chosen = weaponSlotList[static_cast<size_t>(_index)];
  Show(chosen.selectedObj, true);
  GameManager* gm = GameManager::Instance.get();
  if (gm && gm->player && gm->player->shootController)
    gm->player->shootController->SwitchWeapon(chosen.index);
  // Saves the button position, not the gun id, because ShowSupply passes this value back to
  // SelectWeapon. A position corrected to 0 above is saved as 0.
  Record().SetLevelCurrentWeponIndex(_index);
}

// _value is a gun id used as an index into weaponsResource. An id out of range or an empty entry
// logs a warning and leaves the slot's icon as it was.
void GameMenu::SetWeaponSlot(int _value, WeaponSlot& slot) {
  GameManager* gm = GameManager::Instance.get();
  ShootController* shoot = gm && gm->player ? gm->player->shootController.get() : nullptr;
  if (!shoot || !slot.icon) return;
  if (_value < 0 || _value >= static_cast<int>(shoot->weaponsResource.size()) ||
      !shoot->weaponsResource[static_cast<size_t>(_value)]) {
    engine::Log::Warning("GameMenu: no gun " + std::to_string(_value) + " for a weapon slot");
    return;
  }
  slot.icon->sprite = shoot->weaponsResource[static_cast<size_t>(_value)]->weaponIcon;
}

// The saved character index is checked against the manager's list; outside it, the icon keeps its
// current sprite.
void GameMenu::SetPlayerCharacterIcon() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !playerCharacterIcon) return;
  int index = engine::Settings::GetInt("CharacterSlelectedIndex");
  if (index < 0 || index >= static_cast<int>(gm->character.size())) return;
  playerCharacterIcon->sprite = gm->character[static_cast<size_t>(index)].icon;
}

void GameMenu::OnVideoCoinReward() {
  Show(videoCoinRewardPanel, false);
  // Uses the same source and the same fallback of 10 as the caption set in Start, so the amount
  // requested matches the amount advertised; change both together.
  int amount = GameManager::Instance ? GameManager::Instance->videoRewardNumber : 10;
  if (AdManager::instance) AdManager::instance->LoadRewardedAd(amount, false);
}

void GameMenu::BloodScreenEffect() {
  engine::ui::UiImage* blood = bloodScreen.get();
  if (!blood) return;
  // A new hit ends the fade still running before alpha returns to 1; otherwise two tweens would
  // write the same alpha at once.
  bloodTween_.Kill();
  blood->color.a = 1;
  engine::Ref<engine::ui::UiImage> ref = blood;
  bloodTween_ = engine::Tweens::To<float>([ref] { return ref ? ref->color.a : 0.0f; },
                                          [ref](float a) {
                                            if (ref) ref->color.a = a;
                                          },
                                          0.0f, 1, blood);
}

}  // namespace game
