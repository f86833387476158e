// The store update check: both stores' requests and reply paths, the version-name rules, the
// popup and its buttons, the later button's three starts, Google Play sending nothing, the
// installed version code from the build, and bad replies ending with no popup and one line.
#include <gtest/gtest.h>

#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "tests/game/services/NetFixture.h"

namespace {

using game::CheckUpdate;
using nlohmann::json;
using namespace net_test;
using Store = game::GameMultiLang::AppStores;

// Three runs of 58, 111 and 43 characters joined by dots, 214 in all. The tests look for the whole
// string in the request's header and make sure no log line contains it.
const std::string kToken =
    std::string(58, 'A') + "." + std::string(111, 'b') + "." + std::string(43, '_');

// Cafebazaar's reply, with the version at release.packages[0]. Both arguments are json and not a
// number and a string, so the bad-reply cases can put an object, a list, words or null in their
// place.
json Bazaar(json code, json name) {
  return {
      {"release", {{"packages", json::array({{{"version_code", code}, {"version_name", name}}})}}}};
}
// Myket's reply nests two lists, releases[0].versions[0], and has its own key names.
json Myket(json code, json name) {
  return {{"releases",
           json::array(
               {{{"versions", json::array({{{"versionCode", code}, {"versionNumber", name}}})}}})}};
}

class CheckUpdateTest : public NetTest {
 protected:
  // A release service answering `body`, and the update check of a build of `store`.
  void Start(Store store, const std::string& body, int installed = 41) {
    // The server and its config are made once per test. Later starts reuse them, so the request
    // count runs on across restarts.
    if (!server) {
      // The handler reads the reply member at each request, so a later start can be given another
      // body by the same server.
      server = std::make_unique<TlsServer>([this](const httplib::Request&, httplib::Response& res) {
        res.set_content(reply, "application/json");
      });
      trusted = server.get();
      WriteConfig({{"update",
                    {{"cafebazaarApi", server->Url()},
                     {"cafebazaarToken", kToken},
                     {"contentService", server->Url("/")},
                     {"myketPage", "https://myket.example/app/"},
                     {"bazarPage", "https://bazaar.example/app/"}}}});
    }
    reply = body;
    StartServices(store);
    // Must come before Settle lets the reply in: the comparison is meant to use 41. Against the
    // build's own code, 10000, a release numbered 42 would not be newer.
    update().installedVersionCode = installed;
    Settle();
  }
  // The scene starts again: a fresh popup with its own check.
  void Restart(Store store) {
    // Clears the scene but not the stored settings, which the later button's countdown relies on.
    // The installed code goes back to the default 41.
    engine::Engine::Reset();
    Start(store, reply);
  }
  bool Popup() { return update().popupShown(); }
  bool Later() { return update().laterButton->activeInHierarchy(); }

