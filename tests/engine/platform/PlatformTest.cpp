// The platform's desktop services: only web addresses reach the browser, intents for store apps
// find no activity on the desktop, and the local review service answers late, fails when told
// to and accepts each review info once.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Application;
using engine::Platform;

// One address and the verdict expected for it. PrintTo is found by googletest through the
// argument's type, so a failing case is shown as its address and not as raw bytes.
struct AddressCase {
  const char* url;
  bool web;
  friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.url; }
};
class WebAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, OnlyPlainHttpAndHttpsAddressesCount) {
  EXPECT_EQ(engine::IsWebAddress(GetParam().url), GetParam().web) << GetParam().url;
}

// A good prefix is not enough: a host must follow it, and a space or line break later in the text
// spoils the address. The scheme must be in lower case and start at the first character.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddress,
    testing::Values(
        AddressCase{"https://play.google.com/store/apps/details?id=x", true},
        AddressCase{"http://example.org", true}, AddressCase{"https://", false},
        AddressCase{"https:///etc/passwd", false}, AddressCase{"file:///etc/passwd", false},
        AddressCase{"javascript:alert(1)", false}, AddressCase{"myket://comment?id=x", false},
        AddressCase{"HTTPS://EXAMPLE.ORG", false}, AddressCase{"https://a.org/ b", false},
        AddressCase{"https://a.org/\n--x", false}, AddressCase{"-https://a.org", false},
        AddressCase{"", false}));

class PlatformTest : public testing_support::EngineTest {};

