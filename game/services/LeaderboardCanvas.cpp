/*
 * Runs the leaderboard panel from request to finished rows. OpenFor wakes the panel and hands the
 * score to APIManager, while OnDateChanged clears the board, raises the serial and asks for a
 * board. GenerateLeaderboard and GenerateUserboard then read the reply that APIManager holds and
 * do nothing when there is none. The first checks and gathers the rows before a coroutine creates
 * them over several frames; the second fills the player's own line. Neither hides the loading
 * panel, which is left to StopLoading.
 */
#include "game/services/LeaderboardCanvas.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/ui/Sprite.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/APIManager.h"
#include "game/services/LeaderboardItem.h"
#include "game/services/ReplyJson.h"

namespace game::Leaderboard {

namespace {

using engine::Log;
using nlohmann::json;

// One warning for a reply, however much of it is wrong.
struct ReplyWarning {
  bool given = false;
  void operator()(const std::string& line) {
    if (!given) Log::Warning("Leaderboard: " + line);
    given = true;
  }
};

// Length in bytes of the UTF-8 character that starts with c: 0x41 gives 1, 0xD8 gives 2, 0xE2
// gives 3. A continuation byte (0x80 to 0xBF) counts as 1, so a scan still moves forward.
size_t Utf8Lead(unsigned char c) {
  return c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

}  // namespace

void LeaderboardCanvas::Fields(engine::FieldVisitor& v) {
  v("loadingPanel", loadingPanel);
  v("leaderboardContent", leaderboardContent);
  v("leaderboardItemPrefab", leaderboardItemPrefab);
  v("userRankText", userRankText);
  v("userScoreText", userScoreText);
  v("userNameText", userNameText);
  v("userAvatarImage", userAvatarImage);
  v("maximumPlayers", maximumPlayers);
  v("totalTab", totalTab);
  v("weeklyTab", weeklyTab);
  v("selectedTabColor", selectedTabColor);
  v("otherTabColor", otherTabColor);
}

void LeaderboardCanvas::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

void LeaderboardCanvas::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here, and it must not clear the reference to
  // the canvas that stays.
  if (Instance.get() == this) Instance.reset();
}

void LeaderboardCanvas::OpenFor(engine::Object* panel, int gameScore) {
  if (panel) panel->SetActive(true);  // wakes the canvas the first time
  // Read after the activation, because Awake may have set Instance just now; an earlier read could
  // be null on the first opening.
  LeaderboardCanvas* canvas = Instance.get();
  if (canvas && canvas->loadingPanel) canvas->loadingPanel->SetActive(true);
  if (!APIManager::Instance) {
    Log::Warning("Leaderboard: no leaderboard service object in this scene");
    if (canvas) canvas->StopLoading();
    return;
  }
  APIManager::Instance->SetLeaderboardData(gameScore);
}

void LeaderboardCanvas::OnLeaderboardLoad(const std::string& dataType) { OnDateChanged(dataType); }

void LeaderboardCanvas::OnDateChanged(const std::string& dateType) {
  oldDate = dateType;
  // Only the exact text "weekly" selects the weekly tab; every other value lights the total tab.
  if (totalTab) totalTab->color = dateType == "weekly" ? otherTabColor : selectedTabColor;
  if (weeklyTab) weeklyTab->color = dateType == "weekly" ? selectedTabColor : otherTabColor;
  if (loadingPanel) loadingPanel->SetActive(true);
  ClearBoard();
  // Raised before the request goes out, so requestSerial already gives the new number while the
  // service handles the call.
  ++serial_;
  loadingData = true;
  if (APIManager::Instance)
    APIManager::Instance->GetLeaderboardData(dateType);
  else
    StopLoading();
}

void LeaderboardCanvas::ClearBoard() {
  // Stopped before the rows go, and even without a content object; a coroutine still running would
  // add rows of the old board to the cleared list.
  building_.Stop();
  if (!leaderboardContent) return;
  for (engine::Transform* child : leaderboardContent->transform.children())
    engine::Object::Destroy(child->gameObject());
}

void LeaderboardCanvas::ClosePanel() {
  gameObject()->SetActive(false);
  // The game clock returns to normal speed whatever it was before the panel opened.
  engine::Time::timeScale = 1;
}

void LeaderboardCanvas::StopLoading() {
  if (loadingPanel) loadingPanel->SetActive(false);
}

std::vector<LeaderboardItem*> LeaderboardCanvas::Rows() const {
  std::vector<LeaderboardItem*> out;
  if (!leaderboardContent) return out;
  for (engine::Transform* child : leaderboardContent->transform.children()) {
    engine::Object* o = child->gameObject();
    if (o->IsDestroying()) continue;
    if (auto* item = o->GetComponent<LeaderboardItem>()) out.push_back(item);
  }
  return out;
}

// Text is taken as it is and a number as its JSON digits, so 42 becomes "42". A missing id,
// another JSON type, or text that is empty once its quotes are removed gives "username".
std::string LeaderboardCanvas::GenerateUsername(const json* userId) {
  std::string s;
  if (userId && userId->is_string())
    s = userId->get<std::string>();
  else if (userId && userId->is_number())
    s = userId->dump();
  std::erase(s, '"');
  return s.empty() ? "username" : s;
}

// "player42" gives "avatar2", and the fallback name "username" gives "avatare". The loop steps
// back over UTF-8 continuation bytes, so a multi-byte last character is not split.
std::string LeaderboardCanvas::GenerateAvatarName(const std::string& userId) {
  if (userId.empty()) return "avatar";
  // The last character, whole even when it takes several bytes.
  size_t start = userId.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(userId[start]) & 0xC0) == 0x80) --start;
  return "avatar" + userId.substr(start);
}

