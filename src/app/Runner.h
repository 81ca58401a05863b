#pragma once
// The game's main loop around the engine: options, the preference store, the
// first scene, scripted input, and the report and dump written at exit.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputTimeline.h"
#include "app/RunOptions.h"

namespace stuntline {

class Engine;

class Runner {
 public:
  explicit Runner(RunOptions options);
  ~Runner();

  /// Run until the frame or time limit, a quit, or the window closing; the process exit code.
  int Run();

  // Run() in three steps, for a loop that someone else drives (a browser's frames).
  /// Load the timeline, start the engine and the first scene; the exit code when that fails.
  std::optional<int> Start();
  /// One frame; false once the run is over. Without `draw` the frame is not drawn (a run taking
  /// pictures draws every frame).
  bool Step(bool draw = true);
  /// Pictures, report and dump, then the engine shut down; the exit code.
  int Finish();
  /// The app leaving or coming back to the screen, as the timeline's pause and resume play it.
  void SetAppPaused(bool paused);
  const RunOptions& options() const { return options_; }

 private:
  bool StartEngine(std::string& error);
  /// Build index 0, or the chosen scene or course after the persistent objects.
  bool LoadFirstScene();
  void Dispatch(const struct ScriptAction& action);
  bool SaveScreenshot(const std::filesystem::path& file) const;
  bool WriteOutput(const std::filesystem::path& file, const std::function<bool()>& write) const;
  bool WriteReport() const;
  bool WriteDump() const;

  RunOptions options_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::string> unhandledWarned_;
  int startExitCode_ = 1;  // 2 when the start failed on a bad setting
  std::optional<InputTimeline> timeline_;
  std::ofstream trace_;
  std::chrono::steady_clock::time_point last_;
  long long frames_ = 0;
  // The run's own clock, which goes on while the game is paused: the timeline,
  // --frames and --seconds count in it, the game's clocks stand still.
  double runTime_ = 0;
  bool ok_ = true;
  // Each frame's time in the engine for --frame-times, kept in memory: no file is written on the frame path.
  std::vector<double> frameMs_;
};

/// main(): parse the options, run, map bad options to exit code 2.
int RunGame(int argc, char** argv);

}  // namespace stuntline
