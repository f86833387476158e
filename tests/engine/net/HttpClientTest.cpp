// The HTTPS client against servers on 127.0.0.1: replies, error statuses, refused and silent
// servers, dripped and oversized replies, certificates it must not trust, redirects, and the
// frame loop going on at full speed while all of that happens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "tests/netsupport/RealFrames.h"
#include "tests/netsupport/TestServers.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::net::Http;
using engine::net::HttpOperation;
using engine::net::HttpOptions;
using engine::net::HttpRequest;
using R = HttpOperation::Result;
using namespace net_test;

// Gives each test short timeouts and a way to pump frames while a request is under way. A test
// that goes through Run also checks that no counted frame went over the budget, whatever the
// outcome of the request.
class HttpClientTest : public testing_support::EngineTest {
 protected:
  HttpOptions Options(const std::string& caFile) {
    HttpOptions o;
    o.caFile = caFile;
    // Both limits lie far below the 5 s that Run allows, so an operation still pending after Run
    // means its timeout did not fire.
    o.connectTimeoutMs = 600;
    o.totalTimeoutMs = 900;
    return o;
  }
  // Sends and runs real-time frames until the request completes (or 5 s pass).
  std::shared_ptr<HttpOperation> Run(HttpRequest r, const HttpOptions& o) {
    // The operation is shared: the lambda below polls it while frames run, and the caller inspects
    // it afterwards.
    auto op = Http::Send(std::move(r), o);
    stats = RunRealtime([&] { return op->isDone(); }, 5);
    EXPECT_TRUE(op->isDone());
    EXPECT_LT(stats.longestCountedMs, kFrameBudgetMs) << "a frame waited on the network";
    std::printf("[ frames   ] %d frames in %.2f s, longest %.2f ms (%d preempted)\n", stats.frames,
                stats.seconds, stats.longestMs, stats.preempted);
    return op;
  }
  static HttpRequest Get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return r;
  }
  FrameStats stats;
};

TEST_F(HttpClientTest, GetAndFormPostReachTheServerAndComplete) {
  // Echoes what arrived, so the tests below compare the request as the server saw it.
  TlsServer s([](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.method + " " + req.path + " " + req.body, "text/plain");
  });
  auto get = Run(Get(s.Url("/a/b?x=1")), Options(s.caFile()));
  EXPECT_EQ(get->result(), R::Success);
  EXPECT_EQ(get->responseCode(), 200);
  // The query is not part of httplib's path, and a GET has no body, which leaves the trailing
  // space.
  EXPECT_EQ(get->text(), "GET /a/b ");
  // The logged form drops the query, where tokens tend to travel.
  EXPECT_EQ(get->logPath(), s.Url("/a/b"));

  HttpRequest post = Get(s.Url("/score/"));
  post.method = HttpRequest::Method::Post;
  // The space and the ampersand in the value must be escaped; a bare & would start a new field on
  // the server.
  post.form = {{"score", "12"}, {"user", "a b&c"}};
  auto op = Run(post, Options(s.caFile()));
  EXPECT_EQ(op->result(), R::Success);
  EXPECT_EQ(op->text(), "POST /score/ score=12&user=a%20b%26c");
  EXPECT_EQ(s.last().get_header_value("Content-Type"), "application/x-www-form-urlencoded");
}

