/*
 * Runs HTTPS requests on curl's multi interface without blocking: transfers advance only when Pump
 * is called. Send checks a request and starts its first hop through Begin; when a hop ends, Done
 * either reports the result or begins the next hop of a redirect. A null easy handle marks a
 * transfer as over, and Pump removes those last. The client state and the list of secrets are
 * shared statics with no locks, so calls belong on one thread. The functions at the end prepare
 * text for logs, masking registered secrets and replacing malformed bytes.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <list>

#include "engine/core/Log.h"

namespace engine::net {
namespace {

using Clock = std::chrono::steady_clock;
using Result = HttpOperation::Result;

// One request through all its hops. The operation is held weakly: once the caller lets go of it,
// the next Pump ends the transfer. The request is kept because a redirect may have to send its
// form again.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::weak_ptr<HttpOperation> op;
  HttpRequest request;
  HttpOptions options;
  std::string url;  // of the current hop
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
  bool paused = false;
  size_t thisFrame = 0;  // bytes taken in the current pump
  int redirects = 0;
  // Set once in Send and not per hop, so that redirects share one total timeout.
  Clock::time_point start;
  char errors[CURL_ERROR_SIZE] = {};
};

struct Client {
  CURLM* multi = nullptr;
  // A list, because curl keeps raw pointers to a Transfer (its body, error buffer and private
  // data) while others are added and removed.
  std::list<Transfer> transfers;
  // Operations that failed before any transfer began; completed at the next pump so that every
  // request completes the same way.
  std::vector<std::pair<std::shared_ptr<HttpOperation>, std::string>> failedEarly;
};

Client& C() {
  static Client c;
  return c;
}

std::vector<std::string>& Secrets() {
  static std::vector<std::string> s;
  return s;
}

// Bytes a transfer takes in one frame at most; a fast server waits in curl's buffers for the
// next frame rather than stretching this one.
constexpr size_t kBytesPerFrame = 64 * 1024;

// Returning the pause code makes curl keep the piece and deliver it again later, so nothing may be
// appended before both limits are checked.
size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->cap) {
    // Held, and dropped after the pump: ending it inside curl's read loop costs a frame.
    t->tooLarge = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // Tested before the piece is added, so a frame can run over by one piece: with 60 KB taken, a 16
  // KB piece still goes in and the next one waits.
  if (t->thisFrame >= kBytesPerFrame) {
    t->paused = true;
    return CURL_WRITEFUNC_PAUSE;  // delivered again when resumed
  }
  t->body.append(data, n);
  t->thisFrame += n;
  return n;
}

// A small receive buffer: the kernel holds little of a flood, and dropping it is cheap.
int OnSocket(void*, curl_socket_t fd, curlsocktype) {
  int bytes = static_cast<int>(kBytesPerFrame);
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  return CURL_SOCKOPT_OK;
}

// Header names are tokens; values carry no line breaks (no injected headers).
bool ValidHeader(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char ch : name)
    if (ch <= 32 || ch >= 127 || std::strchr("()<>@,;:\\\"/[]?={}", ch)) return false;
  for (unsigned char ch : value)
    if (ch == '\r' || ch == '\n' || ch == 0) return false;
  return true;
}

struct UrlParts {
  std::string scheme, host, port, path;
};

// Returns false for an address curl cannot parse or whose scheme has no known port; out may then
// be partly filled. Asking for the default port makes an address with no port equal to one that
// spells out 443, which the redirect check in Done relies on.
bool ParseUrl(const std::string& url, UrlParts& out) {
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  auto part = [&](CURLUPart p, std::string& into, unsigned flags) {
    char* v = nullptr;
    if (curl_url_get(u, p, &v, flags) != CURLUE_OK) return false;
    into = v;
    curl_free(v);
    return true;
  };
  if (ok) ok = part(CURLUPART_SCHEME, out.scheme, 0) && part(CURLUPART_HOST, out.host, 0);
  if (ok) ok = part(CURLUPART_PORT, out.port, CURLU_DEFAULT_PORT);
  if (ok && !part(CURLUPART_PATH, out.path, 0)) out.path = "/";
  curl_url_cleanup(u);
  return ok;
}

std::string FormBody(const HttpRequest& r) {
  std::string body;
  for (auto& [k, v] : r.form) {
    if (!body.empty()) body += '&';
    body += UrlEncode(k) + "=" + UrlEncode(v);
  }
  return body;
}

// Can be zero or negative. With a total of 10000 ms and 4000 spent on the first hop, the next one
// gets 6000.
long RemainingMs(const Transfer& t) {
  auto spent =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t.start).count();
  return t.options.totalTimeoutMs - static_cast<long>(spent);
}

// The system's hashed certificate directory, if it has one.
const char* SystemCertificateDirectory() {
  // Being static, the lambda runs once and later calls reuse its answer, null included.
  static const char* dir = [] {
    struct stat st {};
    return ::stat("/etc/ssl/certs", &st) == 0 && S_ISDIR(st.st_mode) ? "/etc/ssl/certs" : nullptr;
  }();
  return dir;
}

CURLM* Multi() {
  auto& c = C();
  // Created on first use, and again after AbortAll has dropped the handle.
  if (!c.multi) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    c.multi = curl_multi_init();
  }
  return c.multi;
}

// Starts the transfer's current hop; false with a reason if curl refuses it.
bool Begin(Transfer& t, std::string& why) {
  long remaining = RemainingMs(t);
  // Must not reach curl, which takes a timeout of 0 as no limit.
  if (remaining <= 0) {
    why = "timed out";
    return false;
  }
  CURL* e = curl_easy_init();
  if (!e) {
    why = "out of transfer handles";
    return false;
  }
  t.easy = e;
  // Each hop starts with an empty body, so the text of a redirect reply counts neither towards the
  // cap nor into the result.
  t.body.clear();
  t.tooLarge = false;
  t.errors[0] = 0;
  curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, same origin only
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!t.options.caFile.empty()) {
    curl_easy_setopt(e, CURLOPT_CAINFO, t.options.caFile.c_str());
  } else if (SystemCertificateDirectory()) {
    // Looked up by name as needed: parsing the whole bundle would take a frame or two.
    curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(e, CURLOPT_CAPATH, SystemCertificateDirectory());
  }
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(t.options.connectTimeoutMs, remaining));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, remaining);
  // Catches a reply that announces its size; OnData counts the bytes of one that does not.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(e, CURLOPT_SOCKOPTFUNCTION, &OnSocket);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errors);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  // curl does not copy this list: it has to outlive the handle, so it is freed only after End.
  if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  // The copying option is needed, as FormBody's string is gone at the end of the statement.
  if (t.request.method == HttpRequest::Method::Post)
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, FormBody(t.request).c_str());
  if (curl_multi_add_handle(Multi(), e) != CURLM_OK) {
    curl_easy_cleanup(e);
    t.easy = nullptr;
    why = "the transfer could not start";
    return false;
  }
  return true;
}

// The handle has to leave the multi handle before it is cleaned up. Clearing the pointer makes a
// second call harmless and tells Pump that the transfer is over.
void End(Transfer& t) {
  if (t.easy) {
    curl_multi_remove_handle(C().multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
}

double Seconds(const Transfer& t) {
  return std::chrono::duration<double>(Clock::now() - t.start).count();
}

}  // namespace

struct HttpDetail {
  // Takes its strings by value, since End frees the handle and any text curl owned through it. If
  // the caller has dropped the operation, the result is discarded.
  static void Finish(Transfer& t, Result result, long code, std::string text, std::string why) {
    End(t);
    if (auto op = t.op.lock())
      Http::Complete(*op, result, code, std::move(text), LogSafe(why, 300), Seconds(t));
  }

  // A hop ended with curl's code: the result, or the next hop of a redirect.
  static void Done(Transfer& t, CURLcode rc) {
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    if (rc != CURLE_OK) {
      std::string why;
      // Tested first, so that a transfer held for its size reports that whatever code curl ended
      // it with.
      if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        why = "reply larger than " + std::to_string(t.cap) + " bytes";
      else if (rc == CURLE_OPERATION_TIMEDOUT)
        why = "timed out after " + std::to_string(t.options.totalTimeoutMs) + " ms";
      else
        why =
            std::string(curl_easy_strerror(rc)) + (t.errors[0] ? ": " + std::string(t.errors) : "");
      Finish(t, Result::ConnectionError, code, "", why);
      return;
    }
    char* location = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    bool redirect = code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
    // A redirect code without a location is a plain reply and, being below 400, a success.
    if (!redirect || !location) {
      Finish(t, code >= 400 ? Result::ProtocolError : Result::Success, code, std::move(t.body), "");
      return;
    }
    // Copied now because the string belongs to the handle that End frees below.
    std::string next = location;
    UrlParts from, to;
    // With a limit of 3, the fourth redirect fails.
    if (++t.redirects > t.options.maxRedirects) {
      Finish(t, Result::ConnectionError, code, "",
             "more than " + std::to_string(t.options.maxRedirects) + " redirects");
      return;
    }
    if (!ParseUrl(t.url, from) || !ParseUrl(next, to) || to.scheme != "https" ||
        to.host != from.host || to.port != from.port) {
      // The request's headers and query may hold secrets meant for this host only.
      Finish(t, Result::ConnectionError, code, "", "redirect to another site refused");
      return;
    }
    End(t);
    t.url = next;
    // 303 always goes on as a GET, while 301 and 302 turn only a POST into one. 307 and 308 repeat
    // the method and form unchanged.
    if (code == 303 ||
        ((code == 301 || code == 302) && t.request.method == HttpRequest::Method::Post)) {
      t.request.method = HttpRequest::Method::Get;
      t.request.form.clear();
    }
    std::string why;
    if (!Begin(t, why)) Finish(t, Result::ConnectionError, 0, "", why);
  }
};

void Http::Complete(HttpOperation& op, HttpOperation::Result result, long code, std::string text,
                    std::string error, double seconds) {
  op.result_ = result;
  op.responseCode_ = code;
  op.text_ = std::move(text);
  op.error_ = std::move(error);
  op.seconds_ = seconds;
}

// Returns an operation even on failure; early failures complete at the next Pump, so callers
// handle one path only. The caller must keep the pointer, or the transfer is ended.
std::shared_ptr<HttpOperation> Http::Send(HttpRequest request, const HttpOptions& options) {
  auto op = std::make_shared<HttpOperation>();
  // Comes first, so that the secrets are already masked when any error text of this request is
  // made.
  for (auto& s : request.secrets) RegisterSecret(s);
  op->logPath_ = PathForLog(request.url);
  auto fail = [&](const std::string& why) {
    C().failedEarly.push_back({op, why});
    return op;
  };
  UrlParts parts;
  if (!ParseUrl(request.url, parts) || parts.scheme != "https") return fail("not an https address");
  auto& t = C().transfers.emplace_back();
  t.op = op;
  t.options = options;
  t.cap = options.maxReplyBytes;
  t.url = request.url;
  t.start = Clock::now();
  for (auto& [name, value] : request.headers) {
    if (!ValidHeader(name, value)) {
      C().transfers.pop_back();
      return fail("malformed header");
    }
    t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
  }
  // Moved only after the headers have been read from it, and before Begin, which needs the method
  // and form.
  t.request = std::move(request);
  std::string why;
  if (!Begin(t, why)) {
    curl_slist_free_all(t.headers);
    C().transfers.pop_back();
    return fail(why);
  }
  return op;
}

// Completes early failures, resumes held transfers, lets curl work, handles ended hops and then
// removes what is over. The removal comes last because the steps before it still use the
// transfers.
void Http::Pump() {
  auto& c = C();
  auto early = std::move(c.failedEarly);
  c.failedEarly.clear();
  for (auto& [op, why] : early) Complete(*op, Result::ConnectionError, 0, "", why, 0);
  if (!c.multi || c.transfers.empty()) return;
  for (auto& t : c.transfers) {
    // Nobody waits for these any more.
    if (t.easy && t.op.expired()) End(t);
    t.thisFrame = 0;
    if (t.easy && t.paused && !t.tooLarge) {
      // Both this flag and thisFrame are reset before the resume, because curl may call OnData
      // from within curl_easy_pause and set them again.
      t.paused = false;
      curl_easy_pause(t.easy, CURLPAUSE_CONT);
    }
  }
  int running = 0;
  curl_multi_perform(c.multi, &running);
  int queued = 0;
  while (CURLMsg* m = curl_multi_info_read(c.multi, &queued)) {
    if (m->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
    // Read before Done, which removes the handle and with it the message m points to.
    CURLcode rc = m->data.result;
    if (t) HttpDetail::Done(*t, rc);
  }
  for (auto& t : c.transfers) {
    // These are paused for good and would otherwise sit there until the timeout.
    if (!t.easy || !t.tooLarge) continue;
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    HttpDetail::Finish(t, Result::ConnectionError, code, "",
                       "reply larger than " + std::to_string(t.cap) + " bytes");
  }
  c.transfers.remove_if([](Transfer& t) {
    if (t.easy) return false;
    // Any handle that used this list has been cleaned up by now, since easy is null.
    curl_slist_free_all(t.headers);
    return true;
  });
}

size_t Http::Active() { return C().transfers.size() + C().failedEarly.size(); }

// Handles are ended before their header lists are freed and before the multi handle they belong to
// is cleaned up.
void Http::AbortAll() {
  auto& c = C();
  for (auto& t : c.transfers) {
    End(t);
    curl_slist_free_all(t.headers);
  }
  c.transfers.clear();
  c.failedEarly.clear();
  // A fresh handle next time: no connection or certificate cache outlives a reset.
  if (c.multi) {
    curl_multi_cleanup(c.multi);
    c.multi = nullptr;
  }
}

WaitUntil Completion(std::shared_ptr<HttpOperation> op) {
  // A null operation counts as done, so waiting on it ends at once.
  return WaitUntil{[op = std::move(op)] { return !op || op->isDone(); }};
}

void RegisterSecret(const std::string& secret) {
  // Short values would blank out ordinary words.
  if (secret.size() < 6) return;
  auto& s = Secrets();
  // The encoded form is registered too, because an address or form shows a secret that way:
  // "a+b=cd" appears as "a%2Bb%3Dcd".
  for (const std::string& v : {secret, UrlEncode(secret)})
    if (std::find(s.begin(), s.end(), v) == s.end()) s.push_back(v);
}

namespace {
// Length of the UTF-8 sequence at p (1 to 4), or 0 if it is not well formed.
size_t Utf8Length(const unsigned char* p, size_t left) {
  unsigned char b = p[0];
  if (b < 0x80) return 1;
  size_t n = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || n > left) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  unsigned cp = n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
  for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (p[i] & 0x3F);
  // The smallest code point each length may encode, which rules out overlong forms: the bytes C0
  // 80 decode to 0, below 0x80, and give 0. The test below also refuses surrogates and values
  // above 0x10FFFF.
  static const unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}
}  // namespace

std::string LogSafe(std::string_view text, size_t maxBytes) {
  // Reads 512 bytes past the limit so that a secret lying across the cut is still found whole;
  // masking therefore has to come before the text is shortened.
  std::string s(text.substr(0, std::min(text.size(), maxBytes + 512)));
  bool longer = text.size() > s.size();
  // The search goes on after the three stars, so the replacement itself is not scanned again.
  for (const std::string& secret : Secrets())
    for (size_t at = s.find(secret); at != std::string::npos; at = s.find(secret, at + 3))
      s.replace(at, secret.size(), "***");
  std::string out;
  out.reserve(std::min(s.size(), maxBytes) + 4);
  auto* p = reinterpret_cast<const unsigned char*>(s.data());
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8Length(p + i, s.size() - i);
    // Checked before a sequence is added, so a character is not cut in half. The dots come on top
    // of maxBytes: a limit of 300 can give 303 bytes.
    if (out.size() + std::max<size_t>(n, 1) > maxBytes) {
      out += "...";
      return out;
    }
    // Line breaks and other control characters become '?' as well, which keeps the text on one
    // line.
    if (n == 0 || (n == 1 && (p[i] < 0x20 || p[i] == 0x7F))) {
      out += '?';
      i += 1;
    } else {
      out.append(s, i, n);
      i += n;
    }
  }
  if (longer) out += "...";
  return out;
}

// Works byte by byte: a space (0x20) becomes %20, and a two-byte UTF-8 character becomes two
// escapes. The unsigned type keeps the index into kHex within 0 to 15 for bytes above 127.
std::string UrlEncode(std::string_view value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : value) {
    if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
        ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    }
  }
  return out;
}

// Leaves out the query, fragment and any user name or password, which may hold secrets. The port
// appears only when it is not the scheme's default: 8443 is shown, 443 under https is not.
std::string PathForLog(const std::string& url) {
  UrlParts p;
  if (!ParseUrl(url, p)) return "(malformed address)";
  std::string out = p.scheme + "://" + p.host;
  if (!((p.scheme == "https" && p.port == "443") || (p.scheme == "http" && p.port == "80")))
    out += ":" + p.port;
  return out + p.path;
}

}  // namespace engine::net
