/*
 * Asks the current store's server for its latest release and shows an update panel when that
 * version code is above the installed one. Start picks the store, a coroutine builds its request
 * and ReplyShape, and Ask sends it and hands the reply to Evaluate, so both stores share one
 * reader. Evaluate extracts the code and name, and CheckForUpdate decides on the panel. `state_`
 * tracks the outcome and guards showing and closing, while a count kept in the settings holds the
 * panel back after the player chooses later.
 */
#include "game/services/CheckUpdate.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/AudioManager.h"
#include "game/services/ReplyJson.h"
#include "game/services/ServicesConfig.h"

namespace game {

namespace {

using engine::Log;
using nlohmann::json;

void Click() {
  if (!AudioManager::instance) return;
  if (engine::AudioSource* s = AudioManager::instance->button.get()) s->Play();
}

// Accepts the text only if the number uses all of it: "12" gives 12, while "12a", "" and a value
// too large for int return false.
bool WholeNumber(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// The store page is opened in one place, so the platform's web opener can take over here.
void OpenStorePage(const std::string& url) { engine::Application::OpenURL(url); }

}  // namespace

// Addresses, token and HTTP options are copied once, at construction. An empty string counts as
// not configured, which Start and OnUpdateButton test for.
CheckUpdate::CheckUpdate() : installedVersionCode(engine::Application::versionCode()) {
  ServicesConfig c = ServicesConfig::Shared();
  myketUrl = c.update.myketPage;
  bazarUrl = c.update.bazarPage;
  TOKEN_BAZZAR = c.update.cafebazaarToken;
  bazaarApi_ = c.update.cafebazaarApi;
  contentService_ = c.update.contentService;
  http_ = c.HttpOptions();
}

void CheckUpdate::Fields(engine::FieldVisitor& v) {
  v("updatePupUp", updatePupUp);
  v("updatePanel", updatePanel);
  v("updateButton", updateButton);
  v("laterButton", laterButton);
  v("messageText", messageText);
}

void CheckUpdate::Start() {
  // Counts down the starts left after "later". A stored 2 becomes 1 and this start stays quiet;
  // the next start makes it 0 and may show the panel again.
  int left = engine::Settings::GetInt(kKey, 0);
  if (left > 0) engine::Settings::SetInt(kKey, left - 1);
  // A negative count (a damaged store) would hide the popup for ever.
  if (left < 0) engine::Settings::SetInt(kKey, 0);
  pakageName = engine::Application::identifier();
  switch (GameMultiLang::CurrentAppStore()) {
    case GameMultiLang::AppStores::myket:
      if (contentService_.empty()) {
        Log::Info("Update check skipped: no content service is configured");
        state_ = State::Skipped;
      } else {
        StartCoroutine(MyketVersionCode());
      }
      break;
    case GameMultiLang::AppStores::bazar:
      if (bazaarApi_.empty() || TOKEN_BAZZAR.empty()) {
        Log::Info(bazaarApi_.empty()
                      ? "Update check skipped: no Cafebazaar address is configured"
                      : "Update check skipped: no Cafebazaar access token is configured");
        state_ = State::Skipped;
      } else {
        StartCoroutine(CafebazaarVersionCode());
      }
      break;
    case GameMultiLang::AppStores::playstore:
      break;
  }
}

engine::Routine CheckUpdate::CafebazaarVersionCode() {
  engine::net::HttpRequest r;
  r.url = reply::Join(bazaarApi_, kBazaarPath);
  r.headers = {{kBazaarHeader, TOKEN_BAZZAR}};
  r.secrets = {TOKEN_BAZZAR};
  co_await Ask(std::move(r), {"Cafebazaar", "release.packages[0].version_code",
                              "release.packages[0].version_name", "release"});
}

engine::Routine CheckUpdate::MyketVersionCode() {
  engine::net::HttpRequest r;
  r.url = reply::Join(contentService_,
                      "/v1/content/appstores/myket/" + engine::net::UrlEncode(pakageName) + "/");
  co_await Ask(std::move(r), {"Myket", "releases[0].versions[0].versionCode",
                              "releases[0].versions[0].versionNumber", nullptr});
}

// Both parameters are taken by value because the coroutine suspends below; references could
// outlive what they point to.
engine::Routine CheckUpdate::Ask(engine::net::HttpRequest request, ReplyShape shape) {
  state_ = State::Asking;
  auto op = engine::net::Http::Send(std::move(request), http_);
  co_await engine::net::Completion(op);
  if (reply::Failed(*op)) {
    Log::Warning(reply::ErrorLine(*op));
    state_ = State::Failed;
    co_return;
  }
  Evaluate(*op, shape);
}

// A reply that is not JSON ends as Failed. Missing fields only warn, and the fallbacks chosen for
// them lead to no popup.
void CheckUpdate::Evaluate(const engine::net::HttpOperation& op, const ReplyShape& shape) {
  const char* store = shape.store;
  json j;
  std::string why;
  if (!reply::Parse(op.text(), j, why)) {
    Log::Warning(std::string("Update check: the ") + store + " reply is " + why);
    state_ = State::Failed;
    return;
  }
  // One warning per reply, however much of it is wrong.
  bool warned = false;
  auto warn = [&](const std::string& line) {
    if (!warned) Log::Warning("Update check: the " + std::string(store) + " reply " + line);
    warned = true;
  };
  int code = 0;
  const json* c = reply::Find(j, shape.codePath);
  // Falling back to 0 keeps the popup away, since an installed code of 0 or more is never below
  // it.
  if (!c || !reply::ReadInt(*c, code)) {
    code = 0;
    warn(std::string("has no whole number at ") + shape.codePath);
  }
  std::string codeLine = "versionCode " + std::string(store) + ":" + std::to_string(code);
  // Only the Cafebazaar shape sets this path, which adds its whole release object to the debug
  // line; Myket passes null.
  if (shape.codeLogExtra) {
    const json* extra = reply::Find(j, shape.codeLogExtra);
    codeLine += "/" + engine::net::LogSafe(extra ? extra->dump() : "");
  }
  Log::Debug(codeLine);

  const json* n = reply::Find(j, shape.namePath);
  if (!n || !(n->is_string() || n->is_number()))
    warn(std::string("has no version name at ") + shape.namePath);
  // A missing name becomes "", and a numeric one its JSON text. Quotes left inside the string are
  // then stripped, as they would make the last part fail the number test.
  std::string name = !n ? "" : n->is_string() ? n->get<std::string>() : n->dump();
  while (!name.empty() && name.front() == '"') name.erase(name.begin());
  while (!name.empty() && name.back() == '"') name.pop_back();
  // Only the text after the last dot counts: "2.4.17" gives "17", and a name without a dot is used
  // whole.
  size_t dot = name.rfind('.');
  std::string last = dot == std::string::npos ? name : name.substr(dot + 1);
  Log::Debug("versionname " + std::string(store) + ":" + engine::net::LogSafe(last, 40));
  int part = 0;
  if (!WholeNumber(last, part)) {
    // Not a release name this check understands: nothing is compared.
    state_ = State::UpToDate;
    return;
  }
  // A last part of 1000, as in "2.4.1000", marks the release as mandatory. The flag alone opens
  // nothing; CheckForUpdate still compares the codes.
  if (part == 1000) isForceUpdate = true;
  CheckForUpdate(code);
}

void CheckUpdate::CheckForUpdate(int versionCode) {
  int installed = GetVersionCode();
  Log::Debug("GetVersionCode editor: " + std::to_string(installed) + "/" +
             std::to_string(versionCode));
  state_ = State::UpToDate;
  // Reads the count after Start has lowered it, so the start that reaches 0 is the first that can
  // show the panel.
  if (engine::Settings::GetInt(kKey, 0) != 0) return;
  if (installed < versionCode) ShowUpdatePanel();
}

int CheckUpdate::GetVersionCode() const { return installedVersionCode; }

// Differs from `state_` while closing: the panel stays active until the shrink ends, although the
// state is already Closed.
bool CheckUpdate::popupShown() const { return updatePanel && updatePanel->activeInHierarchy(); }

void CheckUpdate::ShowUpdatePanel() {
  if (state_ == State::Shown) return;
  state_ = State::Shown;
  if (updatePupUp) updatePupUp->SetActive(true);
  if (laterButton) laterButton->SetActive(!isForceUpdate);
  // Alone, the update button takes the middle.
  if (isForceUpdate && updateButton)
    if (auto* rt = updateButton->GetComponent<engine::ui::RectTransform>())
      rt->anchoredPosition.x = 0;
  if (messageText) {
    messageText->SetFont(GameMultiLang::CurrentFont());
    messageText->text =
        GameMultiLang::Traduction(isForceUpdate ? "update_mandatory" : "update_optional")
            .value_or("");
  }
  if (!updatePanel) return;
  updatePanel->SetActive(true);
  // Starts from zero so that the tween to 1 makes the panel grow from nothing.
  updatePanel->transform.SetLocalScale({0, 0, 0});
  // Stops an earlier tween first, so that two never drive the same scale.
  panelTween_.Kill();
  panelTween_ = engine::Tweens::Scale(updatePanel->transform, 1.0f, kTweenSeconds).SetUpdate(true);
}

void CheckUpdate::CloseUpdatePanel() {
  // A mandatory update has no way out but the update.
  if (isForceUpdate || state_ != State::Shown) return;
  // Set before the animation, so a second press during the shrink fails the test above and neither
  // clicks nor saves again.
  state_ = State::Closed;
  engine::Settings::SetInt(kKey, kLaterStarts);
  Click();
  if (!updatePanel) return;
  panelTween_.Kill();
  // The tween can finish after this component is gone, so the callback holds a Ref and tests it
  // before touching any member.
  engine::Ref<CheckUpdate> self = this;
  panelTween_ = engine::Tweens::Scale(updatePanel->transform, 0.0f, kTweenSeconds)
                    .SetUpdate(true)
                    .OnComplete([self] {
                      if (!self) return;
                      if (self->updatePanel) self->updatePanel->SetActive(false);
                      if (self->updatePupUp) self->updatePupUp->SetActive(false);
                    });
}

void CheckUpdate::OnUpdateButton() {
  Click();
  auto store = GameMultiLang::CurrentAppStore();
  // Mixing members with a temporary makes the whole expression a temporary string, which the const
  // reference keeps alive until the function ends.
  const std::string& page = store == GameMultiLang::AppStores::bazar   ? bazarUrl
                            : store == GameMultiLang::AppStores::myket ? myketUrl
                                                                       : std::string();
  // The package name is appended directly, so the configured page must already end with whatever
  // separator it needs. With no page set, only a warning is logged.
  if (store != GameMultiLang::AppStores::playstore) {
    if (page.empty())
      Log::Warning("Update: the store's app page is not configured");
    else
      OpenStorePage(page + pakageName);
  }
  // Reached for every store, including when no page could be opened.
  engine::Application::Quit();
}

}  // namespace game
