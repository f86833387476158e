/*
 * Fills one leaderboard row from its data in a single call to StartSetter. The running mode's
 * board chooses the medal pictures, then the rank chooses between a medal with its colours and the
 * plain look. References that are not set are skipped, so a template may lack some parts. The
 * plain look widens the name area and nothing here narrows it again, so a row is meant to be
 * filled once, fresh from its template.
 */
#include "game/services/LeaderboardItem.h"

#include "game/hub/ModeHub.h"

namespace game::Leaderboard {

void LeaderboardItem::Fields(engine::FieldVisitor& v) {
  v("rankText", rankText);
  v("scoreText", scoreText);
  v("usernameText", usernameText);
  v("backImage", backImage);
  v("rankBackImage", rankBackImage);
  v("userInfoPanel", userInfoPanel);
  v("medalPanel", medalPanel);
  v("goldMedal", goldMedal);
  v("silverMedal", silverMedal);
  v("bronzeMedal", bronzeMedal);
  v("goldMedalLevel", goldMedalLevel);
  v("silverMedalLevel", silverMedalLevel);
  v("bronzeMedalLevel", bronzeMedalLevel);
  v("goldMedalHunter", goldMedalHunter);
  v("silverMedalHunter", silverMedalHunter);
  v("bronzeMedalHunter", bronzeMedalHunter);
  v("goldRankColor", goldRankColor);
  v("silverRankColor", silverRankColor);
  v("bronzeRankColor", bronzeRankColor);
  v("TopRankTextColor", TopRankTextColor);
  v("otherRankColor", otherRankColor);
  v("otherRankTextColor", otherRankTextColor);
}

void LeaderboardItem::StartSetter(const LeaderboardItemData& data) {
  data_ = data;
  if (rankText) rankText->text = std::to_string(data.rank);
  if (scoreText) scoreText->text = std::to_string(data.score);
  if (usernameText) usernameText->text = data.username;

  // The medals of the running mode's board; a mode without one keeps the template's.
  using Board = hub::ModeHub::Board;
  Board board = hub::ModeHub::Current() ? hub::ModeHub::Current()->LeaderboardBoard() : Board::none;
  // Changes the picture only when both the image and the replacement exist; an empty asset leaves
  // the template's medal in place.
  auto use = [](engine::ui::UiImage* medal, const engine::Asset<engine::ui::Sprite>& set) {
    if (medal && set) medal->SetSprite(set.shared());
  };
  if (board == Board::survival) {
    use(goldMedal.get(), goldMedalHunter);
    use(silverMedal.get(), silverMedalHunter);
    use(bronzeMedal.get(), bronzeMedalHunter);
  } else if (board == Board::campaign) {
    use(goldMedal.get(), goldMedalLevel);
    use(silverMedal.get(), silverMedalLevel);
    use(bronzeMedal.get(), bronzeMedalLevel);
  }

  // Generic because it colours both texts and images, which are held by different reference types.
  auto paint = [](const auto& ref, const engine::Color& c) {
    if (ref) ref->color = c;
  };
  if (data.rank >= 1 && data.rank <= 3) {
    // Both arrays run gold, silver, bronze and are indexed by rank - 1, so rank 2 picks index 1,
    // silver. The range check above keeps that index within 0 to 2.
    engine::ui::UiImage* medals[] = {goldMedal.get(), silverMedal.get(), bronzeMedal.get()};
    const engine::Color* colours[] = {&goldRankColor, &silverRankColor, &bronzeRankColor};
    if (medalPanel) medalPanel->SetActive(true);
    for (int i = 0; i < 3; ++i)
      if (medals[i]) medals[i]->gameObject()->SetActive(i == data.rank - 1);
    paint(usernameText, TopRankTextColor);
    paint(scoreText, TopRankTextColor);
    // The rank badge reverses the row's colours: its back takes the text colour and its number
    // takes the row's background colour.
    paint(rankBackImage, TopRankTextColor);
    paint(rankText, *colours[data.rank - 1]);
    paint(backImage, *colours[data.rank - 1]);
  } else {
    if (medalPanel) medalPanel->SetActive(false);
    paint(usernameText, otherRankTextColor);
    paint(scoreText, otherRankTextColor);
    paint(rankBackImage, otherRankTextColor);
    paint(rankText, otherRankColor);
    paint(backImage, otherRankColor);
    // The name area takes the medal's place.
    if (userInfoPanel) userInfoPanel->SetOffsetMax({0, 0});
  }
}

}  // namespace game::Leaderboard
