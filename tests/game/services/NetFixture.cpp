/*
 * Gives the network tests a game that talks to servers of their choosing. SetUp cuts it off from
 * the machine's own settings and starts collecting log lines, WriteConfig writes the services
 * file, StartServices builds the objects that use the network, and Settle runs frames until they
 * are idle. The tests then search the collected lines and the run report.
 */
#include "tests/game/services/NetFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/Report.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/net/Http.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"

namespace net_test {

namespace {
// Cleared before each test, so values in the shell that runs the tests cannot reach the game. A
// variable newly read by the services belongs in this list too.
const char* kVariables[] = {"IRONPOST_CA_FILE",
                            "IRONPOST_NET_CONNECT_TIMEOUT",
                            "IRONPOST_NET_TIMEOUT",
                            "IRONPOST_LEADERBOARD_URL",
                            "IRONPOST_LEADERBOARD_TOKEN",
                            "IRONPOST_LEADERBOARD_TOKEN_FILE",
                            "IRONPOST_LEADERBOARD_CAMPAIGN",
                            "IRONPOST_LEADERBOARD_SURVIVAL",
                            "IRONPOST_CAFEBAZAAR_API",
                            "IRONPOST_CAFEBAZAAR_TOKEN",
                            "IRONPOST_CAFEBAZAAR_TOKEN_FILE",
                            "IRONPOST_CONTENT_SERVICE",
                            "IRONPOST_MYKET_PAGE",
                            "IRONPOST_BAZAR_PAGE"};
}

void NetTest::SetUp() {
  for (const char* v : kVariables) unsetenv(v);
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  EngineTest::SetUp();
  game::RegisterGameTypes();
  sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
    lines.push_back({level, line});
  });
}

void NetTest::TearDown() {
  // The sink captures this, so it must be removed before the fixture goes; lines logged during the
  // engine's teardown are no longer collected.
  engine::Log::RemoveSink(sink_);
  // Transfers end before the servers of the test go.
  EngineTest::TearDown();
  unsetenv("XDG_CONFIG_HOME");
}

// Fills in only what the caller left out. A caFile given by the test stays; otherwise the one of
// trusted is used, so trusted has to be set before this call.
void NetTest::WriteConfig(nlohmann::json services) {
  if (!services.contains("net")) services["net"] = nlohmann::json::object();
  auto& net = services["net"];
  if (!net.contains("connectTimeout")) net["connectTimeout"] = 0.6;
  if (!net.contains("totalTimeout")) net["totalTimeout"] = 0.9;
  if (!net.contains("caFile") && trusted) net["caFile"] = trusted->caFile();
  std::filesystem::create_directories(config.path() + "/ironpost");
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // method returns.
  std::ofstream(config.path() + "/ironpost/services.json") << services.dump();
}

void NetTest::StartServices(Store store, Board board) {
  hub_ = engine::Object::Create("Mode")->AddComponent<BoardHub>();
  hub_->board = board;
  auto* lang = engine::Object::Create("GameMultiLang")->AddComponent<game::GameMultiLang>();
  lang->currentAppStore = store;
  lang->LoadLanguage();
  engine::Instantiate(engine::Prefab("prefabs/services/APIManager"));
  engine::Object* hud = engine::Object::Create("Hud");
  engine::ui::RectTransform::Of(hud);
  hud->AddComponent<engine::ui::Canvas>();
  panel_ = engine::Instantiate(engine::Prefab("prefabs/ui/Leaderboard"), &hud->transform);
  panel_->SetActive(false);  // as the HUD keeps it until its button
  engine::Object* popup = engine::Instantiate(engine::Prefab("prefabs/ui/UpdatePopup"));
  update_ = popup ? popup->GetComponent<game::CheckUpdate>() : nullptr;
  ASSERT_TRUE(update_ && game::Leaderboard::APIManager::Instance);
}

FrameStats NetTest::Settle(double maxSeconds) {
  int quiet = 0;
  FrameStats s = RunRealtime(
      [&] {
        bool busy = engine::net::Http::Active() > 0 ||
                    (game::Leaderboard::LeaderboardCanvas::Instance &&
                     (Loading() || canvas().building())) ||
                    (update_ && update_->state() == game::CheckUpdate::State::Asking);
        // Three idle checks in a row are needed, because one request may follow another, as the
        // download follows the submission. A single busy check sets the count back to 0.
        quiet = busy ? 0 : quiet + 1;
        return quiet > 2;
      },
      maxSeconds);
  EXPECT_LT(s.longestCountedMs, kFrameBudgetMs) << "a frame waited on the network";
  EXPECT_LT(s.seconds, maxSeconds) << "the services never settled";
  std::printf("[ frames   ] %d frames in %.2f s, longest %.2f ms (%d preempted)\n", s.frames,
              s.seconds, s.longestMs, s.preempted);
  return s;
}

int NetTest::Problems() const {
  int n = 0;
  // Relies on the log levels being ordered by severity; a line at Warning or above adds one.
  for (auto& [level, line] : lines) n += level >= engine::LogLevel::Warning;
  return n;
}

std::string NetTest::AllLines() const {
  std::string all;
  for (auto& [level, line] : lines) all += line + "\n";
  return all;
}

std::string NetTest::Report() const {
  nlohmann::ordered_json r = nlohmann::ordered_json::object();
  engine::Report::Build(r);
  return r.dump();
}

// The row values are json rather than int or string, so that tests can also build replies with
// other types, such as a score of "30".
nlohmann::json BoardReply(
    const std::vector<std::tuple<nlohmann::json, nlohmann::json, nlohmann::json>>& rows,
    nlohmann::json user) {
  nlohmann::json board = nlohmann::json::array();
  for (auto& [rank, score, id] : rows)
    board.push_back({{"rank", rank}, {"score", score}, {"user_id", id}});
  return {{"leader_board", board}, {"user", user}};
}

}  // namespace net_test
