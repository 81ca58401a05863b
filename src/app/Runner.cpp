#include "app/Runner.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <nlohmann/json.hpp>
#include <thread>

#include "app/GameClasses.h"
#include "app/GameReport.h"
#include "app/InputTimeline.h"
#ifdef __EMSCRIPTEN__
#include "app/PageLoop.h"
#endif
#include "menu/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RunLog.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ServiceSettings.h"
#include "platform/core/StopRequest.h"
#include "platform/core/Strings.h"
#include "platform/core/ScriptAction.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/net/AppDataDir.h"
#include "platform/net/BackgroundTasks.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PackageManager.h"
#include "platform/net/ShareSheet.h"
#include "platform/net/UrlOpener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/store/Preferences.h"
#include "platform/tutorial/TutorialTracker.h"
#include "platform/ui/UiSystem.h"
#include "services/ServicesClasses.h"
#include "state/KeyBindings.h"
#include "state/GlobalVariable.h"

namespace stuntline {

namespace {

void OnInterrupt(int) { StopRequest::Raise(); }

// The window's fullscreen choice, kept in the store under a key of the engine's
// own (the game's keys have no dot in them).
constexpr const char* kFullscreenKey = "window.fullscreen";

// A build index as --scene gives it (the options checked that it fits).
std::optional<int> BuildIndex(const std::string& s) {
  int index = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || index < 0) return std::nullopt;
  return index;
}

// Text that is not UTF-8 (a value another tool put in the store) is written
// with replacement characters rather than stopping the writer.
std::string DumpText(const nlohmann::json& j, int indent = -1) {
  return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::ofstream OpenOutput(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return std::ofstream(file);
}

bool Written(const std::filesystem::path& file, const std::ofstream& out) {
  if (!out) LogError("app", "{}: cannot write", file.string());
  return static_cast<bool>(out);
}

bool WriteJson(const std::filesystem::path& file, const nlohmann::json& j) {
  std::ofstream out = OpenOutput(file);
  out << DumpText(j, 2) << '\n';
  return Written(file, out);
}

// Each object as it is reached, parents before children, in child order; one
// object's JSON at a time, so a scene of a million objects is not held twice.
void DumpTrees(const std::vector<Object*>& roots, std::ostream& out) {
  std::vector<const Object*> open(roots.rbegin(), roots.rend());
  bool first = true;
  while (!open.empty()) {
    const Object* o = open.back();
    open.pop_back();
    out << (first ? "\n  " : ",\n  ") << DumpText(SceneFile::DumpObject(*o));
    first = false;
    const auto& children = o->children();
    open.insert(open.end(), children.rbegin(), children.rend());
  }
  out << "\n  ]";
}

}  // namespace

// An installed copy's assets, beside its executable as the install rules put
// them (bin/stuntline, share/stuntline/assets); empty for a copy in a build tree.
std::filesystem::path InstalledAssetDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path dir = exe.parent_path().parent_path() / "share" / "stuntline" / "assets";
  return std::filesystem::exists(dir / "project.json", ec) ? dir : std::filesystem::path();
}

// A crash on purpose, for the suite's check of the crash trace (the hidden
// STUNTLINE_FORCE_CRASH=segv or abort). Neither inlined nor local, so the
// trace names it; cold as a whole, so its abort is not split off into a
// nameless part; never instrumented, so a sanitizer build crashes here as the
// shipped game would.
[[gnu::noinline, gnu::cold, gnu::no_sanitize("address", "undefined")]] void ForcedCrashForTests(std::string_view how) {
  if (how == "abort") std::abort();
  static volatile std::uintptr_t nowhere = 0;
  *reinterpret_cast<volatile int*>(nowhere) = 1;
}

Runner::Runner(RunOptions options) : options_(std::move(options)) {}

Runner::~Runner() = default;

