// The online leaderboard: submit-then-download against the local service, the rows and the
// player's own line, the fresh install's empty board, the board's edge cases, overlapping
// requests, and bad replies of every kind, each ending cleanly with one log line.
#include <gtest/gtest.h>

#include <set>

#include "engine/content/Settings.h"
#include "engine/net/Http.h"
#include "engine/platform/DeviceId.h"
#include "engine/ui/Sprite.h"
#include "service/LeaderboardService.h"
#include "tests/game/services/NetFixture.h"

namespace {

using game::Leaderboard::APIManager;
using game::Leaderboard::LeaderboardCanvas;
using nlohmann::json;
using namespace net_test;

// Adds two kinds of server to the network fixture: the local service for whole round trips, and a
// fake one with a fixed reply. A test that uses either sets it up and has the config written
// before it calls StartServices.
class LeaderboardTest : public NetTest {
 protected:
  // The local service, seeded with players on both boards.
  void StartService(int players) {
    service::LeaderboardService::Options o;
    o.stateDir = state.path();
    std::string error;
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would go
    // on with no service running.
    ASSERT_TRUE(service.Start(o, error)) << error;
    for (int i = 0; i < players; ++i) {
      // Scores rise with i, so the last player leads: with 12 players the best are 5 + 11 * 3 = 38
      // on board 1 and 40 + 11 * 7 = 117 on board 2.
      service.Seed(1, "p" + std::to_string(100 + i), 5 + i * 3);
      service.Seed(2, "p" + std::to_string(100 + i), 40 + i * 7);
    }
  }
  json ServiceConfig(bool withToken = true) {
    json board = {{"baseUrl", service.baseUrl()}};
    // Without tokenFile the game can still download a board but does not submit the score.
    if (withToken) board["tokenFile"] = service.tokenFile();
    return {{"leaderboard", board}, {"net", {{"caFile", service.caFile()}}}};
  }
  // A server that takes any score and answers downloads with `body`.
  void FakeBoard(const std::string& body) {
    fake = std::make_unique<TlsServer>([body](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method == "POST" ? "{\"status\": \"ok\"}" : body, "application/json");
    });
    // Set before WriteConfig, which takes the caFile from the trusted server when the config gives
    // none, as here.
    trusted = fake.get();
    WriteConfig({{"leaderboard", {{"baseUrl", fake->Url()}, {"token", std::string(80, 'a')}}}});
  }
  std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (auto* r : Rows()) n.push_back(r->data().username);
    return n;
  }

  // Members are destroyed in reverse order, so the servers go before the directory that holds the
  // service's state.
  TempDir state;
  service::LeaderboardService service;
  std::unique_ptr<TlsServer> fake;
};