// One way for a request to go wrong and the outcome it must have. The server is given as a
// factory, so it is started inside the test that needs it and stops with it.
struct FaultCase {
  const char* name;
  std::function<std::unique_ptr<TlsServer>()> server;  // null: a silent or refused port
  int port;                                            // -1 silent, -2 refused, 0 the server's
  R result;
  // 0 when no reply came, and 200 when the headers arrived but the body was then given up.
  long code;
  const char* why;  // a part of error()
  // GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes
  // of the struct.
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class HttpFaults : public HttpClientTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(HttpFaults, EndInTheirOutcomeWithoutHoldingAFrame) {
  const FaultCase& c = GetParam();
  // An empty std::function tests as false, which picks one of the two ports without a TLS server.
  std::unique_ptr<TlsServer> server = c.server ? c.server() : nullptr;
  SilentServer silent;
  TlsServer stranger(Reply(200, "{}"));  // its certificate is the one the client trusts
  std::string url = server         ? server->Url("/v1/x?token=abcdefabcdef")
                    : c.port == -1 ? "https://127.0.0.1:" + std::to_string(silent.port()) + "/"
                                   : "https://127.0.0.1:" + std::to_string(RefusedPort()) + "/";
  // The choice hangs on the name in the table below. If that row were renamed alone, the client
  // would get the server's own certificate file and the request would succeed.
  std::string ca = std::string(c.name) == "untrusted certificate" ? stranger.caFile()
                   : server                                       ? server->caFile()
                                                                  : stranger.caFile();
  auto op = Run(Get(url), Options(ca));
  EXPECT_EQ(op->result(), c.result) << op->error();
  EXPECT_EQ(op->responseCode(), c.code);
  EXPECT_NE(op->error().find(c.why), std::string::npos) << op->error();
  // Bounded by the total timeout, with a frame's slack.
  EXPECT_LT(op->seconds(), 0.9 + 0.3);
  // A finished operation no longer counts as active, even though op still holds it here.
  EXPECT_EQ(Http::Active(), 0u);
}

// An error status is a ProtocolError that keeps its code, while a broken transfer is a
// ConnectionError. The dripped body has 8 bytes at one a second, so it keeps making progress and
// still must end at 0.9 s: the total timeout is not renewed by arriving data. The two 100 MB cases
// hold the same limit of 1048576 bytes with and without an announced size.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFaults,
    testing::Values(
        FaultCase{"404", [] { return std::make_unique<TlsServer>(Reply(404, "no such")); }, 0,
                  R::ProtocolError, 404, ""},
        FaultCase{"500", [] { return std::make_unique<TlsServer>(Reply(500, "oops")); }, 0,
                  R::ProtocolError, 500, ""},
        FaultCase{"refused", nullptr, -2, R::ConnectionError, 0, "connect"},
        FaultCase{"never answers", nullptr, -1, R::ConnectionError, 0, "timed out"},
        FaultCase{"one byte a second",
                  [] { return std::make_unique<TlsServer>(Drip("{\"a\": 1}", 1000)); }, 0,
                  R::ConnectionError, 200, "timed out"},
        FaultCase{"100 MB announced",
                  [] { return std::make_unique<TlsServer>(Huge(100u << 20, true)); }, 0,
                  R::ConnectionError, 200, "larger than 1048576"},
        FaultCase{"100 MB streamed",
                  [] { return std::make_unique<TlsServer>(Huge(100u << 20, false)); }, 0,
                  R::ConnectionError, 200, "larger than 1048576"},
        FaultCase{"untrusted certificate",
                  [] { return std::make_unique<TlsServer>(Reply(200, "{\"secret\": 1}")); }, 0,
                  R::ConnectionError, 0, "certificate"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "100 MB streamed" becomes
      // "100_MB_streamed". Names that differ only in punctuation would collide.
      std::string n = info.param.name;
      // The cast matters because isalnum is undefined for negative char values.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(HttpClientTest, TheReplyOfAnUntrustedServerNeverReachesTheCaller) {
  // Status and body are in order, so nothing but the certificate can make this fail.
  TlsServer s(Reply(200, "{\"shown\": true}"));
  auto op = Run(Get(s.Url("/")), Options(""));  // the system's store knows no such certificate
  EXPECT_EQ(op->result(), R::ConnectionError);
  EXPECT_TRUE(op->text().empty());
}

TEST_F(HttpClientTest, RefusesPlainHttpAndInjectedHeadersBeforeSendingAnything) {
  TlsServer s(Reply(200, "{}"));
  // The port does speak TLS; the scheme alone is the reason for the refusal.
  auto plain = Run(Get("http://127.0.0.1:" + std::to_string(s.port()) + "/"), Options(s.caFile()));
  EXPECT_EQ(plain->result(), R::ConnectionError);
  EXPECT_EQ(plain->error(), "not an https address");
  HttpRequest r = Get(s.Url("/"));
  // Sent as it stands, the line break would end this header and start a second one.
  r.headers = {{"X-Token", "abc\r\nX-Evil: 1"}};
  auto injected = Run(r, Options(s.caFile()));
  EXPECT_EQ(injected->result(), R::ConnectionError);
  EXPECT_EQ(injected->error(), "malformed header");
  // Counts both attempts, so neither may have reached the server.
  EXPECT_EQ(s.requests(), 0);
}

TEST_F(HttpClientTest, FollowsAFewRedirectsOnTheSameSiteOnly) {
  TlsServer other(Reply(200, "elsewhere"));
  std::string away = other.Url("/");
  // /hop leads to a page on the same server, /loop leads to itself, and any other path leads to
  // the second server.
  TlsServer s([away](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/hop") return res.set_redirect("/final", 302);
    if (req.path == "/final") return res.set_content("arrived", "text/plain");
    if (req.path == "/loop") return res.set_redirect("/loop", 307);
    res.set_redirect(away, 302);
  });
  HttpOptions o = Options(s.caFile());
  auto hop = Run(Get(s.Url("/hop")), o);
  EXPECT_EQ(hop->result(), R::Success);
  EXPECT_EQ(hop->text(), "arrived");
  // A redirect to itself has no end, so the limit on hops has to stop it.
  auto loop = Run(Get(s.Url("/loop")), o);
  EXPECT_EQ(loop->result(), R::ConnectionError);
  EXPECT_EQ(loop->error(), "more than 3 redirects");
  auto cross = Run(Get(s.Url("/away")), o);
  EXPECT_EQ(cross->result(), R::ConnectionError);
  EXPECT_EQ(cross->error(), "redirect to another site refused");
  EXPECT_EQ(other.requests(), 0);
}

TEST_F(HttpClientTest, DroppingTheOperationOrResettingCancelsTheTransfer) {
  SilentServer silent;
  TlsServer any(Reply(200, "{}"));
  HttpOptions o = Options(any.caFile());
  // Long enough that a timeout cannot end the transfers during the test; only cancelling can.
  o.totalTimeoutMs = 60000;
  {
    // The only reference outside the client. Leaving the block drops it, and the frame after that
    // is when the client lets the transfer go.
    auto op = Http::Send(Get("https://127.0.0.1:" + std::to_string(silent.port()) + "/"), o);
    RunFrames(3);
    EXPECT_EQ(Http::Active(), 1u);
  }
  RunFrames(1);
  EXPECT_EQ(Http::Active(), 0u);
  auto op = Http::Send(Get("https://127.0.0.1:" + std::to_string(silent.port()) + "/"), o);
  RunFrames(2);
  engine::Engine::Reset();
  EXPECT_EQ(Http::Active(), 0u);
  // Reset drops the transfer without completing the operation, so a holder still sees it as
  // pending.
  EXPECT_FALSE(op->isDone());
}

TEST_F(HttpClientTest, AFrameThatWaitsIsCaughtByTheFrameCheck) {
  // What the budget would catch: a frame that waits as a blocking request would.
  bool waited = false;
  // The hook refers to the local flag, so it has to be removed before the test returns.
  int hook = engine::Engine::AddHook(engine::Engine::Phase::Input, [&] {
    // Only the first frame stalls; the flag then ends the run.
    if (waited) return;
    waited = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
  });
  FrameStats s = RunRealtime([&] { return waited; }, 2);
  engine::Engine::RemoveHook(hook);
  EXPECT_GE(s.longestCountedMs, 80);
  // Sleeping is the frame's own waiting and must not be excused as preemption.
  EXPECT_EQ(s.preempted, 0);
}

TEST(HttpLogText, SecretsControlBytesAndBrokenUtf8NeverReachALine) {
  engine::net::RegisterSecret("0123456789abcdef0123");
  EXPECT_EQ(engine::net::LogSafe("token=0123456789abcdef0123&x"), "token=***&x");
  // The literal is split because a hex escape takes every hex digit that follows, and c and d are
  // hex digits. Each bad byte becomes one question mark.
  EXPECT_EQ(engine::net::LogSafe("a\nb\x01"
                                 "c\xff\xfe"
                                 "d"),
            "a?b?c??d");
  EXPECT_EQ(engine::net::LogSafe("\xd9\x85\xd9\x86"), "\xd9\x85\xd9\x86");  // Farsi stays
  EXPECT_EQ(engine::net::LogSafe(std::string(500, 'x'), 10), "xxxxxxxxxx...");
  // A secret running past the cut is still cut out, not half shown.
  EXPECT_EQ(engine::net::LogSafe("abc0123456789abcdef0123", 8), "abc***");
  // The query and the fragment go; the port and the final slash stay.
  EXPECT_EQ(engine::net::PathForLog("https://h.example:8443/v1/a/?token=zz#f"),
            "https://h.example:8443/v1/a/");
  EXPECT_EQ(engine::net::PathForLog("https://h.example/v1/"), "https://h.example/v1/");
  // A plus sign has to be escaped because form decoding reads it as a space; the tilde is an
  // unreserved character and stays.
  EXPECT_EQ(engine::net::UrlEncode("a b/+~"), "a%20b%2F%2B~");
}

}  // namespace