bool Runner::StartEngine(std::string& error) {
  std::filesystem::path assets = options_.assetDir;
  if (assets.empty()) {
    const char* env = std::getenv("STUNTLINE_ASSETS");
    assets = env && *env ? std::filesystem::path(env) : InstalledAssetDir();
    if (assets.empty()) assets = STUNTLINE_ASSET_DIR;
  }
  auto settings = ProjectSettings::Load(assets);
  if (!settings) {
    error = "cannot start without the project settings in " + assets.string();
    return false;
  }
  // The services' settings are checked before anything starts: a wrong one
  // stops the run as a bad option does.
  auto services = ServiceSettings::Load(assets / ServiceSettings::kFile, error);
  if (!services) {
    startExitCode_ = 2;
    return false;
  }
  for (const auto& [key, value] : options_.services) services->Set(key, value, error);
  engine_ = std::make_unique<Engine>(std::move(*settings));
  engine_->AddService<ServiceSettings>(std::move(*services));
  engine_->scenes().SetDeterministic(options_.headless);
  if (options_.seed) engine_->random() = Random(*options_.seed);
  ResetGameStatics();
  RegisterGameClasses(*engine_);

  const auto dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  std::filesystem::path prefsFile = options_.prefsFile;
  if (prefsFile.empty() && !dataDir.empty()) prefsFile = DefaultPreferencesFile(dataDir);
  if (!dataDir.empty()) LogInfo("app", "saves in {}", dataDir.string());
  if (prefsFile.empty())
    LogError("app", "no folder to save in (no XDG_DATA_HOME, HOME or platform folder); progress will not be saved");
  else if (prefsFile != DefaultPreferencesFile(dataDir))
    LogInfo("app", "preferences in {}", prefsFile.string());
  Preferences& prefs = engine_->AddService<Preferences>(prefsFile.empty() ? Preferences::InMemory()
                                                                          : Preferences::Open(prefsFile));
  for (const PresetPreference& p : options_.presets) {
    switch (p.type) {
      case PresetPreference::Type::Int: prefs.SetInt(p.key, p.intValue); break;
      case PresetPreference::Type::Float: prefs.SetFloat(p.key, p.floatValue); break;
      case PresetPreference::Type::String: prefs.SetString(p.key, p.stringValue); break;
    }
  }
  const ServiceSettings& serviceSettings = *engine_->Service<ServiceSettings>();
  engine_->AddService<TutorialTracker>(&prefs, serviceSettings.tutorialSteps, serviceSettings.tutorialDecision);

  // The outside world: transfers and their heavy lifting hand their results
  // over at the start of a frame, before any handler looks for them. A
  // headless run waits for them there, so its frames repeat exactly.
  engine_->AddService<AppDataDir>(dataDir);
  engine_->AddService<HttpClient>(options_.headless);
  engine_->AddService<BackgroundTasks>(options_.headless);
  engine_->AddService<UrlOpener>(options_.headless);
  engine_->AddService<ShareSheet>(options_.headless);
  engine_->AddService<PackageManager>(dataDir);

  // Input first: the UI reads this frame's pointer events after it.
  // A headless run plays its timeline and ignores whatever is plugged in.
  engine_->AddService<Input>(InputConfig{.headless = options_.headless,
                                         .openDevices = !options_.headless,
                                         .logicalWidth = options_.windowWidth,
                                         .logicalHeight = options_.windowHeight});
  KeyBindings::Apply(*engine_);
  engine_->AddService<UiSystem>();  // after Input: it routes this frame's pointer events
  engine_->AddService<PhysicsWorld>();
  // Headless runs keep every source's state without a sound device.
  engine_->AddService<AudioSystem>(AudioConfig{.headless = options_.headless});
  // The renderer comes last so that it draws after the physics has placed the
  // interpolated poses. A headless run draws only when it takes a picture.
#ifdef __EMSCRIPTEN__
  constexpr bool kPageDraws = true;  // a page always draws into its canvas, a headless run's too
#else
  constexpr bool kPageDraws = false;
#endif
  if (kPageDraws || !options_.headless || !options_.screenshots.empty()) {
    RendererConfig rc;
    rc.width = options_.windowWidth;
    rc.height = options_.windowHeight;
    rc.headless = options_.headless && !kPageDraws;
    rc.vsync = !options_.headless && options_.maxFps > 0;
    rc.keepPicture = options_.headless || !options_.screenshots.empty();
    rc.warmUp = !options_.headless;  // a headless picture's frames are not timed
    // This run's quality, else the one the player keeps; a first windowed start
    // times its first frames to pick one. Headless pictures draw at medium.
    const std::string stored = prefs.GetString(RenderQuality::kPreferenceKey);
    const std::optional<Quality> kept = RenderQuality::Parse(stored);
    if (!stored.empty() && !kept)
      LogWarning("app", "{}: {} is not a quality level; timing the first frames to pick one",
                 RenderQuality::kPreferenceKey, Quoted(stored));
    rc.quality = options_.quality.value_or(kept.value_or(Quality::Medium));
    rc.pickQuality = !options_.headless && !options_.quality && !kept;
    // The window comes back as the player left it.
    rc.fullscreen = !options_.headless && (options_.fullscreen || prefs.GetInt(kFullscreenKey, 0) == 1);
    // A headless picture at a screen's pixel density (2 for a 2x screen): more
    // pixels for the same points.
    if (const char* density = std::getenv("STUNTLINE_PIXEL_DENSITY"); options_.headless && density) {
      const float d = std::clamp(std::strtof(density, nullptr), 1.0f, 4.0f);
      rc.width = static_cast<int>(std::lround(rc.width * d));
      rc.height = static_cast<int>(std::lround(rc.height * d));
    }
    Renderer& renderer = engine_->AddService<Renderer>(rc);
    if (!renderer.ready()) {
      error = "no window or GL context could be created";
      return false;
    }
    UiSystem* ui = engine_->Service<UiSystem>();
    Renderer* drawn = &renderer;
    renderer.SetScreenQuadSource([ui, drawn](std::vector<ScreenQuad>& quads) {
      const std::size_t first = quads.size();
      // The UI lays out in window points; a high-DPI picture has more pixels than that.
      const Vec2 points = ui->screenSize();
      if (points.x <= 0 || points.y <= 0) return ui->BuildQuads(quads);
      const Vec2 scale(drawn->pixelWidth() / points.x, drawn->pixelHeight() / points.y);
      ui->SetPixelDensity(scale.y);
      ui->BuildQuads(quads);
      if (std::abs(scale.x - 1.0f) < 1e-4f && std::abs(scale.y - 1.0f) < 1e-4f) return;
      for (std::size_t i = first; i < quads.size(); ++i) {
        ScreenQuad& q = quads[i];
        q.min *= scale;
        q.max *= scale;
        if (q.clip.z >= 0) q.clip = Vec4(q.clip.x * scale.x, q.clip.y * scale.y, q.clip.z * scale.x, q.clip.w * scale.y);
      }
    });
    PhysicsWorld* physics = engine_->Service<PhysicsWorld>();
    renderer.SetPhysicsTimeSource([physics] { return physics->frameStepMs(); });
    renderer.SetDebugLineSource([physics](std::vector<DebugLine>& lines) {
      if (!physics->debugDraw()) return;
      for (const auto& l : physics->DebugLines()) lines.push_back(DebugLine{l.from, l.to, l.color});
    });
  }

  if (!LoadFirstScene()) {
    error = StopRequest::Raised() ? "stopped while the first scene loaded" : "the first scene did not load";
    return false;
  }
  return true;
}

