#pragma once
// The in-level HUD: level number, star total, segment progress with enemy counts, the timer and
// its three time stars, the weapon slots, the supply panel (hat, shield, free coins), the
// first-level guide and the red flash when the player is hit.
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

class GameMenu : public engine::Component {
 public:
  // One level segment's progress panel.
  struct SegmentProcess {
    engine::Ref<engine::Object> wavePanel;
    engine::Ref<engine::Object> fireEffect;  // marks the segment being fought
    engine::Ref<engine::ui::Text> enemyCountText;
    engine::Ref<engine::ui::UiImage> fill;  // share of the segment's enemies still alive
    void Fields(engine::FieldVisitor& v);
  };
  // One weapon button.
  struct WeaponSlot {
    engine::Ref<engine::ui::UiImage> icon;
    engine::Ref<engine::Object> selectedObj;  // selection frame
    engine::Ref<engine::Object> item;         // the whole slot
    int index = 0;                            // gun id in the shooting controller's list
    void Fields(engine::FieldVisitor& v);
  };
  // One of the level's three time stars.
  struct StarItem {
    static constexpr float kFallUnits = 100;  // how far a lost star drops, canvas units
    engine::Ref<engine::ui::UiImage> starBackImage;
    engine::Ref<engine::ui::UiImage> starFillImage;  // filled as the star's time runs out
    // The lost star drops and fades over 1 s, then hides.
    void FadeStar();
    void Fields(engine::FieldVisitor& v);
  };

  // The first guide text and the one shown near the end of the segment, and the video
  // caption's two halves.
  static constexpr const char* kGuideFirstEn = "Aim and Shoot";
  static constexpr const char* kGuideFirstFa = "ﻦﮐ ﯼﺯﺍﺪﻧﺍﺮﯿﺗ ﻭ ﺮﯿﮕﺑ ﻪﻧﺎﺸﻧ";
  static constexpr const char* kGuideCoverEn = "Dont touch to Cover";
  static constexpr const char* kGuideCoverFa = "ﯼﺭﻮﺨﻧ ﺮﯿﺗ  ﺎﺗ ﺭﺍﺩﺮﺑ ﻭﺭ ﺖﺘﺳﺩ";
  static constexpr const char* kCoinCaptionFa = "ﺮﯿﮕﺑ ﻪﮑﺳ";
  static constexpr engine::Color kGuideYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

  engine::Ref<engine::ui::Text> starText;
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::ui::Slider> playHPFill;
  std::vector<SegmentProcess> segmentList;
  std::vector<int> gunSlotData;
  std::vector<WeaponSlot> weaponSlotList;
  engine::Ref<engine::Object> wavePanel;
  engine::Ref<engine::Object> pauseButton;
  engine::Ref<engine::Object> itemRoot;
  engine::Ref<engine::Object> supplyPanel;
  engine::Ref<engine::Object> videoCoinRewardPanel;
  engine::Ref<engine::Object> guidePanel;
  engine::Ref<engine::ui::Text> guideText;
  engine::Prefab hatEffect;
  engine::Prefab shieldEffect;
  engine::Ref<engine::Object> rewardGlowEffect;
  engine::Ref<engine::Object> rewardIcon;
  engine::Ref<engine::ui::Text> shieldPriceText;
  engine::Ref<engine::ui::Text> hatPriceText;
  engine::Ref<engine::ui::Text> getVideoCoinText;
  engine::Ref<engine::ui::Text> timerText;
  std::vector<StarItem> starInGame;
  engine::Ref<engine::ui::UiImage> playerCharacterIcon;
  engine::Ref<engine::ui::UiImage> bloodScreen;
  engine::Ref<engine::ui::Selectable> shieldButton;
  engine::Ref<engine::ui::Selectable> hatButton;
  int shieldPrice = 100;
  int hatPrice = 50;
  std::vector<engine::Ref<engine::ui::UiImage>> gunImages;  // kept for the scene; unused

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

  void ShowSupply(bool show);
  void GetCoin();
  void OnGetShield();
  void OnGetHat();
  void GetShield();
  void GetHat();
  void GetHatRW() {}
  void SetLevelText(int level);
  void HideSupplyItemRoot();
  void SetPlayerHPFill(float hp);
  void SetEnemiesTotal(int enemiesTotal);
  void ActiveSegment(int level);
  void ShowProcessingInWave(int waveIndex, float processing);
  void LoadSlotData();
  void LoadWeaponSupply();
  void SelectWeapon(int _index);
  void SetWeaponSlot(int _value, WeaponSlot& slot);
  void SetPlayerCharacterIcon();
  void OnVideoCoinReward();
  void BloodScreenEffect();

  // The guide: switches to its second text once at most two enemies of the segment are left.
  engine::Routine HideGuidePanel();

  // The video caption for an amount in the current language.
  static std::string VideoCoinCaption(int amount);

 private:
  int Coins() const;
  void ApplyFonts();
  engine::Tween bloodTween_;
};

}  // namespace game
