// A canvas of 200 elements (labels, images, buttons with captions) laid out,
// its pointer events routed and its quads built, with the timer label changing
// every frame: the frame's UI cost, and proof that a changed label renders no
// glyphs it already has.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/UiSystem.h"

namespace stuntline {
namespace {

// Members initialise in declaration order, and input and ui are references to services added to
// engine, so engine has to stay declared ahead of them.
struct Screen {
  Engine engine{ProjectSettings::Load(STUNTLINE_ASSET_DIR).value()};
  Input& input = engine.AddService<Input>(InputConfig{.headless = true, .openDevices = false});
  UiSystem& ui = engine.AddService<UiSystem>();
  Text* timer = nullptr;
  int elements = 0;

  // Each call counts one element, so what goes through here needs no count of its own. A panel
  // makes 1 + 5 + 6 + 4 calls and adds 4 captions by hand: 20, and 200 over the ten panels.
  RectTransform& Add(Object& o, Vec2 position, Vec2 size) {
    auto* rt = o.AddComponent<RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    ++elements;
    return *rt;
  }

  Screen() {
    SetLogVerbose(false);
    RegisterUiClasses(engine.registry());
    Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // Ten panels of twenty: 6 images, 6 labels, 4 buttons each with a caption.
    for (int p = 0; p < 10; ++p) {
      Object& panel = engine.CreateObject(fmt::format("Panel{}", p), &canvas);
      // Five columns and two rows: panel 7 gets x = 2 * 250 - 500 = 0 and y = 1 * 300 - 150 = 150.
      Add(panel, Vec2((p % 5) * 250 - 500, (p / 5) * 300 - 150), Vec2(240, 290));
      panel.AddComponent<UiImage>()->color = Color{0.1f, 0.1f, 0.2f, 0.9f};
      for (int i = 0; i < 5; ++i) {
        Object& image = engine.CreateObject("Icon", &panel);
        Add(image, Vec2(-100 + i * 50, 120), Vec2(40, 40));
        image.AddComponent<UiImage>()->fillMethod = i == 4 ? static_cast<int>(FillMethod::Horizontal) : 0;
      }
      for (int i = 0; i < 6; ++i) {
        Object& label = engine.CreateObject("Label", &panel);
        Add(label, Vec2(0, 80 - i * 25), Vec2(220, 24));
        auto* text = label.AddComponent<Text>();
        text->text = fmt::format("Level {} Coinpik {}", p * 6 + i, i * 500);
        text->fontSize = 18;
        if (p == 0 && i == 0) timer = text;
      }
      for (int i = 0; i < 4; ++i) {
        Object& button = engine.CreateObject("Button", &panel);
        Add(button, Vec2((i % 2) * 110 - 55, -80 - (i / 2) * 50), Vec2(100, 40));
        button.AddComponent<UiImage>();
        button.AddComponent<Button>();
        Object& caption = engine.CreateObject("Caption", &button);
        caption.AddComponent<RectTransform>()->Stretch();
        // The caption is stretched rather than given a position and size, so it bypasses Add and
        // is counted here.
        ++elements;
        auto* text = caption.AddComponent<Text>();
        text->text = i % 2 ? "Home" : "Next";
        text->alignment = static_cast<int>(TextAlignment::MiddleCenter);
      }
    }
  }
};

void BM_UiFrame(benchmark::State& state) {
  Screen screen;
  std::vector<ScreenQuad> quads;
  quads.reserve(8192);
  // Warm up: every glyph the labels use is in the atlas.
  for (int s = 0; s < 60; ++s) {
    // The sixty strings from 00:00 to 00:59 show every digit and the colon, which is all the timed
    // loop's clock text can contain.
    screen.timer->text = fmt::format("{:02}:{:02}", s / 60, s % 60);
    screen.engine.Frame(1.0 / 60.0);
    quads.clear();
    screen.ui.BuildQuads(quads);
  }
  const auto glyphsBefore = screen.ui.fonts().glyphsRasterised();
  int second = 0;
  std::string next;
  for (auto _ : state) {
    // Minutes wrap at 60, so the text keeps five characters however long the run: 3725 gives 62 %
    // 60 = 2 and 3725 % 60 = 5, so 02:05.
    next = fmt::format("{:02}:{:02}", second / 60 % 60, second % 60);
    screen.timer->text = next;
    ++second;
    // The counter has already moved on, so the first pass sends Down and the next Up, and presses
    // and releases alternate at one point.
    screen.input.InjectPointer(PointerEvent{1, second % 2 ? PointerKind::Down : PointerKind::Up, Vec2(640, 360)});
    screen.engine.Frame(1.0 / 60.0);
    quads.clear();
    screen.ui.BuildQuads(quads);
    benchmark::DoNotOptimize(quads.data());
  }
  state.counters["elements"] = screen.elements;
  state.counters["quads"] = static_cast<double>(quads.size());
  state.counters["glyphsRenderedWhileTiming"] =
      static_cast<double>(screen.ui.fonts().glyphsRasterised() - glyphsBefore);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

// The same canvas with a label that gets new characters: only those are rendered.
void BM_NewGlyphs(benchmark::State& state) {
  Screen screen;
  std::vector<ScreenQuad> quads;
  screen.timer->text = "Time ";
  // This first build renders the glyphs of the fixed labels, so that the count taken in the loop
  // covers the new letter alone.
  screen.ui.BuildQuads(quads);
  char32_t letter = 0x410;  // Cyrillic, absent from the warm-up
  for (auto _ : state) {
    const auto before = screen.ui.fonts().glyphsRasterised();
    state.PauseTiming();
    std::string s;
    const char32_t c = letter++;
    // Two-byte UTF-8: 0x410 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x10 = 0x90.
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
    screen.timer->text = "Time " + s;
    state.ResumeTiming();
    quads.clear();
    screen.ui.BuildQuads(quads);
    if (screen.ui.fonts().glyphsRasterised() - before != 1) {
      state.SkipWithError("a changed label rendered more than its one new glyph");
      break;
    }
    // The range holds 64 letters and the run is fixed at 32 iterations, so no letter comes back; a
    // repeated one would already be in the atlas and fail the check above.
    if (letter > 0x44F) letter = 0x410;
  }
  state.counters["atlasHeight"] = screen.ui.fonts().atlas().height();
}
BENCHMARK(BM_NewGlyphs)->Unit(benchmark::kMicrosecond)->Iterations(32);

}  // namespace
}  // namespace stuntline