TEST_F(LeaderboardTest, SubmitsThenShowsTheBoardsOfTheLocalService) {
  StartService(12);
  WriteConfig(ServiceConfig());
  StartServices();
  OpenBoard(17);
  EXPECT_TRUE(Loading());
  Settle();
  EXPECT_TRUE(api().savingFinish());
  EXPECT_TRUE(api().DataReadyToGet());
  ASSERT_EQ(Rows().size(), 13u);  // twelve players and this one
  std::string me = APIManager::UserHash();
  EXPECT_EQ(me, engine::DeviceId::DeviceUniqueIdentifier().substr(0, 8));
  for (size_t i = 0; i < Rows().size(); ++i) EXPECT_EQ(Rows()[i]->data().rank, int(i + 1));
  EXPECT_EQ(Rows()[0]->data().score, 5 + 11 * 3);
  auto names = Names();
  EXPECT_NE(std::find(names.begin(), names.end(), me), names.end());
  EXPECT_EQ(canvas().userNameText->text, me);
  EXPECT_EQ(canvas().userScoreText->text, "17");
  EXPECT_NE(canvas().userRankText->text, "-");
  ASSERT_TRUE(canvas().userAvatarImage->resolvedSprite());
  // The hash has eight characters, so substr(7) is its last one, which picks the avatar.
  EXPECT_EQ(canvas().userAvatarImage->resolvedSprite()->name, "Avatars/avatar" + me.substr(7));
  // The first three wear medals and their colours; the rest are plain.
  auto* first = Rows()[0];
  EXPECT_TRUE(first->medalPanel->activeSelf());
  EXPECT_TRUE(first->goldMedal->gameObject()->activeSelf());
  EXPECT_EQ(first->backImage->color, first->goldRankColor);
  EXPECT_EQ(first->goldMedal->resolvedSprite()->name, "ui/MedalGoldLevel");
  EXPECT_EQ(Rows()[2]->rankText->color, Rows()[2]->bronzeRankColor);
  auto* fourth = Rows()[3];
  EXPECT_FALSE(fourth->medalPanel->activeSelf());
  EXPECT_EQ(fourth->backImage->color, fourth->otherRankColor);
  EXPECT_EQ(fourth->userInfoPanel->offsetMax(), engine::Vec2(0, 0));
  EXPECT_EQ(Problems(), 0) << AllLines();

  // The week's board, then the survival board with its own medals.
  canvas().OnLeaderboardLoad("weekly");
  Settle();
  EXPECT_EQ(Rows().size(), 13u);
  mode().board = Board::survival;
  OpenBoard(250);
  Settle();
  EXPECT_EQ(api().gameID, 2);
  ASSERT_EQ(Rows().size(), 13u);
  // 250 beats the best seeded survival score of 117, so this player leads the board.
  EXPECT_EQ(Rows()[0]->data().score, 250);
  EXPECT_EQ(Rows()[0]->goldMedal->resolvedSprite()->name, "ui/MedalGoldHunter");
  // Two for the first opening (submit and download), one for the weekly board and two for the
  // survival opening: 2 + 1 + 2 = 5.
  EXPECT_EQ(api().requestsSent(), 5);
  EXPECT_EQ(Problems(), 0) << AllLines();
}

TEST_F(LeaderboardTest, AFreshInstallShowsAnEmptyBoardAndOneLogLine) {
  StartServices();
  // Counting starts here, so lines logged while the services start are not taken for the board's
  // one line.
  size_t before = lines.size();
  OpenBoard(9);
  RunFrames(30);
  EXPECT_TRUE(canvas().gameObject()->activeInHierarchy());
  EXPECT_FALSE(Loading());
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(lines.size() - before, 1u) << AllLines();
  EXPECT_EQ(Problems(), 0);
  EXPECT_EQ(api().requestsSent(), 0);
  EXPECT_EQ(engine::net::Http::Active(), 0u);
}

TEST_F(LeaderboardTest, WithoutATokenTheScoreStaysHomeButTheBoardShows) {
  StartService(3);
  WriteConfig(ServiceConfig(false));
  StartServices();
  OpenBoard(40);
  Settle();
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_FALSE(api().savingFinish());
  // Only the download goes out: the missing token stops the submission before a request is made,
  // and that is the one problem logged.
  EXPECT_EQ(api().requestsSent(), 1);
  EXPECT_EQ(Problems(), 1) << AllLines();
  EXPECT_NE(AllLines().find("no access token"), std::string::npos);
}

