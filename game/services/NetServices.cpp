/*
 * Makes the update check and the leaderboard known to the engine and describes them in the run
 * report. RegisterNetServices registers the component types under text names, ties button method
 * names to member functions and hands WriteReport to the report. When the report calls it,
 * WriteReport reads the live objects through their Instance or a search by type, and builds JSON
 * with the help of RectOf and StateName. The one thing kept here between calls is the flag that
 * makes registration run once.
 */
#include "game/services/NetServices.h"

#include <nlohmann/json.hpp>

#include "engine/content/Report.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "game/services/APIManager.h"
#include "game/services/CheckUpdate.h"
#include "game/services/LeaderboardCanvas.h"
#include "game/services/LeaderboardItem.h"

namespace game {

namespace {

// An object's rectangle on the screen in pixels (origin bottom-left), or null.
nlohmann::ordered_json RectOf(const engine::Object* o) {
  // A null object, an inactive one and one without a RectTransform all end as a JSON null.
  auto* rt = o && o->activeInHierarchy() ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rt) return nullptr;
  engine::ui::Rect r = rt->screenRect();
  // Four numbers in a braced list become a JSON array, such as [10, 20, 300, 40].
  return {r.x, r.y, r.width, r.height};
}

// With no default case a compiler can warn when a new State lacks a name; a value outside the list
// gives an empty text.
const char* StateName(CheckUpdate::State s) {
  switch (s) {
    case CheckUpdate::State::Idle:
      return "idle";
    case CheckUpdate::State::Skipped:
      return "skipped";
    case CheckUpdate::State::Asking:
      return "asking";
    case CheckUpdate::State::Failed:
      return "failed";
    case CheckUpdate::State::UpToDate:
      return "upToDate";
    case CheckUpdate::State::Shown:
      return "shown";
    case CheckUpdate::State::Closed:
      return "closed";
  }
  return "";
}

// What the services show, for the screenshot checks; names only as the board shows them.
void WriteReport(nlohmann::ordered_json& r) {
  using namespace Leaderboard;
  // Starting from an object keeps the section an empty {} instead of null when neither leaderboard
  // instance exists.
  nlohmann::ordered_json board = nlohmann::ordered_json::object();
  if (auto* api = APIManager::Instance.get()) {
    board["configured"] = api->configured();
    board["requests"] = api->requestsSent();
    board["dataReady"] = api->DataReadyToGet();
    board["savingFinish"] = api->savingFinish();
  }
  if (auto* c = LeaderboardCanvas::Instance.get()) {
    board["shown"] = c->gameObject()->activeInHierarchy();
    board["loading"] = c->loadingPanel && c->loadingPanel->activeInHierarchy();
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (LeaderboardItem* item : c->Rows())
      rows.push_back({{"rank", item->data().rank},
                      {"score", item->data().score},
                      {"name", item->data().username},
                      {"rect", RectOf(item->gameObject())}});
    board["rows"] = rows;
    // The rectangle is that of the name text's parent, so the text must sit under a parent object.
    board["user"] = {
        {"rank", c->userRankText ? c->userRankText->text : ""},
        {"score", c->userScoreText ? c->userScoreText->text : ""},
        {"name", c->userNameText ? c->userNameText->text : ""},
        {"rect", c->userNameText
                     ? RectOf(c->userNameText->gameObject()->transform.parent()->gameObject())
                     : nullptr}};
  }
  r["leaderboard"] = board;
  // Unlike the leaderboard section, this key is left out altogether when no CheckUpdate is found.
  if (auto* u = engine::Object::FindObjectOfType<CheckUpdate>(true)) {
    r["update"] = {{"state", StateName(u->state())},
                   {"popup", u->popupShown()},
                   {"laterButton", u->laterButton && u->laterButton->activeInHierarchy()},
                   {"force", u->isForceUpdate},
                   {"updateButtonRect", RectOf(u->updateButton.get())},
                   {"laterButtonRect", RectOf(u->laterButton.get())},
                   {"message", u->messageText ? u->messageText->text : ""}};
  }
}

}  // namespace

void RegisterNetServices() {
  // Without this flag a second call would add the report contributor again.
  static bool done = false;
  if (done) return;
  done = true;
  using engine::TypeRegistry;
  using engine::ui::UiMethods;
  using namespace Leaderboard;
  TypeRegistry::Register<CheckUpdate>("CheckUpdate");
  TypeRegistry::Register<APIManager>("APIManager");
  TypeRegistry::Register<LeaderboardCanvas>("LeaderboardCanvas");
  TypeRegistry::Register<LeaderboardItem>("LeaderboardItem");
  UiMethods::Register<CheckUpdate>("CheckUpdate", "OnUpdateButton", &CheckUpdate::OnUpdateButton);
  UiMethods::Register<CheckUpdate>("CheckUpdate", "CloseUpdatePanel",
                                   &CheckUpdate::CloseUpdatePanel);
  UiMethods::Register<LeaderboardCanvas>("LeaderboardCanvas", "OnLeaderboardLoad",
                                         &LeaderboardCanvas::OnLeaderboardLoad);
  UiMethods::Register<LeaderboardCanvas>("LeaderboardCanvas", "ClosePanel",
                                         &LeaderboardCanvas::ClosePanel);
  // The lambda holds no objects; WriteReport looks them up at each call, so registration can come
  // before they exist.
  engine::Report::AddContributor([](nlohmann::ordered_json& r) { WriteReport(r); });
}

}  // namespace game
