/*
 * Runs the game binary through the shell and gathers its exit code, console text and JSON output
 * into a GameResult. Ride() writes the input script, builds the arguments and calls Run(), and
 * both Run() and RunWindowed() end in Launch(). The GameResult lookups then search the object dump
 * by name or path.
 */
#include "GameRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <random>

namespace stuntline::test {

namespace fs = std::filesystem;
using nlohmann::json;

// Inside single quotes the shell treats only the quote itself as special, so each one closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Appends to output without clearing it. Returns -1 if the shell can't be started or doesn't exit
// normally.
int RunCommand(const std::string& command, std::string& output) {
  const std::string cmd = command + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A missing file or broken JSON gives a discarded value instead of an exception. It is not an
// object, so the lookups below fall through to their "not found" results.
json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return json(json::value_t::discarded);
  return json::parse(in, nullptr, false);
}

// Names may repeat, so the search goes on past matches without a Text component. LabelAt() looks
// only at the first object with its path.
std::string GameResult::Label(const std::string& name) const {
  if (dump.is_object())
    for (const json& o : dump["objects"])
      if (o["name"] == name)
        for (const json& c : o["components"])
          if (c["type"] == "Text") return c["text"].get<std::string>();
  return "<no " + name + ">";
}

// The pointer leads into dump, so it is valid only while this result lives and its dump is
// unchanged.
const json* GameResult::Object(const std::string& path) const {
  if (dump.is_object())
    for (const json& o : dump["objects"])
      if (o["path"] == path) return &o;
  return nullptr;
}

bool GameResult::Shown(const std::string& path) const {
  const json* o = Object(path);
  return o && o->value("activeInHierarchy", false);
}

std::string GameResult::LabelAt(const std::string& path) const {
  if (const json* o = Object(path))
    for (const json& c : (*o)["components"])
      if (c["type"] == "Text") return c["text"].get<std::string>();
  return "<no " + path + ">";
}

GameRun::GameRun()
    : dir_(fs::temp_directory_path() / ("stuntline-run-" + std::to_string(std::random_device{}()))) {
  fs::create_directories(dir_);
}

GameRun::~GameRun() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

fs::path GameRun::Write(const std::string& name, const std::string& text) const {
  std::ofstream(dir_ / name) << text;
  return dir_ / name;
}

GameResult GameRun::Run(const std::vector<std::string>& args, const std::string& env) const {
  return Launch(env, " --headless", args);
}

GameResult GameRun::RunWindowed(const std::vector<std::string>& args, const std::string& wrapper) const {
  return Launch(wrapper, "", args);
}

GameResult GameRun::Launch(const std::string& prefix, const std::string& mode,
                           const std::vector<std::string>& args) const {
  // Without this, a run that dies early would be judged by the previous run's files. The data
  // folder is kept, so it carries over between runs.
  for (const fs::path& out : {ReportFile(), DumpFile(), TraceFile()}) fs::remove(out);
  // The run's log files and crash traces stay in the run's folder.
  std::string cmd = "XDG_STATE_HOME=" + ShellQuote((dir_ / "state").string()) + " " + prefix + " " +
                    ShellQuote(STUNTLINE_BINARY) + mode + " --assets " +
                    ShellQuote(STUNTLINE_ASSET_DIR) + " --data-dir " + ShellQuote((dir_ / "data").string());
  // Arguments are quoted one by one, while prefix went in unquoted so that it can hold variable
  // assignments or a wrapper command.
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  GameResult r;
  r.exitCode = RunCommand(cmd, r.output);
  r.report = ReadJson(ReportFile());
  r.dump = ReadJson(DumpFile());
  std::ifstream trace(TraceFile());
  for (std::string line; std::getline(trace, line);)
    if (!line.empty()) r.trace.push_back(json::parse(line, nullptr, false));
  return r;
}

GameResult GameRun::Ride(const std::string& scene, const std::string& timeline, int frames,
                         const std::vector<std::string>& extra) const {
  // Each ride starts without preferences saved by an earlier one.
  fs::remove(PrefsFile());
  std::vector<std::string> args{"--scene",  scene,
                                "--prefs",  PrefsFile().string(),
                                "--frames", std::to_string(frames),
                                "--input",  Write("input.txt", timeline).string(),
                                "--report", ReportFile().string(),
                                "--dump",   DumpFile().string(),
                                "--trace",  TraceFile().string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return Run(args);
}

}  // namespace stuntline::test