TEST_F(LeaderboardTest, TheRequestsCarryTheBoardTheScoreAndTheShortId) {
  fake = std::make_unique<TlsServer>([](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.method == "POST" ? "{}" : BoardReply({}).dump(), "application/json");
  });
  trusted = fake.get();
  std::string token(80, 'c');
  // The board numbers differ from the 1 and 2 used elsewhere, so the requests below show that they
  // come from the config.
  WriteConfig({{"leaderboard",
                {{"baseUrl", fake->Url("/")},
                 {"token", token},
                 {"campaignBoard", 7},
                 {"survivalBoard", 9}}}});
  StartServices();
  std::string me = APIManager::UserHash();
  ASSERT_EQ(me.size(), 8u);
  // The last request is the download; the submission came before it.
  std::vector<std::string> seen;
  OpenBoard(23);
  // last() gives only the latest request, so each poll compares it with the newest entry in seen
  // and adds it when it differs. The loop ends once two are noted and no transfer is active, or
  // after 5 seconds.
  RunRealtime(
      [&] {
        auto r = fake->last();
        if (!r.target.empty() &&
            (seen.empty() || seen.back() != r.method + " " + r.target + " " + r.body))
          seen.push_back(r.method + " " + r.target + " " + r.body);
        return seen.size() >= 2 && engine::net::Http::Active() == 0;
      },
      5);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "POST /v1/tp_cnt/set_score/?token=" + token +
                         " game_setup_id=7&score=23&user_hash_id=" + me);
  // The trailing space comes from joining an empty body after the target.
  EXPECT_EQ(seen[1], "GET /v1/tp_cnt/get_lbd/7/?lbd_type=total&hash=" + me + " ");
  // The island keeps the board last used.
  mode().board = Board::survival;
  OpenBoard(3);
  Settle();
  EXPECT_EQ(api().gameID, 9);
  mode().board = Board::none;  // the island has no board of its own
  OpenBoard(4);
  Settle();
  EXPECT_EQ(api().gameID, 9);
  EXPECT_NE(fake->last().target.find("/get_lbd/9/"), std::string::npos);
  EXPECT_EQ(AllLines().find(token), std::string::npos);
}

TEST_F(LeaderboardTest, AtMostFiftyRowsAndZeroScoresLeftOutButCounted) {
  std::vector<std::tuple<json, json, json>> rows;
  // Players 10 to 14 score 0 and the others 200 - i, so the first 50 entries hold 45 to show. Were
  // zero scores not counted towards the 50, the list would run on to u55 instead of ending at u50.
  for (int i = 1; i <= 70; ++i)
    rows.push_back({i, i >= 10 && i < 15 ? 0 : 200 - i, "u" + std::to_string(i)});
  FakeBoard(BoardReply(rows).dump());
  StartServices();
  OpenBoard(1);
  Settle();
  EXPECT_EQ(Rows().size(), 45u);  // 50 looked at, 5 of them with no score
  EXPECT_EQ(Rows().back()->data().username, "u50");
  EXPECT_EQ(Problems(), 0) << AllLines();
}

TEST_F(LeaderboardTest, QuotedIdsAreCleanedAndTheAvatarFollowsTheLastCharacter) {
  // Quotes are dropped wherever they stand in an id: around ab12, and also inside x"y"z, which
  // becomes xyz.
  FakeBoard(BoardReply({{1, 50, "\"ab12\""}, {2, 40, "x\"y\"z"}},
                       {{"rank", 2}, {"score", 40}, {"user_id", "\"77b\""}})
                .dump());
  StartServices();
  OpenBoard(40);
  Settle();
  EXPECT_EQ(Names(), (std::vector<std::string>{"ab12", "xyz"}));
  EXPECT_EQ(canvas().userNameText->text, "77b");
  EXPECT_EQ(canvas().userAvatarImage->resolvedSprite()->name, "Avatars/avatarb");
  EXPECT_EQ(LeaderboardCanvas::GenerateUsername(nullptr), "username");
  EXPECT_EQ(LeaderboardCanvas::GenerateAvatarName("username"), "avatare");
  EXPECT_EQ(LeaderboardCanvas::GenerateAvatarName("ab12"), "avatar2");
  // Two characters of two bytes each in UTF-8. The avatar name must take the whole last character,
  // since its final byte alone would not be valid text.
  EXPECT_EQ(LeaderboardCanvas::GenerateAvatarName("\xd8\xa8\xd9\x85"), "avatar\xd9\x85");
  EXPECT_EQ(Problems(), 0) << AllLines();
}

