// The settings store on disk (a temporary directory; IRONPOST_BENCH_DIR picks another place).
// Each write is timed on its own: p50_us, p99_us and max_us are per-write latencies. The game
// checkpoints at scene loads, here every 1000 writes outside the timing.
#include "engine/content/Settings.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Points the global Settings at a fresh directory for as long as the object lives. Since Settings
// is shared by the whole process, only one TempStore should exist at a time, and ok() tells
// whether the file was opened.
class TempStore {
 public:
  TempStore() {
    const char* base = std::getenv("IRONPOST_BENCH_DIR");
    std::string tmpl =
        (fs::path(base ? base : fs::temp_directory_path().string()) / "ironpost-bench-XXXXXX")
            .string();
    // mkdtemp overwrites the six X's in place, hence the writable string. If it fails, dir_ stays
    // empty, OpenFile is not tried and the destructor deletes nothing.
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
    ok_ = !dir_.empty() && Settings::OpenFile(dir_);
  }
  ~TempStore() {
    // Settings go back to memory before the directory is removed. The error_code overload keeps a
    // failed removal from throwing out of the destructor.
    Settings::UseMemory();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }

 private:
  std::string dir_;
  bool ok_ = false;
};

// Sorts the caller's samples in place; with no samples it adds no counters.
void Report(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  // The index is q times the count, cut to a whole number: of 20000 samples p99 is us[19800]. The
  // min keeps a q of 1 inside the array.
  auto at = [&](double q) {
    return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))];
  };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = us.back();
}

// Calls write with a running index from 0 and clocks each call separately, because the library's
// own figure is an average that would hide slow single writes.
template <class Write>
void TimedWrites(benchmark::State& state, Write write) {
  Log::SetConsole(false);
  TempStore store;
  if (!store.ok()) {
    state.SkipWithError("no store on disk");
    return;
  }
  std::vector<double> us;
  long long i = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    write(i);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    // i is raised first, so checkpoints follow writes 1000, 2000 and so on, 20 of them in a run of
    // 20000.
    if (++i % 1000 == 0) {
      state.PauseTiming();
      Settings::Checkpoint();
      state.ResumeTiming();
    }
  }
  Report(state, us);
}

void BM_SettingsSetIntOnDisk(benchmark::State& state) {
  // The keys are built up front to keep string building out of the latencies. Write 123 stores 123
  // under key23, and each key is rewritten every 50 writes.
  std::vector<std::string> keys;
  for (int k = 0; k < 50; ++k) keys.push_back("key" + std::to_string(k));
  TimedWrites(state, [&](long long i) {
    Settings::SetInt(keys[static_cast<size_t>(i % 50)], static_cast<int>(i));
  });
}
BENCHMARK(BM_SettingsSetIntOnDisk)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A saved game of about 3 KB, the largest value the game writes.
void BM_SettingsSetText3KBOnDisk(benchmark::State& state) {
  std::string text(3000, 'a');
  TimedWrites(state, [&](long long i) {
    // Edits one position per write and keeps the length at 3000: write 27 puts 'b' at position 27.
    // This small edit is inside the timed span.
    text[static_cast<size_t>(i % 3000)] = static_cast<char>('a' + i % 26);
    Settings::SetString("save", text);
  });
}
BENCHMARK(BM_SettingsSetText3KBOnDisk)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_SettingsGetIntOnDisk(benchmark::State& state) {
  Log::SetConsole(false);
  TempStore store;
  // Stored before the loop so that the read finds its key; key17 holds 17.
  for (int k = 0; k < 50; ++k) Settings::SetInt("key" + std::to_string(k), k);
  int sum = 0;
  for (auto _ : state) benchmark::DoNotOptimize(sum += Settings::GetInt("key17"));
}
BENCHMARK(BM_SettingsGetIntOnDisk)->Unit(benchmark::kMicrosecond);

// What a scene load pays for the writes of a level: 200 writes, then the checkpoint.
void BM_SettingsCheckpointAfter200Writes(benchmark::State& state) {
  Log::SetConsole(false);
  TempStore store;
  std::vector<double> us;
  for (auto _ : state) {
    state.PauseTiming();
    // Each of the 50 keys is written four times; key7 gets 7, 57, 107 and ends at 157.
    for (int k = 0; k < 200; ++k) Settings::SetInt("key" + std::to_string(k % 50), k);
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    Settings::Checkpoint();
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  Report(state, us);
}
// With 200 samples, p99 is us[198], the second slowest checkpoint.
BENCHMARK(BM_SettingsCheckpointAfter200Writes)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_SettingsSetIntInMemory(benchmark::State& state) {
  Settings::UseMemory();
  int i = 0;
  for (auto _ : state) Settings::SetInt("key", ++i);
}
BENCHMARK(BM_SettingsSetIntInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