bool Runner::LoadFirstScene() {
  SceneManager& scenes = engine_->scenes();
  if (options_.scene.empty() && !options_.level) return scenes.LoadSceneNow(0);
  // A scene started directly meets the persistent objects as it would coming
  // from the start: the first start-up screen is built, its persistent objects
  // keep themselves at creation, and the chosen scene replaces it before its
  // first frame, so none of its waits run.
  if (!scenes.LoadSceneNow(0)) LogWarning("app", "starting without the start-up screen's persistent objects");
  if (options_.level) {
    const int course = *options_.level;
    if (course == 0) {
      UIManager::PrepareTutorial(*engine_);
      GlobalVariable::PlayerLife = 3;
    } else {
      UIManager::PrepareCourse(*engine_, course);
    }
    engine_->time().timeScale = 1;
    return scenes.LoadSceneNow(UIManager::CourseSceneIndex(course));
  }
  if (auto index = BuildIndex(options_.scene)) return scenes.LoadSceneNow(*index);
  return scenes.LoadSceneNow(options_.scene);
}

void Runner::Dispatch(const ScriptAction& action) {
  if (action.action == "pause") return engine_->SetAppPaused(true);
  if (action.action == "resume") return engine_->SetAppPaused(false);
  if (action.action == "quit") return engine_->Quit();
  for (const auto& service : engine_->services())
    if (auto* target = dynamic_cast<ScriptActionTarget*>(service.get()); target && target->TakeScriptAction(action))
      return;
  if (std::find(unhandledWarned_.begin(), unhandledWarned_.end(), action.action) == unhandledWarned_.end()) {
    unhandledWarned_.push_back(action.action);
    LogWarning("app", "line {}: nothing in this build plays \"{}\"", action.line, action.action);
  }
}

int Runner::Run() {
  if (const std::optional<int> failed = Start()) return *failed;
  while (Step()) {
  }
  return Finish();
}

