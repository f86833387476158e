/*
 * Sends a score to the leaderboard service and then fetches the board for the panel.
 * SetLeaderboardData picks the board and starts SubmitScore, which ends by calling the panel's
 * OnDateChanged; the panel comes back through GetLeaderboardData, and DownloadBoard hands it the
 * parsed reply. Both requests are coroutines that wait for HTTP, so the panel is looked up afresh
 * after the wait and old replies are told apart by serial.
 */
#include "game/services/APIManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/DeviceId.h"
#include "game/hub/ModeHub.h"
#include "game/services/LeaderboardCanvas.h"
#include "game/services/ReplyJson.h"
#include "game/services/ServicesConfig.h"

namespace game::Leaderboard {

using engine::Log;
using engine::net::Http;
using engine::net::HttpRequest;

APIManager::APIManager() {
  ServicesConfig c = ServicesConfig::Shared();
  baseUrl_ = c.leaderboard.baseUrl;
  token_ = c.leaderboard.token;
  campaignBoard_ = c.leaderboard.campaignBoard;
  survivalBoard_ = c.leaderboard.survivalBoard;
  http_ = c.HttpOptions();
  gameID = campaignBoard_;
}

void APIManager::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void APIManager::OnDestroy() {
  // A duplicate turned away in Awake is destroyed too and must not clear the live Instance.
  if (Instance.get() == this) Instance.reset();
}

bool APIManager::Unconfigured() {
  // Only the base URL counts here; a missing token still lets boards download and is handled in
  // SubmitScore.
  if (configured()) return false;
  // A fresh install points nowhere: an empty board, and this one line.
  Log::Info("Leaderboard: no service is configured; the board stays empty");
  if (LeaderboardCanvas::Instance) LeaderboardCanvas::Instance->StopLoading();
  return true;
}

std::string APIManager::UserHash() {
  return engine::DeviceId::DeviceUniqueIdentifier().substr(0, kUserHashLength);
}

void APIManager::SetLeaderboardData(int gameScore) {
  // The running mode names its board; a mode without one keeps the board last used.
  using Board = hub::ModeHub::Board;
  Board board = hub::ModeHub::Current() ? hub::ModeHub::Current()->LeaderboardBoard() : Board::none;
  if (board == Board::campaign) gameID = campaignBoard_;
  if (board == Board::survival) gameID = survivalBoard_;
  // Cleared before the configuration test, so an earlier success cannot pass for this score's.
  savingFinish_ = false;
  if (Unconfigured()) return;
  Log::Debug("Saving leaderboard data...");
  StartCoroutine(SubmitScore(gameScore));
}

engine::Routine APIManager::SubmitScore(int gameScore) {
  if (token_.empty()) {
    Log::Warning("Leaderboard: no access token is configured; the score is not sent");
  } else {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = reply::Join(baseUrl_, kSubmitPath) + engine::net::UrlEncode(token_);
    r.form = {{"game_setup_id", std::to_string(gameID)},
              {"score", std::to_string(gameScore)},
              {"user_hash_id", UserHash()}};
    r.secrets = {token_};
    ++requestsSent_;
    auto op = Http::Send(std::move(r), http_);
    co_await engine::net::Completion(op);
    if (reply::Failed(*op)) {
      Log::Warning(reply::ErrorLine(*op));
    } else {
      nlohmann::json j;
      std::string why;
      if (!reply::Parse(op->text(), j, why)) {
        Log::Warning("NO DATA (score reply " + why + ")");
      } else {
        Log::Debug("json :" + engine::net::LogSafe(op->text()));
        savingFinish_ = true;
      }
    }
  }
  // Reached after success, failure and a missing token alike, so the panel still refreshes; coming
  // after the reply, the download can include the new score.
  if (LeaderboardCanvas::Instance) LeaderboardCanvas::Instance->OnDateChanged("total");
}

void APIManager::GetLeaderboardData(const std::string& type) {
  dataReadyToGet_ = false;
  if (Unconfigured()) return;
  Log::Debug("Geting leaderboard data...");
  // The panel's serial is taken now and compared when the reply arrives; the board number also
  // goes by value, so a later mode change does not redirect the request.
  int serial = LeaderboardCanvas::Instance ? LeaderboardCanvas::Instance->requestSerial() : 0;
  StartCoroutine(DownloadBoard(type, gameID, serial));
}

engine::Routine APIManager::DownloadBoard(std::string type, int board, int serial) {
  HttpRequest r;
  r.url = reply::Join(baseUrl_, kBoardPath) + std::to_string(board) +
          "/?lbd_type=" + engine::net::UrlEncode(type) +
          "&hash=" + engine::net::UrlEncode(UserHash());
  ++requestsSent_;
  auto op = Http::Send(std::move(r), http_);
  co_await engine::net::Completion(op);
  LeaderboardCanvas* canvas = LeaderboardCanvas::Instance.get();
  // If the request left with serial 3 and the panel has since moved to 4, the reply is dropped
  // without touching the panel or the stored board.
  if (canvas && canvas->requestSerial() != serial) {
    // A newer request cleared the rows after this one: its reply would show players twice.
    Log::Info("Leaderboard: a reply to an older request is dropped");
    co_return;
  }
  if (reply::Failed(*op)) {
    Log::Warning(reply::ErrorLine(*op));
    dataReadyToGet_ = false;
    if (canvas) canvas->StopLoading();
    co_return;
  }
  auto data = std::make_shared<nlohmann::json>();
  std::string why;
  if (!reply::Parse(op->text(), *data, why) || !data->is_object()) {
    Log::Warning("NO DATA (board reply " + (why.empty() ? "is not an object" : why) + ")");
    dataReadyToGet_ = false;
    if (canvas) canvas->StopLoading();
    co_return;
  }
  // Replaced only here, so a failed download keeps the previous board while dataReadyToGet_ is
  // false. It is set before the panel is called, so LeaderboardData() already gives the new board.
  leaderboardData_ = data;
  dataReadyToGet_ = true;
  if (!canvas) co_return;
  canvas->loadingData = false;
  canvas->StopLoading();
  canvas->GenerateLeaderboard();
  canvas->GenerateUserboard();
  // The reply as it came, cut short: a board is long.
  Log::Debug("Leaderboard reply: " + engine::net::LogSafe(op->text(), 300));
}

}  // namespace game::Leaderboard
