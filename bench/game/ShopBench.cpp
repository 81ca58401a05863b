// The shop in the home scene, drawn off screen at 1280x720: each tap on a look
// puts it on the bike or rider, and the very next frame shows it. The clock
// stands still (time scale 0) so the showcase and the camera hold their pose
// and only the tapped look changes the picture; the bench fails a change that
// leaves the next frame as it was. Counters: the worst and mean frame after a
// tap (the texture's first upload included), and of frames without a tap for
// comparison; 33 ms is the budget of a frame at 30 frames a second.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "GameBenchKit.h"
#include "menu/BikeDecoration.h"
#include "menu/ManDecoration.h"
#include "menu/UIManager.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Renderer.h"

namespace stuntline {
namespace {

using bench::Clock;
using bench::Ms;

// Pixels that differ between two frames of the same size.
int Changed(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!(a.GetPixel(x, y) == b.GetPixel(x, y))) ++changed;
  return changed;
}

void BM_ShopLookShowsInTheNextFrame(benchmark::State& state) {
  auto engine = bench::GameEngine();
  if (!engine) return state.SkipWithError("no project settings");
  Renderer* drawn = bench::AddOffscreenRenderer(*engine);
  if (!drawn) return state.SkipWithError("no GL context");
  Renderer& renderer = *drawn;
  UiSystem* ui = engine->Service<UiSystem>();
  if (!engine->scenes().LoadSceneNow("Home")) return state.SkipWithError("the home scene did not load");
  engine->Frame(1.0 / 60);  // the menu and the shop set themselves up
  UIManager* menu = UIManager::Instance.Get();
  Object* room = menu ? menu->object().GetChild(3) : nullptr;
  if (!room || !BikeDecoration::Instance || !ManDecoration::Instance) return state.SkipWithError("no shop");
  if (Object* home = menu->object().GetChild(0)) home->SetActive(false);
  room->SetActive(true);
  menu->BikeSelection();
  const auto frame = [&] {
    const auto start = Clock::now();
    engine->Frame(1.0 / 60);
    return Ms(Clock::now() - start);
  };
  for (int f = 0; f < 80; ++f) engine->Frame(0.1);  // the camera settles in the bike view
  engine->time().timeScale = 0;
  // Frames without a tap, for comparison.
  double worstPlain = 0, totalPlain = 0;
  for (int f = 0; f < 20; ++f) {
    const double ms = frame();
    worstPlain = std::max(worstPlain, ms);
    totalPlain += ms;
  }

  // Body looks and rider T-shirts in turn, each new to the GPU the first time round.
  Object* bodies = room->Find("texturePanel");
  if (!bodies) return state.SkipWithError("no body list");
  const int looks = static_cast<int>(BikeDecoration::Instance->BikeTextures.size());
  double worstTap = 0, totalTap = 0, worstSelect = 0, totalSelect = 0;
  int taps = 0, unseen = 0;
  Image before = renderer.ReadFrame();
  for (auto _ : state) {
    const int no = (taps + 1) % looks;
    ui->SetSelectedObject(bodies->GetChild(no + 1));
    const auto tapped = Clock::now();
    BikeDecoration::Instance->ChangeBikeTexture(no);
    ManDecoration::Instance->setTshrt(no);
    const double selectMs = Ms(Clock::now() - tapped);
    worstSelect = std::max(worstSelect, selectMs);
    totalSelect += selectMs;
    const double ms = frame();
    state.PauseTiming();
    Image after = renderer.ReadFrame();
    if (Changed(before, after) <= 0) ++unseen;
    before = std::move(after);
    state.ResumeTiming();
    worstTap = std::max(worstTap, ms);
    totalTap += ms;
    ++taps;
  }
  if (unseen > 0) return state.SkipWithError("a tap did not show in the next frame");
  state.counters["worst_tap_frame_ms"] = worstTap;
  state.counters["mean_tap_frame_ms"] = totalTap / std::max(taps, 1);
  state.counters["worst_select_ms"] = worstSelect;
  state.counters["mean_select_ms"] = totalSelect / std::max(taps, 1);
  state.counters["worst_plain_frame_ms"] = worstPlain;
  state.counters["mean_plain_frame_ms"] = totalPlain / 20;
  state.counters["taps_over_33ms"] = worstTap > 33 ? 1 : 0;
}
BENCHMARK(BM_ShopLookShowsInTheNextFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace stuntline