// Counts characters, not bytes, and drops control characters without counting them. The ellipsis
// comes on top of the limit: 25 letters become the first 20 plus the mark, while exactly 20 stay
// unmarked. A name with nothing left becomes "username".
std::string LeaderboardCanvas::DisplayName(const std::string& username, bool* cut) {
  // Already valid UTF-8 (the parser refuses anything else); control characters go.
  std::string out;
  size_t characters = 0;
  if (cut) *cut = false;
  for (size_t i = 0; i < username.size();) {
    size_t n = std::min(Utf8Lead(static_cast<unsigned char>(username[i])), username.size() - i);
    if (n == 1 && static_cast<unsigned char>(username[i]) < 0x20) {
      ++i;
      continue;
    }
    // Tested only when another printable character is waiting, so trailing control characters
    // after the twentieth do not mark the name as cut.
    if (characters == kMaxNameCharacters) {
      if (cut) *cut = true;
      out += "…";
      break;
    }
    out.append(username, i, n);
    i += n;
    ++characters;
  }
  return out.empty() ? "username" : out;
}

void LeaderboardCanvas::GenerateLeaderboard() {
  const json* data = APIManager::Instance ? APIManager::Instance->LeaderboardData() : nullptr;
  if (!data) return;
  ReplyWarning warn;
  auto it = data->find("leader_board");
  if (it == data->end() || !it->is_array()) {
    warn("the reply has no \"leader_board\" list; no rows are shown");
    return;
  }
  const json& board = *it;
  std::vector<LeaderboardItemData> rows;
  std::set<std::string> shown;
  // A negative maximum becomes 0 here; cast directly to size_t it would turn into a huge limit.
  size_t limit = maximumPlayers > 0 ? static_cast<size_t>(maximumPlayers) : 0;
  // The limit applies to entries read, not rows made: with a maximum of 50 and three zero scores
  // among the first 50 entries, at most 47 rows appear.
  for (size_t i = 0; i < board.size() && i < limit; ++i) {
    const json& entry = board[i];
    int rank = 0, score = 0;
    // The order matters: indexing a const json object with an absent key is undefined, so contains
    // has to come before each read.
    if (!entry.is_object() || !entry.contains("rank") || !entry.contains("score") ||
        !reply::ReadInt(entry["rank"], rank) || !reply::ReadInt(entry["score"], score)) {
      warn("row " + std::to_string(i) + " has no whole-number rank and score; it and the rows " +
           "after it are not shown");
      // Ends the loop, not the method: if entry 4 is bad, the rows gathered from entries 0 to 3
      // are still built.
      break;
    }
    if (rank < 1) {
      warn("row " + std::to_string(i) + " has rank " + std::to_string(rank) +
           "; it and the rows after it are not shown");
      break;
    }
    if (score <= 0) continue;  // counted towards the limit all the same
    const json* id = entry.contains("user_id") ? &entry["user_id"] : nullptr;
    // Only a warning: a numeric id is still used as the name.
    if (id && !id->is_string())
      warn("row " + std::to_string(i) + " has a user id that is not text");
    std::string username = GenerateUsername(id);
    bool cut = false;
    std::string name = DisplayName(username, &cut);
    if (cut) warn("a user id of " + std::to_string(username.size()) + " bytes is shown cut short");
    // Compares the full username, not the shortened one, so two long ids that share their first 20
    // characters both get a row.
    if (!shown.insert(username).second) {
      warn("user " + engine::net::LogSafe(name, 40) + " is listed twice; shown once");
      continue;
    }
    rows.push_back({rank, score, name, "1"});
  }
  building_.Stop();
  if (!rows.empty()) building_ = StartCoroutine(BuildRows(std::move(rows), serial_));
}

