#pragma once
// Asynchronous HTTPS on libcurl's multi interface, driven once a frame from the main thread:
// Send() only queues the request, the frame hook moves every transfer on without blocking, and a
// routine waits for the result with `co_await net::Completion(op)`. No thread is started.
//
// Every request is HTTPS with the peer's certificate and name verified (against caFile, or the
// system's store), connect and total timeouts, a cap on the reply size and a few redirects, each
// one to the same origin only. A request's URL, headers and body are never logged; log lines
// use logPath() (scheme, host and path, no query) and LogSafe() for reply text.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine::net {

struct HttpOptions {
  std::string caFile;              // PEM trust anchors; empty: the system's store
  long connectTimeoutMs = 10000;   // TCP and TLS set-up
  long totalTimeoutMs = 20000;     // the whole exchange, redirects included
  size_t maxReplyBytes = 1 << 20;  // a longer reply fails the request
  int maxRedirects = 3;
};

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;                                           // https://host[:port]/path[?query]
  std::vector<std::pair<std::string, std::string>> headers;  // name, value
  std::vector<std::pair<std::string, std::string>> form;     // Post: sent URL-encoded
  // Values the request carries that must never reach a log line (tokens in the query or a
  // header). They are also cut out of any text passed through LogSafe() from then on.
  std::vector<std::string> secrets;
};

class HttpOperation {
 public:
  enum class Result {
    InProgress,
    Success,          // a reply with a status below 400
    ConnectionError,  // no usable reply: refused, timeout, TLS failure, too large, bad redirect
    ProtocolError,    // the server answered with an error status (400 and up)
  };

  bool isDone() const { return result_ != Result::InProgress; }
  Result result() const { return result_; }
  long responseCode() const { return responseCode_; }
  // The reply's bytes (also for error statuses); empty on connection errors.
  const std::string& text() const { return text_; }
  // Why a request failed, readable and free of URL, headers and body.
  const std::string& error() const { return error_; }
  // Scheme, host and path of the request, for log lines.
  const std::string& logPath() const { return logPath_; }
  // Wall-clock seconds from Send to completion.
  double seconds() const { return seconds_; }

 private:
  friend class Http;
  Result result_ = Result::InProgress;
  long responseCode_ = 0;
  std::string text_;
  std::string error_;
  std::string logPath_;
  double seconds_ = 0;
};

class Http {
 public:
  // Queues the request; the operation completes during a later frame. Dropping every reference
  // to it cancels the transfer.
  static std::shared_ptr<HttpOperation> Send(HttpRequest request, const HttpOptions& options);
  // Moves every transfer on without waiting; the engine calls it once a frame.
  static void Pump();
  // Transfers still running.
  static size_t Active();
  // Cancels everything (engine reset, shutdown).
  static void AbortAll();

 private:
  friend struct HttpDetail;
  static void Complete(HttpOperation& op, HttpOperation::Result result, long code, std::string text,
                       std::string error, double seconds);
};

// A routine's wait for the operation to complete.
WaitUntil Completion(std::shared_ptr<HttpOperation> op);

// Text for a log line: cut to maxBytes, with every secret a request has carried replaced by
// "***", control characters and bytes that are not UTF-8 shown as '?'.
std::string LogSafe(std::string_view text, size_t maxBytes = 200);
// Adds a value LogSafe must never show (requests add theirs themselves).
void RegisterSecret(const std::string& secret);

// Percent-encodes a query or form value.
std::string UrlEncode(std::string_view value);
// "https://host:port/path" of a URL, without user, query or fragment.
std::string PathForLog(const std::string& url);

}  // namespace engine::net
