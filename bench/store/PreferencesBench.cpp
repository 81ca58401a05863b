// The store as the frame thread sees it: a Set or a Get must never wait on the disk.
#include "platform/store/Preferences.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace stuntline {
namespace {

using Clock = std::chrono::steady_clock;

// The keys a course run touches: per-course results and the counters.
std::vector<std::string> GameKeys() {
  std::vector<std::string> keys = {"Coin", "TotalBackFlip", "TotalFrontFlip", "OneWheelDriveTime", "SavePoint",
                                   "lvl_complete"};
  for (int n = 1; n <= 20; ++n) {
    keys.push_back("LevelPass" + std::to_string(n));
    keys.push_back("Level" + std::to_string(n) + "Coinpik");
    keys.push_back("Level" + std::to_string(n) + "TimePass");
  }
  return keys;
}

// A file store in a scratch folder, removed afterwards.
class BenchStore {
 public:
  BenchStore() : dir_(std::filesystem::temp_directory_path() / ("stuntline-bench-store-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(dir_);
    prefs_ = Preferences::Open(dir_ / "prefs.sqlite");
  }
  ~BenchStore() {
    prefs_.reset();
    std::filesystem::remove_all(dir_);
  }
  Preferences& operator*() { return *prefs_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<Preferences> prefs_;
};

void ReportLatencies(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}

// Each Set is timed on its own, so a write that waited on a commit or a
// checkpoint would show in p99 and max.
void BM_SetInt(benchmark::State& state) {
  BenchStore store;
  auto keys = GameKeys();
  std::vector<double> micros;
  micros.reserve(1 << 20);
  int value = 0;
  for (auto _ : state) {
    const std::string& key = keys[value % keys.size()];
    auto start = Clock::now();
    (*store).SetInt(key, ++value);
    auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    if (micros.size() < micros.capacity()) micros.push_back(elapsed * 1e6);
  }
  (*store).Flush();
  ReportLatencies(state, micros);
}
BENCHMARK(BM_SetInt)->UseManualTime()->MinTime(2.0);

void BM_GetInt(benchmark::State& state) {
  BenchStore store;
  auto keys = GameKeys();
  for (std::size_t n = 0; n < keys.size(); ++n) (*store).SetInt(keys[n], int(n));
  (*store).Flush();
  std::size_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize((*store).GetInt(keys[n++ % keys.size()], -1));
  }
}
BENCHMARK(BM_GetInt);

// How long a write takes to be committed to the file (the game needs it within a frame).
void BM_SetIntUntilCommitted(benchmark::State& state) {
  BenchStore store;
  auto keys = GameKeys();
  std::vector<double> micros;
  micros.reserve(1 << 16);
  int value = 0;
  for (auto _ : state) {
    const std::string& key = keys[value % keys.size()];
    auto start = Clock::now();
    (*store).SetInt(key, ++value);
    (*store).Flush();
    auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    if (micros.size() < micros.capacity()) micros.push_back(elapsed * 1e6);
  }
  ReportLatencies(state, micros);
}
BENCHMARK(BM_SetIntUntilCommitted)->UseManualTime();

}  // namespace
}  // namespace stuntline
