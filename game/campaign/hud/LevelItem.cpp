/*
 * Fills one entry of the level list, shows its earned stars and starts its level when its button
 * is pressed. FillLevelData must run first, because locked() and LoadLevel both work from the
 * level number it stores. The unlock state is read from the "LastLevel" setting on each call and
 * not cached.
 */
#include "game/campaign/hud/LevelItem.h"

#include "engine/content/Settings.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/UIManager.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/SSTools.h"

namespace game {

void LevelItem::Fields(engine::FieldVisitor& v) {
  v("bossLevelIcon", bossLevelIcon);
  v("carLevelIcon", carLevelIcon);
  v("levelLock", levelLock);
  v("levelStarPanel", levelStarPanel);
  v("levelStarImage", levelStarImage);
  v("levelText", levelText);
  v("level", level);
  v("levelStar", levelStar);
}

// Switches badges and the lock on but never off, so it expects a freshly created entry.
void LevelItem::FillLevelData(int levelNumber) {
  level = levelNumber;
  if (levelText) levelText->text = std::to_string(levelNumber);
  // Tens are tested first because they are multiples of five too: 10 and 20 get the boss badge, 5
  // and 15 the car badge, 7 neither.
  if (levelNumber % 10 == 0) {
    if (bossLevelIcon) bossLevelIcon->SetActive(true);
  } else if (levelNumber % 5 == 0) {
    if (carLevelIcon) carLevelIcon->SetActive(true);
  }
  if (locked()) {
    if (levelLock) levelLock->SetActive(true);
    if (levelText) levelText->gameObject()->SetActive(false);
    if (levelStarPanel) levelStarPanel->SetActive(false);
    if (auto* button = gameObject()->GetComponent<engine::ui::Selectable>())
      button->interactable = false;
  }
}

// With nothing saved the default of 1 leaves level 1 open and locks level 2 onwards.
bool LevelItem::locked() const { return engine::Settings::GetInt("LastLevel", 1) < level; }

void LevelItem::OnPointerClick(engine::ui::PointerEventData&) {
  // lockedMessage_ is shared by all entries, so while it refers to a message, taps on other locked
  // levels add none.
  if (!locked() || lockedMessage_) return;
  std::string text = GameMultiLang::Traduction("hud_level_locked").value_or("");
  if (text.empty()) return;
  lockedMessage_ = SSTools::ShowMessage(text, SSTools::Position::bottom, SSTools::Time::twoSecond);
}

void LevelItem::SetLevelStars() {
  // Images past the end of levelStar are hidden: with three images and one saved true value, just
  // the first shows.
  for (size_t i = 0; i < levelStarImage.size(); ++i)
    if (levelStarImage[i]) levelStarImage[i]->SetActive(i < levelStar.size() && levelStar[i]);
}

void LevelItem::LoadLevel() {
  if (GameManager::Instance) {
    GameManager::Instance->LoadSelectedLevel(level);
    GameManager::Instance->currentLevel = level;
  }
  if (UIManager::Instance) {
    UIManager::Instance->HideLevelSelection();
    if (UIManager::Instance->gameMenu) UIManager::Instance->gameMenu->SetLevelText(level);
  }
}

}  // namespace game
