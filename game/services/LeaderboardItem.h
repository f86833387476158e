#pragma once
// One row of the leaderboard panel: rank, name and score, with a medal and the gold, silver or
// bronze colours for the first three and plain colours for the rest.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game::Leaderboard {

struct LeaderboardItemData {
  int rank = 0;
  int score = 0;
  std::string username;
  std::string avatarName;  // list rows carry "1" and show no avatar
};

class LeaderboardItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> rankText, scoreText, usernameText;
  engine::Ref<engine::ui::UiImage> backImage, rankBackImage;
  engine::Ref<engine::ui::RectTransform> userInfoPanel;
  engine::Ref<engine::Object> medalPanel;
  engine::Ref<engine::ui::UiImage> goldMedal, silverMedal, bronzeMedal;
  engine::Asset<engine::ui::Sprite> goldMedalLevel, silverMedalLevel, bronzeMedalLevel;
  engine::Asset<engine::ui::Sprite> goldMedalHunter, silverMedalHunter, bronzeMedalHunter;
  engine::Color goldRankColor, silverRankColor, bronzeRankColor;
  engine::Color TopRankTextColor, otherRankColor, otherRankTextColor;

  void Fields(engine::FieldVisitor& v) override;
  void StartSetter(const LeaderboardItemData& data);

  // What the row shows, for tests and the run report.
  const LeaderboardItemData& data() const { return data_; }

 private:
  LeaderboardItemData data_;
};

}  // namespace game::Leaderboard
