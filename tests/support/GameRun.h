#pragma once
// The real game binary run as a player's script would run it: headless, in a
// temporary folder of its own, with an input timeline, reading back what it
// wrote (--report, --dump, --trace). Every suite that runs the game uses this.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace stuntline::test {

/// One run of the game: its exit code, what it printed and what it wrote.
struct GameResult {
  int exitCode = -1;  // -1 when the game died of a signal
  std::string output;  // standard output and error together
  nlohmann::json report;  // discarded value when the run wrote no report
  nlohmann::json dump;
  std::vector<nlohmann::json> trace;  // one {"t", "bike"} line per traced frame

  /// The report's bike section.
  const nlohmann::json& Bike() const { return report["bike"]; }
  /// The bike's x position at the end of the run.
  double X() const { return Bike()["position"][0].get<double>(); }
  /// The text of the first label object of that name in the dump, or "<no NAME>".
  std::string Label(const std::string& name) const;
  /// The first dumped object with this path, or null.
  const nlohmann::json* Object(const std::string& path) const;
  /// Whether the dumped object at this path is shown (active in the hierarchy); false when missing.
  bool Shown(const std::string& path) const;
  /// The text of the label at this path in the dump, or "<no PATH>".
  std::string LabelAt(const std::string& path) const;
};

/// A temporary folder (data dir, store, timeline, outputs) and runs of the game in it.
class GameRun {
 public:
  GameRun();
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  /// Run the game with these arguments after --headless, the asset folder and the data dir;
  /// env ("A=1 B=2") goes before the command. Report, dump and trace files are read back when
  /// the arguments name them at ReportFile(), DumpFile() and TraceFile().
  GameResult Run(const std::vector<std::string>& args, const std::string& env = "") const;
  /// The same without --headless: a window (or an off-screen one), behind a wrapper such as
  /// "xvfb-run -a" with its environment before it.
  GameResult RunWindowed(const std::vector<std::string>& args, const std::string& wrapper) const;
  /// A ride of a scene from a timeline for a number of frames, with a fresh store, writing
  /// the report, the dump and a trace of every frame.
  GameResult Ride(const std::string& scene, const std::string& timeline, int frames,
                  const std::vector<std::string>& extra = {}) const;
  /// Write a file in the run's folder and return its path.
  std::filesystem::path Write(const std::string& name, const std::string& text) const;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path ReportFile() const { return dir_ / "report.json"; }
  std::filesystem::path DumpFile() const { return dir_ / "dump.json"; }
  std::filesystem::path TraceFile() const { return dir_ / "trace.jsonl"; }
  std::filesystem::path PrefsFile() const { return dir_ / "prefs.db"; }
  /// Where the runs keep their log files and crash traces ($XDG_STATE_HOME/stuntline).
  std::filesystem::path StateDir() const { return dir_ / "state" / "stuntline"; }

 private:
  GameResult Launch(const std::string& prefix, const std::string& mode, const std::vector<std::string>& args) const;
  std::filesystem::path dir_;
};

/// Quote a word for the shell.
std::string ShellQuote(const std::string& word);
/// Run a shell command, capturing standard output and error; the exit code, or -1 on a signal.
int RunCommand(const std::string& command, std::string& output);
/// A JSON file's document, or a discarded value when it is missing or broken.
nlohmann::json ReadJson(const std::filesystem::path& file);

}  // namespace stuntline::test
