#pragma once
// The shop panel: its two tabs (guns, characters) and the watch-an-ad button that offers coins
// for a rewarded video.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

namespace game {

class GunSelection;
class MainButton;

class ShopManager : public engine::Component {
 public:
  engine::Ref<engine::Object> gunSelectionPanel;
  engine::Ref<engine::Object> characterSelectionPanel;
  engine::Ref<engine::Object> gunSelected;        // highlight of the guns tab
  engine::Ref<engine::Object> characterSelected;  // highlight of the characters tab
  engine::Ref<MainButton> characterBtn;
  engine::Ref<MainButton> gunBtn;
  engine::Ref<engine::Object> rewardGlowEffect;
  engine::Ref<engine::Object> rewardIcon;
  engine::Ref<engine::ui::Text> wachVideo;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;
  GunSelection* gunSelection() const { return gunSelection_.get(); }

  void OnGunSelectionBtn();
  void OnCharacterSelectionBtn();
  // A rewarded video for the level's video reward; the ad service pays it when watched.
  void OnVideoCoinReward();

 private:
  engine::Ref<GunSelection> gunSelection_;
};

}  // namespace game
