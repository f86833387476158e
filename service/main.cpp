// ironpost-leaderboard: the local leaderboard service. Prints the line that points the game at
// it, then serves until interrupted.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "service/LeaderboardService.h"
#include "service/TlsIdentity.h"

namespace {
// Setting a volatile sig_atomic_t is something a signal handler is allowed to do; the loop in main
// polls it.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  service::LeaderboardService::Options o;
  o.port = 8443;
  o.stateDir = "leaderboard-service";
  int demo = 0;
  CLI::App cli{"Local leaderboard service for Ironpost (HTTPS on 127.0.0.1)"};
  cli.add_option("--port", o.port, "Port to listen on (0: any free one)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--state", o.stateDir, "Directory of the scores, certificate and tokens");
  cli.add_option("--published-code", o.publishedVersionCode,
                 "Version code the release queries report (0: none published)");
  cli.add_option("--published-name", o.publishedVersionName, "Version name they report");
  cli.add_option("--demo", demo, "Seed both boards with N made-up players")
      ->check(CLI::Range(0, 500));
  // Options are bound to variables that already hold their defaults, so only flags given change
  // them. The macro returns from main on a bad argument or --help.
  CLI11_PARSE(cli, argc, argv);

  // Declared before the service, and so destroyed after it, because the log callback refers to
  // this mutex.
  std::mutex out;
  o.log = [&out](const std::string& line) {
    std::lock_guard lock(out);
    std::cout << "leaderboard-service: " << line << std::endl;
  };
  service::LeaderboardService s;
  std::string error;
  if (!s.Start(o, error)) {
    std::cerr << "leaderboard-service: " << error << std::endl;
    return 1;
  }
  for (int i = 0; i < demo; ++i) {
    std::string user = service::RandomHex(8);
    // Scores run from 1 to 90 here and 1 to 400 below. Players 0, 1, 2 and 3 get 1, 38, 75 and 22
    // on board 1; since 37 and 90 share no factor, the first 90 players all differ.
    s.Seed(1, user, 1 + (i * 37) % 90);
    s.Seed(2, user, 1 + (i * 53) % 400);
  }
  std::cout << "leaderboard-service: listening on " << s.baseUrl() << "\n"
            << "Point the game here with:\n"
            << s.ConfigurationLine() << " make play\n"
            << std::flush;
  // The loop below looks at the flag every 100 ms, so Stop follows a signal after about that long
  // at most.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  s.Stop();
  return 0;
}
