#pragma once
// The network services as a scene holds them (mode holder, language service with its store,
// the leaderboard client, the leaderboard panel and the update popup from their templates),
// configured through the services file in a fresh config directory, run against servers on
// 127.0.0.1 with the frame loop on the wall clock.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/hub/ModeHub.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/APIManager.h"
#include "game/services/CheckUpdate.h"
#include "game/services/LeaderboardCanvas.h"
#include "game/services/LeaderboardItem.h"
#include "tests/netsupport/RealFrames.h"
#include "tests/netsupport/TestServers.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingHub.h"

namespace net_test {

class NetTest : public testing_support::EngineTest {
 protected:
  using Store = game::GameMultiLang::AppStores;
  using Board = game::hub::ModeHub::Board;

  // A running mode whose leaderboard the test picks.
  struct BoardHub : testing_support::RecordingHub {
    Board board = Board::campaign;
    Board LeaderboardBoard() const override { return board; }
  };

  void SetUp() override;
  void TearDown() override;

  // Writes services.json (the short timeouts of the tests are added unless given).
  void WriteConfig(nlohmann::json services);
  // The services, as a scene of the given store places them, with a mode of the given board.
  void StartServices(Store store = Store::playstore, Board board = Board::campaign);
  BoardHub& mode() { return *hub_; }
  // Opens the panel as a HUD's leaderboard button does.
  void OpenBoard(int score) { game::Leaderboard::LeaderboardCanvas::OpenFor(panel_, score); }
  // Real-time frames until no request is left, the panel is not loading and the update check
  // is not asking (or maxSeconds pass); checks that no frame took too long.
  FrameStats Settle(double maxSeconds = 6);

  game::Leaderboard::LeaderboardCanvas& canvas() {
    return *game::Leaderboard::LeaderboardCanvas::Instance;
  }
  game::Leaderboard::APIManager& api() { return *game::Leaderboard::APIManager::Instance; }
  game::CheckUpdate& update() { return *update_; }
  std::vector<game::Leaderboard::LeaderboardItem*> Rows() { return canvas().Rows(); }
  bool Loading() { return canvas().loadingPanel && canvas().loadingPanel->activeInHierarchy(); }

  // Captured lines with their level.
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  int Problems() const;  // warning and error lines
  std::string AllLines() const;
  // The run report as the game writes it.
  std::string Report() const;

  TempDir config;
  TlsServer* trusted = nullptr;  // its certificate is the configured CA file when set

 private:
  int sink_ = 0;
  engine::Object* panel_ = nullptr;
  BoardHub* hub_ = nullptr;
  game::CheckUpdate* update_ = nullptr;
};

// The board reply the service would send.
nlohmann::json BoardReply(
    const std::vector<std::tuple<nlohmann::json, nlohmann::json, nlohmann::json>>& rows,
    nlohmann::json user = {{"rank", 3}, {"score", 10}, {"user_id", "ab12"}});

}  // namespace net_test