std::optional<int> Runner::Start() {
  SetLogVerbose(options_.verbose);
  RunLog::Start(RunLog::DefaultDir());
  // Before anything loads: a stop asked for during a long load ends the load.
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  if (!options_.inputFile.empty()) {
    std::string error;
    timeline_ = InputTimeline::Load(options_.inputFile, error);
    if (!timeline_) {
      std::cerr << "stuntline: " << error << '\n';
      return 2;
    }
  }
  std::string error;
  if (!StartEngine(error)) {
    std::cerr << "stuntline: " << error << '\n';
    return startExitCode_;
  }
  if (const char* crash = std::getenv("STUNTLINE_FORCE_CRASH"); crash && *crash) ForcedCrashForTests(crash);
  if (!options_.traceFile.empty()) {
    trace_.open(options_.traceFile);
    if (!trace_) {
      std::cerr << "stuntline: " << options_.traceFile.string() << ": cannot write the trace\n";
      return 1;
    }
  }
  if (!options_.frameTimesFile.empty()) frameMs_.reserve(1 << 16);
  // The first frame is not paced: it goes up as soon as it is drawn, with the
  // frame time of a paced one.
  last_ = std::chrono::steady_clock::now();
  if (options_.maxFps > 0)
    last_ -= std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / options_.maxFps));
  return std::nullopt;
}

bool Runner::Step(bool draw) {
  if (engine_->quitRequested() || StopRequest::Raised()) return false;
  if (options_.frames && frames_ >= *options_.frames) return false;
  if (options_.seconds && runTime_ >= *options_.seconds - 1e-9) return false;
  if (timeline_)
    for (const ScriptAction& a : timeline_->TakeDue(runTime_)) Dispatch(a);
  if (engine_->quitRequested()) return false;
  double dt = options_.frameDt;
  if (!options_.headless) {
    using Clock = std::chrono::steady_clock;
#ifndef __EMSCRIPTEN__
    // Real time, paced to --max-fps when nothing else (the display) paces the loop
    // (a page's frames come from the browser, one a display refresh).
    if (options_.maxFps > 0) std::this_thread::sleep_until(last_ + std::chrono::duration<double>(1.0 / options_.maxFps));
#endif
    const auto now = Clock::now();
    dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.25);
    last_ = now;
  }
  ++frames_;
  runTime_ += dt;
  const auto frameStart = std::chrono::steady_clock::now();
  Renderer* window = engine_->Service<Renderer>();
  if (window) window->SetDrawing(draw || !options_.screenshots.empty());
  const bool ran = engine_->Frame(dt);
  if (!options_.frameTimesFile.empty())
    frameMs_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
  const Input* input = engine_->Service<Input>();
  if ((window && window->quitRequested()) || (input && input->quitRequested()))
    engine_->Quit();  // the player closed the window, or the system is ending the app
  if (!ran) return true;
  const Time& time = engine_->time();
  for (const Screenshot& shot : options_.screenshots)
    if (shot.frame == time.frameCount()) ok_ &= SaveScreenshot(shot.file);
  if (trace_.is_open() && time.frameCount() % options_.traceEvery == 0) {
    nlohmann::json line{{"t", time.unscaledTime()}, {"bike", BikeState()}};
    trace_ << DumpText(line) << '\n';
  }
  return true;
}

void Runner::SetAppPaused(bool paused) {
  if (engine_) engine_->SetAppPaused(paused);
}

int Runner::Finish() {
  Time& time = engine_->time();
  bool ok = ok_;
  for (const Screenshot& shot : options_.screenshots) {
    if (shot.frame < 0) ok &= SaveScreenshot(shot.file);
    else if (shot.frame > time.frameCount()) {
      LogError("app", "{}: the run ended at frame {}, before frame {}", shot.file.string(), time.frameCount(), shot.frame);
      ok = false;
    }
  }
  if (!options_.frameTimesFile.empty()) {
    std::ofstream out(options_.frameTimesFile);
    for (double ms : frameMs_) out << ms << '\n';
    if (!out) {
      LogError("app", "{}: cannot write the frame times", options_.frameTimesFile.string());
      ok = false;
    }
  }
  if (!options_.reportFile.empty()) ok &= WriteOutput(options_.reportFile, [this] { return WriteReport(); });
  if (!options_.dumpFile.empty()) ok &= WriteOutput(options_.dumpFile, [this] { return WriteDump(); });
  const Renderer* renderer = engine_->Service<Renderer>();
  if (Preferences* prefs = engine_->Service<Preferences>(); prefs && renderer && !options_.headless) {
    prefs->SetInt(kFullscreenKey, renderer->fullscreen() ? 1 : 0);
    // The trial's pick, or a level chosen while playing; a run's --quality is not kept.
    const bool chosen = !options_.quality || renderer->quality() != *options_.quality;
    if (chosen && !renderer->qualityTrialRunning())
      prefs->SetString(RenderQuality::kPreferenceKey, RenderQuality::Name(renderer->quality()));
  }
  engine_.reset();  // destruction handlers run, the store drains its writes
  return ok ? 0 : 1;
}

