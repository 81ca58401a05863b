#pragma once
// The game's main loop around the engine: options, the preference store, the
// first scene, scripted input, and the report and dump written at exit.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace stuntline {

class Engine;

class Runner {
 public:
  explicit Runner(RunOptions options);
  ~Runner();

  /// Run until the frame or time limit, a quit, or the window closing; the process exit code.
  int Run();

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
};

/// main(): parse the options, run, map bad options to exit code 2.
int RunGame(int argc, char** argv);

}  // namespace stuntline
