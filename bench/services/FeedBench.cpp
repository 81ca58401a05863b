// A feed fetch and its downloads as the frames meet them: the home menu runs
// at 60 frames a second of real time while the feed of twenty apps comes in
// from the local feed service, each app's portrait picture a PNG of about
// 1 MB (noise, so it hardly compresses). Every frame is timed; the frame
// thread's share of the downloads is what the frames cost beyond the same
// menu's frames with no feed, spread over the twenty apps (each with a small
// banner and icon beside its picture). Beside it, the frames of the same menu
// while a hostile service misbehaves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <time.h>

#include "FeedServer.h"
#include "GameBenchKit.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ServiceSettings.h"
#include "platform/net/AppDataDir.h"
#include "platform/net/BackgroundTasks.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PackageManager.h"
#include "platform/net/ShareSheet.h"
#include "platform/net/UrlOpener.h"
#include "state/PrefKeys.h"

namespace stuntline {
namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::Ms;
constexpr double kFrame = 1.0 / 60;
constexpr int kApps = 20;
constexpr int kPictureBytes = 1000000;

std::string FeedOf(int apps) {
  nlohmann::json data = nlohmann::json::array();
  for (int k = 0; k < apps; ++k) {
    const std::string n = std::to_string(k);
    data.push_back({{"full_thumb_image", "{base}/noise/" + std::to_string(kPictureBytes) + "/p" + n + ".png"},
                    {"thumb_image", "{base}/png/64x64/i" + n}, {"full_thumb_image_landscape", "{base}/png/160x80/b" + n},
                    {"app_link", "https://example.com/app" + n}, {"name", "App " + n},
                    {"package_name", "com.example.app" + n}});
  }
  return nlohmann::json{{"status", "1"}, {"data", data}, {"more_apps", {{{"sub_category", nlohmann::json::array()}}}}}
      .dump();
}

struct Run {
  std::vector<double> frames;  // ms of real time, every frame until the downloads are done
  std::vector<double> cpu;     // ms of the frame thread's own processor time, the same frames
  bool done = false;
};

// The calling thread's processor time: what the frame thread itself spent,
// whatever else the machine runs meanwhile.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The home menu with every outside service, paced to 60 frames a second, until
// the picture pass has written its end key (or a bound of real time passes).
Run RideHome(const fs::path& data, int port, const std::string& package, double maxSeconds, std::size_t frames = 0) {
  Run run;
  auto engine = bench::GameEngine();
  if (!engine) return run;
  ServiceSettings settings;
  settings.feedBase = "http://127.0.0.1:" + std::to_string(port);
  settings.packageId = package;
  engine->AddService<ServiceSettings>(settings);
  engine->AddService<AppDataDir>(data);
  engine->AddService<HttpClient>();
  engine->AddService<BackgroundTasks>();
  engine->AddService<UrlOpener>(true);
  engine->AddService<ShareSheet>(true);
  engine->AddService<PackageManager>(data);
  if (!engine->scenes().LoadSceneNow(0) || !engine->scenes().LoadSceneNow("Home")) return run;
  const Preferences& prefs = *engine->Service<Preferences>();
  const auto start = Clock::now();
  auto next = start;
  while (Ms(Clock::now() - start) < maxSeconds * 1000) {
    const auto t0 = Clock::now();
    const double c0 = ThreadMs();
    engine->Frame(kFrame);
    run.cpu.push_back(ThreadMs() - c0);
    run.frames.push_back(Ms(Clock::now() - t0));
    if (frames > 0) {
      if (run.frames.size() >= frames) break;
    } else if (prefs.GetString(PrefKeys::kHaveAd) == "1" && prefs.GetString(PrefKeys::kHaveLandscapeAd) == "1" &&
        engine->Service<BackgroundTasks>()->pending() == 0 && engine->Service<HttpClient>()->pending() == 0) {
      run.done = prefs.GetInt(PrefKeys::kTotalCount) == 2 * kApps;
      break;
    }
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  return run;
}

void BM_FeedOfTwentyOneMegabytePictures(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("stuntline-feedbench-" + std::to_string(getpid()));
  fs::create_directories(root);
  std::ofstream(root / "bench.feed.json") << FeedOf(kApps);
  test::FeedServer server(root);
  if (!server.ok()) return state.SkipWithError("the feed service did not start");
  double worst = 0, sharePerPicture = 0, seconds = 0;
  int over20 = 0;
  for (auto _ : state) {
    fs::remove_all(root / "data");
    const Run fetch = RideHome(root / "data", server.port(), "bench.feed", 60.0);
    if (!fetch.done) return state.SkipWithError("the downloads did not all arrive");
    // The same frames of the same menu without a feed (nothing answers on the
    // discard port) give the frames' own cost, the scene's first frames included.
    const Run idle = RideHome(root / "idle", 9, "bench.none", 60.0, fetch.frames.size());
    double extra = 0;
    for (std::size_t f = 0; f < fetch.frames.size(); ++f) {
      worst = std::max(worst, fetch.frames[f]);
      over20 += fetch.frames[f] > 20 ? 1 : 0;
      extra += fetch.cpu[f] - (f < idle.cpu.size() ? idle.cpu[f] : 0);
    }
    sharePerPicture = std::max(0.0, extra) / kApps;
    seconds = static_cast<double>(fetch.frames.size()) * kFrame;
  }
  state.counters["worst_frame_ms"] = worst;
  state.counters["frames_over_20ms"] = over20;
  state.counters["frame_thread_ms_per_picture"] = sharePerPicture;
  // Each app brings three downloads: its picture, its banner and its icon.
  state.counters["frame_thread_ms_per_download"] = sharePerPicture / 3;
  state.counters["fetch_seconds"] = seconds;
  fs::remove_all(root);
}
BENCHMARK(BM_FeedOfTwentyOneMegabytePictures)->Unit(benchmark::kMillisecond)->Iterations(1);

// A hostile service: a feed that never answers, a 50 MB body, a document of
// 100 000 nested lists and pictures whose header claims 60 000 x 60 000
// pixels, each met by the home menu for two seconds of real time.
void BM_HostileFeedFrames(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("stuntline-hostilebench-" + std::to_string(getpid()));
  fs::create_directories(root);
  std::ofstream(root / "bench.deep.json") << std::string(100000, '[') << std::string(100000, ']');
  nlohmann::json forged = nlohmann::json::parse(FeedOf(kApps));
  for (auto& app : forged["data"]) app["full_thumb_image"] = "{base}/forged/60000x60000.png";
  std::ofstream(root / "bench.forged.json") << forged.dump();
  test::FeedServer server(root);
  if (!server.ok()) return state.SkipWithError("the feed service did not start");
  double worst = 0;
  int over33 = 0;
  for (auto _ : state)
    for (const char* package : {"never.answers", "huge.b50000000", "bench.deep", "bench.forged"}) {
      const Run run = RideHome(root / package, server.port(), package, 2.0, 120);
      for (double ms : run.frames) {
        worst = std::max(worst, ms);
        over33 += ms > 33 ? 1 : 0;
      }
    }
  state.counters["worst_frame_ms"] = worst;
  state.counters["frames_over_33ms"] = over33;
  fs::remove_all(root);
}
BENCHMARK(BM_HostileFeedFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace stuntline
