#pragma once
// The leaderboard panel of a scene: a loading panel while a request runs, up to
// maximumPlayers rows of the downloaded board, and the player's own rank, score, name and
// avatar. Opening it submits the mode's score first (OpenFor); its board-type controls ask for
// another board. Every request clears the rows, and only the reply to the latest request fills
// them, so each player shows once however quickly requests follow each other.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/services/LeaderboardItem.h"

namespace game::Leaderboard {

class LeaderboardCanvas : public engine::Component {
 public:
  static constexpr size_t kMaxNameCharacters = 20;
  static constexpr size_t kRowsPerFrame = 10;

  static inline engine::Ref<LeaderboardCanvas> Instance;

  engine::Ref<engine::Object> loadingPanel;
  engine::Ref<engine::Object> leaderboardContent;
  engine::Prefab leaderboardItemPrefab;
  engine::Ref<engine::ui::Text> userRankText, userScoreText, userNameText;
  engine::Ref<engine::ui::UiImage> userAvatarImage;
  int maximumPlayers = 50;
  bool loadingData = true;
  std::string oldDate;
  // The board-type tabs: the one shown takes the selected colour.
  engine::Ref<engine::ui::UiImage> totalTab, weeklyTab;
  engine::Color selectedTabColor, otherTabColor;

  // Opens the panel object and submits gameScore for the current mode, after which the board
  // of all time shows. The campaign HUD passes the total of stars, the survival game-over panel
  // the run's kills.
  static void OpenFor(engine::Object* panel, int gameScore);

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

  void OnLeaderboardLoad(const std::string& dataType);
  void OnDateChanged(const std::string& dateType);
  void ClearBoard();
  void ClosePanel();
  // Fill the rows (a few a frame) and the player's line from APIManager's board.
  void GenerateLeaderboard();
  void GenerateUserboard();
  static std::string GenerateUsername(const nlohmann::json* userId);
  static std::string GenerateAvatarName(const std::string& userId);
  // The name as a row shows it: printable, at most kMaxNameCharacters characters.
  static std::string DisplayName(const std::string& username, bool* cut = nullptr);

  // The latest request; replies to older ones are dropped.
  int requestSerial() const { return serial_; }
  // Rows shown now (destroyed ones excluded).
  std::vector<LeaderboardItem*> Rows() const;
  // Hides the loading panel: the board stays as it is (failures, no service).
  void StopLoading();
  // Rows of the last reply are still being made.
  bool building() const { return building_.IsRunning(); }

 private:
  engine::Routine BuildRows(std::vector<LeaderboardItemData> rows, int serial);
  int serial_ = 0;
  engine::RoutineHandle building_;
};

}  // namespace game::Leaderboard