bool Runner::SaveScreenshot(const std::filesystem::path& file) const {
  const Renderer* renderer = engine_->Service<Renderer>();
  std::string error;
  if (!renderer || !renderer->SaveScreenshot(file, error)) {
    LogError("app", "{}: no screenshot: {}", file.string(), renderer ? error : "nothing draws in this run");
    return false;
  }
  return true;
}

bool Runner::WriteOutput(const std::filesystem::path& file, const std::function<bool()>& write) const {
  // A writer that runs out of memory on a huge scene fails its own file, and
  // the run still shuts the store down in order.
  try {
    return write();
  } catch (const std::exception& e) {
    LogError("app", "{}: not written: {}", file.string(), e.what());
    return false;
  }
}

bool Runner::WriteReport() const {
  nlohmann::json r;
  const Time& t = engine_->time();
  r["scene"] = engine_->scenes().ActiveSceneName();
  r["frames"] = t.frameCount();
  r["time"] = t.time();
  r["unscaledTime"] = t.unscaledTime();
  r["timeScale"] = t.timeScale;
  nlohmann::json prefs = nlohmann::json::object();
  if (const Preferences* p = engine_->Service<Preferences>())
    for (const auto& e : p->Snapshot()) {
      switch (e.type) {
        case PrefType::Int: prefs[e.key] = {{"type", "int"}, {"value", e.i}}; break;
        case PrefType::Float: prefs[e.key] = {{"type", "float"}, {"value", e.f}}; break;
        case PrefType::String: prefs[e.key] = {{"type", "string"}, {"value", e.s}}; break;
      }
    }
  r["prefs"] = std::move(prefs);
  nlohmann::json opened = nlohmann::json::array();
  if (const UrlOpener* opener = engine_->Service<UrlOpener>()) opened = opener->opened();
  r["opened"] = std::move(opened);
  nlohmann::json shared = nlohmann::json::array();
  if (const ShareSheet* sheet = engine_->Service<ShareSheet>())
    for (const ShareSheet::Shared& s : sheet->shared()) shared.push_back({{"subject", s.subject}, {"text", s.text}});
  r["shared"] = std::move(shared);
  nlohmann::json cache;
  const AppDataDir* data = engine_->Service<AppDataDir>();
  ReportServicesCache(data ? data->path() : std::filesystem::path(), cache);
  r["promotionCache"] = std::move(cache);
  AddGameReport(r);
  return WriteJson(options_.reportFile, r);
}

bool Runner::WriteDump() const {
  std::ofstream out = OpenOutput(options_.dumpFile);
  out << "{\n  \"scene\": " << DumpText(engine_->scenes().ActiveSceneName()) << ",\n  \"objects\": [";
  DumpTrees(engine_->RootObjects(false), out);
  out << ",\n  \"persistent\": [";
  DumpTrees(engine_->RootObjects(true), out);
  out << "\n}\n";
  return Written(options_.dumpFile, out);
}

namespace {

int ParseAndRun(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = RunOptions::Parse(args, error);
  if (!options) {
    std::cerr << "stuntline: " << error << "\n\n" << RunOptions::Usage();
    return 2;
  }
  if (options->help) {
    std::cout << RunOptions::Usage();
    return 0;
  }
  if (options->version) {
    std::cout << "stuntline " << STUNTLINE_VERSION << '\n';
    return 0;
  }
  // Nothing may leave as an abort: the runner's destructor still closes the
  // store, and the player gets one line saying what went wrong.
  try {
#ifdef __EMSCRIPTEN__
    return PageLoop::Run(std::make_unique<Runner>(std::move(*options)));
#else
    Runner runner(std::move(*options));
    return runner.Run();
#endif
  } catch (const std::bad_alloc&) {
    std::cerr << "stuntline: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "stuntline: " << e.what() << '\n';
  }
  return 1;
}

}  // namespace

int RunGame(int argc, char** argv) {
#ifdef __GLIBC__
  // Each thread that allocates (the software rasteriser's, the scene loader, the
  // sound mixer) would get a heap of its own from the C library; sharing two
  // keeps about 4 MB less resident, and only the loader allocates much.
  mallopt(M_ARENA_MAX, 2);
#endif
  const int code = ParseAndRun(argc, argv);
#ifdef __EMSCRIPTEN__
  // A page whose run did not go on into the browser's frames hears how it ended now.
  if (!PageLoop::Running()) PageLoop::Ended(code);
#endif
  return code;
}

}  // namespace stuntline
