// The store and review sections of the services config: the packaged defaults, the player's
// file over them, the environment last, and clear refusals of values that would change what an
// address points at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "game/services/PlatformServices.h"
#include "game/services/ServicesConfig.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::ServicesConfig;

// One row of the table test below. The text goes whole into ServicesConfig::FromText, and the
// error is only a fragment looked for inside the message, so the wording around it can change
// without breaking a row.
struct SectionCase {
  const char* name;
  const char* text;
  const char* error;  // "" when it is read
  friend void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }
};
class ConfigSections : public testing::TestWithParam<SectionCase> {};

// The first check compares two booleans, so a text wrongly accepted fails just as one wrongly
// refused does. For StoreNotObject both sides are false, and the message is then searched for its
// fragment.
TEST_P(ConfigSections, ReadOrRefusedWithAReason) {
  ServicesConfig c;
  std::string error;
  bool ok = ServicesConfig::FromText(GetParam().text, c, error);
  EXPECT_EQ(ok, std::string(GetParam().error).empty()) << error;
  if (!ok) {
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  }
}

// Each refused row holds a single bad value, so its fragment shows which check answered. The row
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConfigSections,
    testing::Values(
        SectionCase{"Store", R"({"store": {"packageName": "com.a.b"}})", ""},
        SectionCase{"Review", R"({"review": {"latency": 2, "failLaunch": true}})", ""},
        SectionCase{"StoreNotObject", R"({"store": []})", "\"store\" must be an object"},
        SectionCase{"PackageWithSlash", R"({"store": {"packageName": "../x"}})",
                    "not a package name"},
        SectionCase{"PackageWithQuery", R"({"store": {"packageName": "a.b&c=d"}})",
                    "not a package name"},
        SectionCase{"PageNotHttps", R"({"update": {"bazarPage": "file:///tmp/"}})", "bazarPage"},
        SectionCase{"LatencyNegative", R"({"review": {"latency": -1}})", "review.latency"},
        SectionCase{"FailNotBool", R"({"review": {"failRequest": "yes"}})", "review.failRequest"}),
    [](const auto& info) { return std::string(info.param.name); });

class PlatformConfigTest : public testing_support::EngineTest {
 protected:
  // The config home points at a path that should not exist, so a services file of whoever runs the
  // tests cannot change what Load returns.
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", "/nonexistent/ironpost-tests", 1);
    unsetenv("IRONPOST_REVIEW_FAIL");
    EngineTest::SetUp();
  }
  // Environment variables belong to the whole process, so they are cleared here for the tests that
  // run later.
  void TearDown() override {
    EngineTest::TearDown();
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("IRONPOST_REVIEW_FAIL");
  }
};

TEST_F(PlatformConfigTest, ThePackagedDefaultsNameThePackageAndBothStoresPages) {
  ServicesConfig c = ServicesConfig::Load();
  EXPECT_EQ(c.store.packageName, "com.ironpost.game");
  EXPECT_TRUE(engine::IsWebAddress(c.update.myketPage));
  EXPECT_TRUE(engine::IsWebAddress(c.update.bazarPage));
  EXPECT_FALSE(c.review.failRequest || c.review.failLaunch);
}

TEST_F(PlatformConfigTest, TheEnvironmentCanFailTheReviewAndBadValuesAreIgnored) {
  setenv("IRONPOST_REVIEW_FAIL", "launch", 1);
  ServicesConfig c = ServicesConfig::Load();
  EXPECT_FALSE(c.review.failRequest);
  EXPECT_TRUE(c.review.failLaunch);
  // The second load has to start from the defaults: failLaunch was true in the previous result and
  // must be false again once the value is not recognised.
  setenv("IRONPOST_REVIEW_FAIL", "sometimes", 1);
  c = ServicesConfig::Load();
  EXPECT_FALSE(c.review.failLaunch);
  EXPECT_TRUE(log.Contains("IRONPOST_REVIEW_FAIL must be none, request or launch"));
}

TEST_F(PlatformConfigTest, InstallingTheConfigSetsTheIdentifierAndTheReviewBehaviour) {
  ServicesConfig c;
  c.store.packageName = "org.example.game";
  // The first two values are the latency and failRequest, which the checks below read back from
  // the local review.
  c.review = {1.5f, true, false};
  game::InstallPlatformServices(c);
  EXPECT_EQ(engine::Application::identifier(), "org.example.game");
  // A fatal check, because the next lines dereference the pointer.
  ASSERT_NE(engine::Platform::localReview(), nullptr);
  EXPECT_FLOAT_EQ(engine::Platform::localReview()->behaviour().latency, 1.5f);
  EXPECT_TRUE(engine::Platform::localReview()->behaviour().failRequest);
  // The identifier is static state that outlives this test, so the packaged name is put back.
  engine::Application::SetIdentifier("com.ironpost.game");
}

}  // namespace