// Refusal and failure are separate outcomes. A non-web address is turned away before the opener
// sees it, while a good address can still fail in the opener; both return false but log different
// messages.
TEST_F(PlatformTest, OpenUrlHandsOnlyWebAddressesToTheOpener) {
  engine::RecordingWebOpener* web = Platform::recordingWeb();
  ASSERT_NE(web, nullptr) << "outside a window the opener only records";
  EXPECT_TRUE(Application::OpenURL("https://example.org/a"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(Application::OpenURL("https://example.org/a; rm -rf ~"));
  // Just the first address was recorded, so the two refused ones did not get as far as the opener.
  EXPECT_EQ(web->opened, std::vector<std::string>{"https://example.org/a"});
  EXPECT_TRUE(log.Contains("OpenURL refused a non-web address"));
  // From here the opener itself reports failure, although the next address passes the check.
  web->fail = true;
  EXPECT_FALSE(Application::OpenURL("https://example.org/b"));
  EXPECT_TRUE(log.Contains("no browser opened"));
}

TEST_F(PlatformTest, TheDefaultsComeBackAfterAReset) {
  struct Refuse : engine::WebOpener {
    bool Open(const std::string&) override { return false; }
  };
  // The platform takes ownership of the new opener. It is not the recording one, so recordingWeb
  // has nothing to return until the reset.
  Platform::SetWebOpener(std::make_unique<Refuse>());
  EXPECT_EQ(Platform::recordingWeb(), nullptr);
  engine::Engine::Reset();
  EXPECT_NE(Platform::recordingWeb(), nullptr);
  EXPECT_NE(Platform::localReview(), nullptr);
}

TEST_F(PlatformTest, DesktopIntentsViewWebPagesAndFindNoStoreApp) {
  engine::DesktopIntentLauncher intents;
  std::string error;
  EXPECT_FALSE(intents.StartActivity(
      {engine::Intent::ACTION_VIEW, "myket://comment?id=com.ironpost.game", ""}, error));
  // The message names the scheme, so a log shows which kind of address had no activity.
  EXPECT_NE(error.find("myket"), std::string::npos) << error;
  EXPECT_FALSE(intents.StartActivity(
      {engine::Intent::ACTION_EDIT, "bazaar://details?id=x", "com.farsitel.bazaar"}, error));
  EXPECT_FALSE(intents.StartActivity({engine::Intent::ACTION_VIEW, "no scheme here", ""}, error));
  EXPECT_TRUE(
      intents.StartActivity({engine::Intent::ACTION_VIEW, "https://example.org", ""}, error));
  // Web pages go through the same opener as OpenURL, and the three failed intents left nothing in
  // it.
  EXPECT_EQ(Platform::recordingWeb()->opened, std::vector<std::string>{"https://example.org"});
  EXPECT_EQ(engine::SchemeOf("bazaar://details?id=x"), "bazaar");
  // A scheme needs at least one character and cannot start with a digit; otherwise the result is
  // empty, as for text with no scheme.
  EXPECT_EQ(engine::SchemeOf("://x"), "");
  EXPECT_EQ(engine::SchemeOf("1a://x"), "");
}

TEST_F(PlatformTest, ReviewOperationsAnswerAfterTheirLatency) {
  engine::LocalReviewService review;
  // The values are the latency in seconds, whether requests fail and whether launches fail.
  review.Configure({0.5f, false, false});
  auto request = review.RequestReviewFlow();
  // Time adds up over the ticks: 0.4 is short of the 0.5 latency, and 0.4 + 0.2 = 0.6 is past it.
  review.Tick(0.4f);
  EXPECT_FALSE(request->isDone);
  review.Tick(0.2f);
  // Stops the test here on failure, because the launches below need the info from a successful
  // request.
  ASSERT_TRUE(request->ok());
  EXPECT_NE(request->info.id, 0);
  auto launch = review.LaunchReviewFlow(request->info);
  review.Tick(0.6f);
  EXPECT_TRUE(launch->ok());
  EXPECT_EQ(review.completedFlows(), 1);
  // One launch per review info; a made-up one is refused.
  auto again = review.LaunchReviewFlow(request->info);
  auto forged = review.LaunchReviewFlow({12345});
  review.Tick(1);
  // Refused launches still finish, with isDone set and ok false, so a caller waiting on the
  // operation is not left hanging.
  EXPECT_TRUE(again->isDone && !again->ok());
  EXPECT_TRUE(forged->isDone && !forged->ok());
  EXPECT_EQ(review.requests(), 1);
  // Launches count attempts, refused ones included: one good, one repeated and one made up.
  EXPECT_EQ(review.launches(), 3);
}

TEST_F(PlatformTest, ReviewFailuresAreReportedOnTheOperation) {
  engine::LocalReviewService review;
  // With zero latency the operation is finished when the call returns, so no tick is needed.
  review.Configure({0, true, false});
  auto request = review.RequestReviewFlow();
  EXPECT_TRUE(request->isDone);
  EXPECT_FALSE(request->ok());
  EXPECT_FALSE(request->error.empty());
  // The same service now grants the request and fails the launch, which shows that the two
  // switches are independent. The failed launch does not count as a completed flow.
  review.Configure({0, false, true});
  auto good = review.RequestReviewFlow();
  auto launch = review.LaunchReviewFlow(good->info);
  EXPECT_TRUE(launch->isDone);
  EXPECT_FALSE(launch->ok());
  EXPECT_EQ(review.completedFlows(), 0);
}

TEST_F(PlatformTest, TheInstalledReviewServiceAnswersOnRealTime) {
  engine::LocalReviewService* review = Platform::localReview();
  ASSERT_NE(review, nullptr);
  review->Configure({0.5f, false, false});
  // Requests made through the general interface obey the settings made on the local service, as
  // both reach the same object. Running frames drives its clock here, with no direct call to Tick.
  auto request = Platform::review().RequestReviewFlow();
  RunSeconds(0.4f);
  EXPECT_FALSE(request->isDone);
  RunSeconds(0.2f);
  EXPECT_TRUE(request->ok());
}

TEST_F(PlatformTest, TheIdentifierIsConfigurableButNeverEmpty) {
  // Kept so that the last line can put it back, since the identifier is set through static calls
  // and could outlast this test.
  std::string before = Application::identifier();
  Application::SetIdentifier("");
  EXPECT_EQ(Application::identifier(), before);
  Application::SetIdentifier("org.example.other");
  EXPECT_EQ(Application::identifier(), "org.example.other");
  Application::SetIdentifier(before);
}

}  // namespace
