#pragma once
// The leaderboard's long-lived client: submits the player's score for the mode being played,
// then downloads a board for LeaderboardCanvas. The player is the first 8 characters of the
// install id; there is no sign-in. Without a configured service it sends nothing and the panel
// shows an empty board.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/net/Http.h"

namespace game::Leaderboard {

class APIManager : public engine::Component {
 public:
  static constexpr const char* kSubmitPath = "/v1/tp_cnt/set_score/?token=";
  static constexpr const char* kBoardPath = "/v1/tp_cnt/get_lbd/";
  static constexpr size_t kUserHashLength = 8;

  static inline engine::Ref<APIManager> Instance;

  int gameID = 0;  // the board the requests address; the campaign's at first

  APIManager();
  // The first becomes Instance and survives scene changes; a later one removes its object.
  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override { v("gameID", gameID); }

  // Submits gameScore to the board of the current mode, then asks the panel for "total".
  void SetLeaderboardData(int gameScore);
  // Downloads the board of `type` for the panel (started by the panel's OnDateChanged).
  void GetLeaderboardData(const std::string& type);

  bool DataReadyToGet() const { return dataReadyToGet_; }
  bool savingFinish() const { return savingFinish_; }
  // The last downloaded board; null before the first.
  const nlohmann::json* LeaderboardData() const { return leaderboardData_.get(); }

  // The player as the service knows it.
  static std::string UserHash();
  bool configured() const { return !baseUrl_.empty(); }
  // Requests sent since the process started (for tests and the run report).
  int requestsSent() const { return requestsSent_; }

 private:
  // Without a service: logs so, stops the panel's loading and answers true.
  bool Unconfigured();
  engine::Routine SubmitScore(int gameScore);
  engine::Routine DownloadBoard(std::string type, int board, int serial);

  std::string baseUrl_, token_;
  int campaignBoard_ = 1, survivalBoard_ = 2;
  engine::net::HttpOptions http_;
  bool dataReadyToGet_ = false;
  bool savingFinish_ = false;
  std::shared_ptr<nlohmann::json> leaderboardData_;
  int requestsSent_ = 0;
};

}  // namespace game::Leaderboard