// Both parameters are taken by value because the coroutine outlives the call that starts it. With
// 25 rows it makes ten, waits a frame, makes ten more, waits again and makes the last five.
engine::Routine LeaderboardCanvas::BuildRows(std::vector<LeaderboardItemData> rows, int serial) {
  // A few rows a frame: fifty at once would be a visible hitch on a phone.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && i % kRowsPerFrame == 0) co_await engine::NextFrame();
    // Checked after the wait, as OnDateChanged may have raised the serial in between; old rows
    // would otherwise land on the newer board.
    if (serial != serial_) co_return;  // cleared for a newer request
    engine::Object* row = engine::Instantiate(
        leaderboardItemPrefab, leaderboardContent ? &leaderboardContent->transform : &transform());
    if (!row) co_return;  // the template's loader has logged why
    if (auto* item = row->GetComponent<LeaderboardItem>()) item->StartSetter(rows[i]);
  }
}

void LeaderboardCanvas::GenerateUserboard() {
  const json* data = APIManager::Instance ? APIManager::Instance->LeaderboardData() : nullptr;
  if (!data) return;
  ReplyWarning warn;
  auto it = data->find("user");
  if (it == data->end() || !it->is_object()) {
    warn("the reply has no \"user\" object");
    return;
  }
  const json& user = *it;
  Log::Debug("Leaderboard user: " + engine::net::LogSafe(user.dump(), 120));
  int rank = 0, score = 0;
  bool rankOk = user.contains("rank") && reply::ReadInt(user["rank"], rank);
  bool scoreOk = user.contains("score") && reply::ReadInt(user["score"], score);
  // One warning covers the line, so a bad rank hides the message about a bad score; each value
  // still falls back to "-" on its own.
  if (!rankOk || rank < 0)
    warn("the player's rank is not a whole number of 0 or more");
  else if (!scoreOk || score < 0)
    warn("the player's score is not a whole number of 0 or more");
  // Rank 0: the player has no score on this board yet.
  if (userRankText) userRankText->text = rankOk && rank > 0 ? std::to_string(rank) : "-";
  // Unlike rank 0, a score of 0 is a real value and shows as "0".
  if (userScoreText) userScoreText->text = scoreOk && score >= 0 ? std::to_string(score) : "-";
  const json* id = user.contains("user_id") ? &user["user_id"] : nullptr;
  std::string username = GenerateUsername(id);
  if (userNameText) userNameText->text = DisplayName(username);
  std::string avatar = GenerateAvatarName(username);
  // Only the pictures that exist are named: the last character must be a digit or a letter.
  char last = avatar.size() == 7 ? avatar.back() : 0;
  bool drawn = (last >= '0' && last <= '9') || (last >= 'a' && last <= 'z');
  if (drawn && userAvatarImage)
    if (auto sprite = engine::Resources::Load<engine::ui::Sprite>("Avatars/" + avatar))
      userAvatarImage->SetSprite(sprite);
}

}  // namespace game::Leaderboard
