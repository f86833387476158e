// The start menu's leaderboard button opens the panel nested in the HUD, which submits the
// level's star total; with no service configured the board stays empty, with one log line, and
// the panel's close button hides it again.
#include "engine/net/Http.h"
#include "game/services/APIManager.h"
#include "game/services/LeaderboardCanvas.h"
#include "tests/game/campaign/hud/HudFixture.h"

namespace hud_test {
namespace {

using game::Leaderboard::LeaderboardCanvas;

TEST_F(HudTest, TheLeaderboardButtonOpensAnEmptyBoardWhenNoServiceIsSet) {
  LoadLevel(1);
  ASSERT_TRUE(game::Leaderboard::APIManager::Instance);
  ASSERT_FALSE(Shown(ui().leaderboard));
  log.Clear();
  Tap(Child(ui().startMenu.get(), "LeaderboardButton"));
  ASSERT_TRUE(Shown(ui().leaderboard));
  ASSERT_TRUE(LeaderboardCanvas::Instance);
  auto& board = *LeaderboardCanvas::Instance;
  EXPECT_EQ(board.gameObject(), ui().leaderboard.get());
  RunFrames(10);
  EXPECT_FALSE(Shown(board.loadingPanel));
  EXPECT_TRUE(board.Rows().empty());
  EXPECT_EQ(log.Count("Leaderboard"), 1) << "one line for the missing service";
  EXPECT_EQ(engine::net::Http::Active(), 0u);
  Tap(Child(board.gameObject(), "Box/CloseButton"));
  EXPECT_FALSE(Shown(ui().leaderboard));
}

}  // namespace
}  // namespace hud_test