TEST_F(LeaderboardTest, RequestsInQuickSuccessionShowEachPlayerOnce) {
  std::vector<std::tuple<json, json, json>> rows;
  for (int i = 1; i <= 8; ++i) rows.push_back({i, 100 - i, "u" + std::to_string(i)});
  FakeBoard(BoardReply(rows).dump());
  StartServices();
  OpenBoard(5);
  OpenBoard(5);  // a double tap
  RunFrames(1);
  canvas().OnLeaderboardLoad("total");
  canvas().OnLeaderboardLoad("total");
  Settle();
  auto names = Names();
  EXPECT_EQ(names.size(), 8u);
  // A set drops repeats, so equal sizes mean that no player is listed twice, although the board
  // was asked for several times.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  // The two openings send at most two requests each and the two reloads one each, so 6 is the
  // ceiling; dropped requests may bring it lower.
  EXPECT_LE(api().requestsSent(), 6);
  EXPECT_NE(AllLines().find("older request is dropped"), std::string::npos);
  EXPECT_EQ(Problems(), 0) << AllLines();
}

// One faulty reply and the number of rows that should remain on the board. PrintTo makes a failed
// case show its name instead of the raw bytes of the struct.
struct BadReply {
  const char* name;
  std::string body;
  size_t rows;  // rows still shown
  friend void PrintTo(const BadReply& c, std::ostream* os) { *os << c.name; }
};

class LeaderboardBadReplies : public LeaderboardTest,
                              public testing::WithParamInterface<BadReply> {};

// The submission succeeds in each case, since the fake server answers a POST with ok, so the one
// problem logged belongs to the downloaded body.
TEST_P(LeaderboardBadReplies, EndCleanlyWithOneLogLine) {
  FakeBoard(GetParam().body);
  StartServices();
  OpenBoard(12);
  Settle();
  EXPECT_EQ(Rows().size(), GetParam().rows);
  EXPECT_FALSE(Loading());
  EXPECT_EQ(Problems(), 1) << AllLines();
  for (auto* r : Rows()) {
    EXPECT_GE(r->data().rank, 1);
    // size() counts bytes, not characters, so the limit leaves three bytes for each character and
    // three more. The id of 10000 letters puts it to the test.
    EXPECT_LE(r->data().username.size(), 3 * LeaderboardCanvas::kMaxNameCharacters + 3);
  }
  // A second look at the board works as well.
  lines.clear();
  // Asks again on the same canvas, to show that a bad reply leaves nothing behind that blocks the
  // next one or doubles its rows.
  canvas().OnLeaderboardLoad("total");
  Settle();
  EXPECT_EQ(Rows().size(), GetParam().rows);
}

json Two() { return BoardReply({{1, 30, "aa"}, {2, 20, "bb"}}); }
// Works on its own copy of body and sets one place in it by JSON pointer, so /leader_board/1/rank
// is the rank of the second row. The value may have any JSON type, which is how the wrongly typed
// replies are made.
json With(json body, const std::string& where, json value) {
  body[json::json_pointer(where)] = value;
  return body;
}

