#pragma once
// Servers on 127.0.0.1 for the network tests, each on its own free port: an HTTPS server with a
// fresh self-signed certificate that answers every request with a handler, a TCP server that
// accepts and never says a word, and a port nobody listens on.
#include <httplib.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

// A fresh directory under the system's temporary one, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class TlsServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  explicit TlsServer(Handler handler);
  ~TlsServer();
  std::string Url(const std::string& path = "") const;
  // PEM file that verifies this server (and no other).
  const std::string& caFile() const { return caFile_; }
  int port() const { return port_; }
  // Requests answered so far, and the last one's method, target and headers.
  int requests() const { return requests_; }
  httplib::Request last() const;

 private:
  TempDir dir_;
  std::string caFile_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  httplib::Request last_;
};

// Accepts connections and reads them, never answering (not even the TLS handshake).
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  int port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A port on 127.0.0.1 with nothing listening (connections are refused).
int RefusedPort();

// A handler's helper: the same reply to every request.
TlsServer::Handler Reply(int status, std::string body, std::string type = "application/json");
// Streams `bytes` bytes of filler, with or without a length given up front.
TlsServer::Handler Huge(size_t bytes, bool announceLength);
// Sends body one byte per interval.
TlsServer::Handler Drip(std::string body, int intervalMs);

}  // namespace net_test
