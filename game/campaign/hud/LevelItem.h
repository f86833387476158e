#pragma once
// One entry of the campaign's level list: number, boss or car badge, lock, earned stars.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace game {

class LevelItem : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  engine::Ref<engine::Object> bossLevelIcon;
  engine::Ref<engine::Object> carLevelIcon;
  engine::Ref<engine::Object> levelLock;
  engine::Ref<engine::Object> levelStarPanel;
  std::vector<engine::Ref<engine::Object>> levelStarImage;
  engine::Ref<engine::ui::Text> levelText;
  int level = 0;  // from 1
  std::vector<bool> levelStar;

  void Fields(engine::FieldVisitor& v) override;

  // Number, badge, and the lock when "LastLevel" has not reached it.
  void FillLevelData(int levelNumber);
  // Star i shown exactly when levelStar[i].
  void SetLevelStars();
  // The entry's button: plays this level in the running scene.
  void LoadLevel();
  // Whether "LastLevel" has not reached this level yet.
  bool locked() const;
  // A tap on a locked entry (its button does nothing) says why in a short message.
  void OnPointerClick(engine::ui::PointerEventData& e) override;

 private:
  static inline engine::Ref<engine::Object> lockedMessage_;  // one at a time
};

}  // namespace game