// Rows before a faulty one stay and the rest are dropped: a bad row 1 leaves 1 row, and a bad row
// 0 leaves none although row 1 is good. A reply that cannot be read as a whole leaves none either.
// An odd user_id or a faulty user entry costs no rows but still logs its line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderboardBadReplies,
    testing::Values(
        BadReply{"garbage", "<html>busy</html>", 0},
        BadReply{"truncated", Two().dump().substr(0, 30), 0}, BadReply{"empty", "", 0},
        BadReply{"not an object", "[1, 2]", 0},
        BadReply{"invalid UTF-8",
                 "{\"leader_board\": [{\"rank\": 1, \"score\": 3, \"user_id\": \"a\xff\"}]}", 0},
        BadReply{"too deep", std::string(5000, '[') + std::string(5000, ']'), 0},
        BadReply{"board is text", With(Two(), "/leader_board", "rows").dump(), 0},
        BadReply{"board is an object", With(Two(), "/leader_board", {{"a", 1}}).dump(), 0},
        BadReply{"row is a number", With(Two(), "/leader_board/1", 5).dump(), 1},
        BadReply{"rank is an object", With(Two(), "/leader_board/1/rank", {{"a", 1}}).dump(), 1},
        BadReply{"rank is a fraction", With(Two(), "/leader_board/0/rank", 1.5).dump(), 0},
        BadReply{"rank is negative", With(Two(), "/leader_board/1/rank", -2).dump(), 1},
        BadReply{"rank is missing", With(Two(), "/leader_board/1", {{"score", 3}}).dump(), 1},
        BadReply{"score is words", With(Two(), "/leader_board/1/score", "many").dump(), 1},
        BadReply{"score too big", With(Two(), "/leader_board/1/score", 99999999999LL).dump(), 1},
        BadReply{"score is null", With(Two(), "/leader_board/0/score", nullptr).dump(), 0},
        BadReply{"user id is a number", With(Two(), "/leader_board/1/user_id", 42).dump(), 2},
        BadReply{"user id of 10000 characters",
                 With(Two(), "/leader_board/1/user_id", std::string(10000, 'z')).dump(), 2},
        BadReply{"player twice", With(Two(), "/leader_board/1/user_id", "aa").dump(), 1},
        BadReply{"user is missing",
                 [] {
                   // With can set a value but not take a key away, so this case erases the entry
                   // itself.
                   json b = Two();
                   b.erase("user");
                   return b.dump();
                 }(),
                 2},
        BadReply{"user is a list", With(Two(), "/user", json::array()).dump(), 2},
        BadReply{"user rank is negative", With(Two(), "/user/rank", -7).dump(), 2},
        BadReply{"user score is text", With(Two(), "/user/score", "lots").dump(), 2}),
    [](const auto& info) {
      std::string n = info.param.name;
      // Test names may not hold spaces or punctuation, so "invalid UTF-8" becomes invalid_UTF_8.
      // The cast is needed because isalnum is undefined for negative char values.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(LeaderboardTest, RanksAndScoresHeldAsTextAreRead) {
  // Numbers in quotes count as numbers: the first row holds both its values as text, the second
  // only its score, and neither logs a problem.
  FakeBoard(
      BoardReply({{"1", "30", "aa"}, {2, "20", "bb"}}, {{"rank", "5"}, {"score", "9"}}).dump());
  StartServices();
  OpenBoard(9);
  Settle();
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0]->data().score, 30);
  EXPECT_EQ(canvas().userRankText->text, "5");
  EXPECT_EQ(canvas().userNameText->text, "username");  // no id in the reply
  EXPECT_EQ(Problems(), 0) << AllLines();
}

// A plain TEST, as it needs only settings held in memory and no fixture. Each UseMemory call
// starts from empty settings, so the next id is drawn afresh, while calls in between return the
// stored one.
TEST(InstallId, MadeOnceAtRandomAndKept) {
  engine::Settings::UseMemory();
  std::string a = engine::DeviceId::DeviceUniqueIdentifier();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(engine::DeviceId::DeviceUniqueIdentifier(), a);
  EXPECT_EQ(engine::Settings::GetString(engine::DeviceId::kKey), a);
  engine::Settings::UseMemory();  // another install
  EXPECT_NE(engine::DeviceId::DeviceUniqueIdentifier(), a);
  // A stored value that is not a well-formed id is not used: a new id is drawn and stored in its
  // place.
  engine::Settings::SetString(engine::DeviceId::kKey, "../../x");
  std::string fresh = engine::DeviceId::DeviceUniqueIdentifier();
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_EQ(engine::Settings::GetString(engine::DeviceId::kKey), fresh);
}

}  // namespace
