/*
 * Local servers that behave well or badly on purpose, for testing network code over loopback.
 * TlsServer answers each request through a handler, and Reply, Huge and Drip build handlers for a
 * plain, an oversized and a slow reply. SilentServer accepts connections and never answers, while
 * RefusedPort gives a port where nobody listens. Each server runs on its own thread, which its
 * destructor stops and joins.
 */
#include "tests/netsupport/TestServers.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "service/TlsIdentity.h"

namespace net_test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp writes the final name over the X's, so it needs a writable string. If it fails, path_
  // stays empty and the destructor removes nothing.
  std::string tmpl = (fs::temp_directory_path() / "ironpost-net-XXXXXX").string();
  if (char* p = mkdtemp(tmpl.data())) path_ = p;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failed removal without throwing out of the
  // destructor.
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

TlsServer::TlsServer(Handler handler) {
  service::TlsIdentity id;
  std::string error;
  // Without a certificate no server or thread is made, which is why the destructor checks both.
  if (!service::TlsIdentity::MakeSelfSigned("127.0.0.1", 1, id, error)) return;
  caFile_ = dir_.path() + "/cert.pem";
  std::string key = dir_.path() + "/key.pem";
  // The temporary stream closes at the end of the statement, so the certificate is fully on disk
  // before SSLServer reads it.
  std::ofstream(caFile_) << id.certificatePem;
  service::WritePrivateFile(key, id.privateKeyPem);
  server_ = std::make_unique<httplib::SSLServer>(caFile_.c_str(), key.c_str());
  server_->set_write_timeout(2);
  server_->set_read_timeout(2);
  // One request per connection: stopping never waits for an idle client.
  server_->set_keep_alive_max_count(1);
  auto h = [this, handler](const httplib::Request& req, httplib::Response& res) {
    {
      // Handlers run on the server's threads while the test reads last_ from its own. The lock is
      // released before the handler runs, so a slow reply does not block last().
      std::lock_guard lock(mutex_);
      last_ = req;
    }
    ++requests_;
    handler(req, res);
  };
  server_->Get(".*", h);
  server_->Post(".*", h);
  // Binding here, before the thread starts, makes the port known to the constructor.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TlsServer::~TlsServer() {
  // stop() makes listen_after_bind return; without it the join would wait forever.
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string TlsServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

httplib::Request TlsServer::last() const {
  std::lock_guard lock(mutex_);
  return last_;
}

namespace {
int Listen(int& port) {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, and getsockname then tells which.
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (s >= 0) ::close(s);
    return -1;
  }
  port = ntohs(a.sin_port);
  return s;
}
}  // namespace

SilentServer::SilentServer() {
  listener_ = Listen(port_);
  if (listener_ < 0 || ::listen(listener_, 8) != 0) return;
  thread_ = std::thread([this] {
    std::vector<int> open;
    while (!stop_) {
      // The 20 ms timeout bounds how long the loop sleeps before it looks at stop_ again.
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) {
        int c = ::accept(listener_, nullptr, nullptr);
        if (c >= 0) open.push_back(c);
      }
      char buf[4096];
      // Reads and discards what clients send without blocking, so one quiet client cannot hold up
      // the loop.
      for (int c : open) (void)::recv(c, buf, sizeof buf, MSG_DONTWAIT);
    }
    for (int c : open) ::close(c);
  });
}

SilentServer::~SilentServer() {
  stop_ = true;
  // Joined before the listener is closed, since the thread still polls it.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

int RefusedPort() {
  int port = 0;
  int s = Listen(port);  // bound, never listening: connections are refused
  if (s >= 0) ::close(s);
  return port;
}

TlsServer::Handler Reply(int status, std::string body, std::string type) {
  return [=](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_content(body, type.c_str());
  };
}

TlsServer::Handler Huge(size_t bytes, bool announceLength) {
  return [=](const httplib::Request&, httplib::Response& res) {
    auto chunk = std::make_shared<std::string>(64 * 1024, ' ');
    if (announceLength) {
      res.set_content_provider(
          bytes, "application/json",
          [chunk, bytes](size_t offset, size_t length, httplib::DataSink& sink) {
            // The last piece is cut to what remains: 150000 bytes go out as at most 65536, 65536
            // and 18928.
            size_t n = std::min({length, chunk->size(), bytes - offset});
            return sink.write(chunk->data(), n);
          });
    } else {
      // Made anew for each request, so every reply counts from zero; it is shared because the
      // provider is called once per chunk.
      auto sent = std::make_shared<size_t>(0);
      res.set_chunked_content_provider("application/json",
                                       [chunk, bytes, sent](size_t, httplib::DataSink& sink) {
                                         size_t n = std::min(chunk->size(), bytes - *sent);
                                         if (n == 0) {
                                           sink.done();
                                           return true;
                                         }
                                         *sent += n;
                                         return sink.write(chunk->data(), n);
                                       });
    }
  };
}

TlsServer::Handler Drip(std::string body, int intervalMs) {
  return [=](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider(
        "application/json", [body, intervalMs](size_t offset, httplib::DataSink& sink) {
          if (offset >= body.size()) {
            sink.done();
            return true;
          }
          // One byte per interval: a 20-byte body at 100 ms takes about 2 s, though no single gap
          // is much longer than 100 ms.
          std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
          return sink.write(body.data() + offset, 1);
        });
  };
}

}  // namespace net_test