  std::unique_ptr<TlsServer> server;
  std::string reply;
};

TEST_F(CheckUpdateTest, ANewerReleaseShowsThePopupWithBothButtons) {
  Start(Store::bazar, Bazaar(42, "1.4.2").dump());
  EXPECT_TRUE(Popup());
  EXPECT_TRUE(Later());
  EXPECT_FALSE(update().isForceUpdate);
  // Gives the panel's opening animation time to reach full scale.
  RunFrames(30);
  EXPECT_EQ(update().updatePanel->transform.localScale().x, 1.0f);  // scaled in
  // The Cafebazaar request: its path and its one header, nothing else of ours.
  auto req = server->last();
  EXPECT_EQ(req.target, "/v1/apps/releases/last-published");
  EXPECT_EQ(req.get_header_value(CheckUpdate::kBazaarHeader), kToken);
  // The REMOTE_ and LOCAL_ entries are added by httplib's server on receipt, not sent by the
  // client, so they are allowed here beside the ordinary Host and Accept.
  for (auto& [name, value] : req.headers)
    EXPECT_TRUE(name == CheckUpdate::kBazaarHeader || name == "Host" || name == "Accept" ||
                name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
                name == "LOCAL_PORT")
        << name;
  EXPECT_NE(AllLines().find("versionCode Cafebazaar:42/"), std::string::npos);
  // The logged 2 is the last part of the name "1.4.2", the part that decides whether an update is
  // mandatory.
  EXPECT_NE(AllLines().find("versionname Cafebazaar:2"), std::string::npos);
  EXPECT_NE(AllLines().find("GetVersionCode editor: 41/42"), std::string::npos);
  EXPECT_EQ(AllLines().find(kToken), std::string::npos);
  EXPECT_EQ(Problems(), 0) << AllLines();
}

TEST_F(CheckUpdateTest, MyketAsksTheContentServiceForThisPackage) {
  Start(Store::myket, Myket(42, "1.4.2").dump());
  EXPECT_TRUE(Popup());
  EXPECT_EQ(server->last().target,
            "/v1/content/appstores/myket/" + engine::Application::identifier() + "/");
  // Cafebazaar's token header must not travel to another store's service.
  EXPECT_FALSE(server->last().has_header(CheckUpdate::kBazaarHeader));
  EXPECT_NE(AllLines().find("versionCode Myket:42"), std::string::npos);
}

TEST_F(CheckUpdateTest, ALastPartOf1000MakesItMandatory) {
  Start(Store::myket, Myket(42, "2.0.1000").dump());
  EXPECT_TRUE(Popup());
  EXPECT_TRUE(update().isForceUpdate);
  EXPECT_FALSE(Later());
  // Calls the close directly, since the later button is hidden. A mandatory update ignores it, and
  // no countdown is stored.
  update().CloseUpdatePanel();  // no way out but the update
  RunFrames(30);
  EXPECT_TRUE(Popup());
  EXPECT_EQ(engine::Settings::GetInt(CheckUpdate::kKey), 0);
}

TEST_F(CheckUpdateTest, NoPopupForTheSameCodeOrANameThatEndsInWords) {
  Start(Store::bazar, Bazaar(41, "1.4.2").dump());
  EXPECT_FALSE(Popup());
  Restart(Store::bazar);
  // Set before Restart, which passes the current reply on. Code 99 is newer than 41, so only the
  // name's last part, "beta", can hold the popup back.
  reply = Bazaar(99, "1.4.beta").dump();
  Restart(Store::bazar);
  EXPECT_FALSE(Popup());
  // The missing line shows that the codes were not even compared, and the check below that such a
  // name is not logged as a problem.
  EXPECT_EQ(AllLines().find("GetVersionCode editor: 41/99"), std::string::npos);
  EXPECT_EQ(Problems(), 0) << AllLines();
}

TEST_F(CheckUpdateTest, LaterKeepsItAwayForTwoStartsAndTheThirdShowsIt) {
  Start(Store::bazar, Bazaar(42, "1.4.2").dump());
  ASSERT_TRUE(Popup());
  update().CloseUpdatePanel();
  RunFrames(30);  // the panel scales out
  EXPECT_FALSE(Popup());
  EXPECT_FALSE(update().updatePupUp->activeSelf());
  EXPECT_EQ(engine::Settings::GetInt(CheckUpdate::kKey), 3);
  // Taken after the first start, so the three restarts must add exactly three requests, including
  // the two that show nothing.
  int asked = server->requests();
  for (int start = 1; start <= 2; ++start) {
    Restart(Store::bazar);
    EXPECT_FALSE(Popup()) << "start " << start;
  }
  Restart(Store::bazar);
  EXPECT_TRUE(Popup());
  EXPECT_EQ(server->requests(), asked + 3);  // asked at every start all the same
}

TEST_F(CheckUpdateTest, TheUpdateButtonOpensTheStorePageAndQuits) {
  Start(Store::bazar, Bazaar(42, "1.4.2").dump());
  // Cleared beforehand so that the quit seen below comes from the button, and again at the end so
  // that it does not reach the next test.
  engine::Application::ClearQuit();
  update().OnUpdateButton();
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  EXPECT_NE(
      AllLines().find("Open URL https://bazaar.example/app/" + engine::Application::identifier()),
      std::string::npos);
  engine::Application::ClearQuit();
}

TEST_F(CheckUpdateTest, GooglePlayBuildsSendNothing) {
  // The server offers a newer release, so the missing popup is due to the store. The state stays
  // Idle, unlike the Skipped of a check without its token.
  Start(Store::playstore, Bazaar(42, "1.4.2").dump());
  RunFrames(30);
  EXPECT_EQ(server->requests(), 0);
  EXPECT_FALSE(Popup());
  EXPECT_EQ(update().state(), CheckUpdate::State::Idle);
}

TEST_F(CheckUpdateTest, WithoutATokenTheCheckIsSkippedWithOneLine) {
  server = std::make_unique<TlsServer>(Reply(200, Bazaar(42, "1.4.2").dump()));
  trusted = server.get();
  // Written by hand and not through Start, whose config includes the token. The server is still
  // there to count a request if one were sent.
  WriteConfig({{"update", {{"cafebazaarApi", server->Url()}}}});
  StartServices(Store::bazar);
  // Counted after the services start, so the single line has to come from the frames that follow.
  size_t before = lines.size();
  RunFrames(10);
  EXPECT_EQ(server->requests(), 0);
  EXPECT_EQ(update().state(), CheckUpdate::State::Skipped);
  ASSERT_EQ(lines.size() - before, 1u);
  EXPECT_NE(lines.back().second.find("no Cafebazaar access token"), std::string::npos);
}

TEST_F(CheckUpdateTest, TheInstalledCodeIsTheBuildsOwn) {
  EXPECT_GT(engine::Application::versionCode(), 0);
  // Start is avoided here because it would overwrite the installed code with 41.
  StartServices(Store::playstore);
  EXPECT_EQ(update().GetVersionCode(), engine::Application::versionCode());
  EXPECT_EQ(engine::Application::version(), "1.0.0");
  EXPECT_EQ(engine::Application::versionCode(), 10000);  // 1.0.0: major 1, minor 0, patch 0
}

TEST_F(CheckUpdateTest, ANegativeCountdownDoesNotHideThePopupForEver) {
  // Stored before the start, as a damaged setting would be. The popup must show as if no countdown
  // were running.
  engine::Settings::SetInt(CheckUpdate::kKey, -4);
  Start(Store::bazar, Bazaar(42, "1.4.2").dump());
  EXPECT_TRUE(Popup());
}

// One broken reply. The body is raw text and not json so that it can also hold what no parser
// accepts.
struct BadRelease {
  const char* name;
  Store store;
  std::string body;
  friend void PrintTo(const BadRelease& c, std::ostream* os) { *os << c.name; }
};

class CheckUpdateBadReplies : public CheckUpdateTest,
                              public testing::WithParamInterface<BadRelease> {};

TEST_P(CheckUpdateBadReplies, ShowNoPopupAndLogOneLine) {
  Start(GetParam().store, GetParam().body);
  EXPECT_FALSE(Popup());
  // The check must have ended, not be left waiting; the one problem line rules out both silence
  // and repeats.
  EXPECT_NE(update().state(), CheckUpdate::State::Asking);
  EXPECT_EQ(Problems(), 1) << AllLines();
}

// The oversized code, 4294967338, is 2^32 + 42: cut to 32 bits it would read 42, pass for newer
// than 41 and open the popup. In the invalid UTF-8 case the byte c3 needs a continuation byte and
// 28 is not one. The "missing" name is a key present with null.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckUpdateBadReplies,
    testing::Values(
        BadRelease{"garbage", Store::bazar, "Service Unavailable"},
        BadRelease{"truncated", Store::myket, Myket(42, "1.4.2").dump().substr(0, 25)},
        BadRelease{"invalid UTF-8", Store::bazar, "{\"release\": \"\xc3\x28\"}"},
        BadRelease{"release is text", Store::bazar, "{\"release\": \"42\"}"},
        BadRelease{"packages empty", Store::bazar, "{\"release\": {\"packages\": []}}"},
        BadRelease{"code is an object", Store::bazar, Bazaar({{"n", 42}}, "1.4.2").dump()},
        BadRelease{"code is words", Store::myket, Myket("forty-two", "1.4.2").dump()},
        BadRelease{"code too big", Store::bazar, Bazaar(4294967338LL, "1.4.2").dump()},
        BadRelease{"name is a list", Store::bazar, Bazaar(42, json::array({1, 4})).dump()},
        BadRelease{"name is missing", Store::myket, Myket(42, nullptr).dump()},
        BadRelease{"versions is an object", Store::myket,
                   "{\"releases\": [{\"versions\": {\"versionCode\": 42}}]}"},
        BadRelease{"not an object", Store::myket, "[42]"}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "invalid UTF-8"
      // becomes "invalid_UTF_8". The cast keeps isalnum defined for negative chars.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
