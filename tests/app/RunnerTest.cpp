// The game executable as a script sees it: options, preferences set on the
// command line, the report, the dump, and the input timeline's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using stuntline::test::GameRun;
using stuntline::test::ReadJson;

// The test framework builds a new fixture for each test. Runs within one test therefore share a
// GameRun, and with it the stored preferences, which several tests use to see what an earlier run
// left behind.
class RunnerTest : public ::testing::Test {
 protected:
  stuntline::test::GameResult Run(const std::vector<std::string>& args, const std::string& env = "") {
    return game.Run(args, env);
  }
  json Read(const fs::path& file) { return ReadJson(file); }
  fs::path Write(const std::string& name, const std::string& text) { return game.Write(name, text); }

  // Must stay declared before dir, whose initializer calls into it: members are built in the order
  // of their declaration.
  GameRun game;
  const fs::path& dir = game.dir();
};

TEST_F(RunnerTest, ReportHoldsTheRunAndThePreferencesSetOnTheCommandLine) {
  const auto report = dir / "report.json";
  // A value's type follows its form: 42 and -12 become int, 4.5 float and TILT string. A suffix
  // overrides this, so 7:str is kept as the string "7" and 3:float as 3.0.
  const auto r = Run({"--frames", "30", "--frame-dt", "0.02", "--set", "Coin=42", "--set", "BestAirTime=4.5",
                      "--set", "CONTROL=TILT", "--set", "Label=7:str", "--set", "Gain=3:float", "--set",
                      "Neg=-12", "--report", report.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json j = Read(report);
  EXPECT_EQ(j["scene"], "Temp");
  EXPECT_EQ(j["frames"], 30);
  // 30 frames of 0.02 seconds make 0.6, and at a time scale of 1 the scaled and unscaled clocks
  // agree.
  EXPECT_NEAR(j["time"].get<double>(), 0.6, 1e-9);
  EXPECT_NEAR(j["unscaledTime"].get<double>(), 0.6, 1e-9);
  EXPECT_EQ(j["timeScale"], 1.0);
  const json& prefs = j["prefs"];
  EXPECT_EQ(prefs["Coin"], (json{{"type", "int"}, {"value", 42}}));
  EXPECT_EQ(prefs["BestAirTime"], (json{{"type", "float"}, {"value", 4.5}}));
  EXPECT_EQ(prefs["CONTROL"], (json{{"type", "string"}, {"value", "TILT"}}));
  EXPECT_EQ(prefs["Label"], (json{{"type", "string"}, {"value", "7"}}));
  EXPECT_EQ(prefs["Gain"], (json{{"type", "float"}, {"value", 3.0}}));
  EXPECT_EQ(prefs["Neg"], (json{{"type", "int"}, {"value", -12}}));

  // The store keeps them: a second run without --set reports the same values.
  const auto again = dir / "again.json";
  ASSERT_EQ(Run({"--frames", "1", "--report", again.string()}).exitCode, 0);
  EXPECT_EQ(Read(again)["prefs"], prefs);
}

TEST_F(RunnerTest, FrameTimesHoldOneLineAFrameAndAnUnwritableFileFailsTheRun) {
  const auto times = dir / "frames.txt";
  ASSERT_EQ(Run({"--frames", "25", "--frame-times", times.string()}).exitCode, 0);
  std::ifstream in(times);
  std::vector<double> ms;
  // Reading stops at the first text that is not a number, so a stray word in the file shows up as
  // a wrong count.
  for (double v; in >> v;) ms.push_back(v);
  ASSERT_EQ(ms.size(), 25u);
  for (double v : ms) EXPECT_GE(v, 0.0);
  // The parent folder does not exist, so the file cannot be opened. Exit code 1 means a run that
  // failed; options that cannot be understood give 2.
  EXPECT_EQ(Run({"--frames", "2", "--frame-times", (dir / "no-such-folder" / "f.txt").string()}).exitCode, 1);
}

TEST_F(RunnerTest, SecondsCountRealTimeAndSceneChoosesTheStart) {
  const auto report = dir / "report.json";
  ASSERT_EQ(Run({"--seconds", "0.5", "--frame-dt", "0.1", "--scene", "0", "--report", report.string()}).exitCode, 0);
  // 0.5 seconds at 0.1 a frame makes 5 frames. The run picks its scene by number, while the next
  // one gives a name that matches no scene.
  EXPECT_EQ(Read(report)["frames"], 5);
  EXPECT_EQ(Run({"--scene", "NoSuchScene", "--frames", "1"}).exitCode, 1);
}

TEST_F(RunnerTest, VerboseSaysWhichFolderTheGameSavesIn) {
  const std::string binary = stuntline::test::ShellQuote(STUNTLINE_BINARY);
  const std::string assets = stuntline::test::ShellQuote(STUNTLINE_ASSET_DIR);
  // Kept unquoted because it is compared with the game's output; quotes are added only where it
  // goes into the shell command.
  const std::string xdg = (dir / "xdg").string();
  // The three ways the folder is settled: the option names it, an absolute XDG_DATA_HOME holds it,
  // or a relative XDG_DATA_HOME is passed over for .local/share under HOME.
  const struct {
    std::string env, args, folder;
  } cases[] = {
      {"", " --data-dir " + stuntline::test::ShellQuote((dir / "chosen").string()), (dir / "chosen").string()},
      {"XDG_DATA_HOME=" + stuntline::test::ShellQuote(xdg), "", xdg + "/stuntline"},
      {"XDG_DATA_HOME=relative HOME=" + stuntline::test::ShellQuote(dir.string()), "",
       (dir / ".local/share/stuntline").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env + c.args);
    std::string output;
    // Started from the run's folder, so that a folder relative to it would show.
    const std::string cmd = "cd " + stuntline::test::ShellQuote(dir.string()) + " && env " + c.env + " " + binary +
                            " --headless --verbose --frames 2 --assets " + assets + c.args;
    ASSERT_EQ(stuntline::test::RunCommand(cmd, output), 0) << output;
    EXPECT_NE(output.find("saves in " + c.folder + "\n"), std::string::npos) << output;
    // The store must really be there, so the message cannot name one folder while the game saves
    // in another.
    EXPECT_TRUE(fs::exists(fs::path(c.folder) / "prefs.sqlite")) << output;
  }
  EXPECT_FALSE(fs::exists(dir / "stuntline-data"));
}

// The files in the runs' state folder whose names start and end so.
std::vector<fs::path> StateFiles(const fs::path& dir, const std::string& prefix, const std::string& extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With an error code the iterator does not throw: a folder that is missing gives an empty range,
  // and so an empty list.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename().string().starts_with(prefix) && e.path().extension() == extension) files.push_back(e.path());
  // Directory order is unspecified, so sorting makes front() and back() mean the same file on each
  // call.
  std::sort(files.begin(), files.end());
  return files;
}

std::string Text(const fs::path& file) {
  std::ifstream in(file);
  // A file that cannot be opened gives an empty string, which the callers then see as a text they
  // could not find.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(RunnerTest, EachRunLogsToAFileOfItsOwnAndTheLastFewRunsAreKept) {
  // Seven runs against five logs kept, so two logs have to be gone by the end.
  for (int run = 0; run < 7; ++run) ASSERT_EQ(Run({"--frames", "1", "--verbose"}).exitCode, 0);
  const auto logs = StateFiles(game.StateDir(), "run-", ".log");
  ASSERT_EQ(logs.size(), 5u);
  const std::string last = Text(logs.back());
  EXPECT_NE(last.find("[app] saves in "), std::string::npos) << last;
  // The log must contain its own path, which ties the file to the run that wrote it.
  EXPECT_NE(last.find("[log] this run's log is " + logs.back().string()), std::string::npos) << last;
}

TEST_F(RunnerTest, ACrashLeavesAStackTraceNamingTheCrashingFunctionAndTheNextStartSaysWhere) {
  const struct {
    const char* how;
    const char* signal;
  } crashes[] = {{"segv", "SIGSEGV"}, {"abort", "SIGABRT"}};
  for (const auto& c : crashes) {
    SCOPED_TRACE(c.how);
    std::error_code ec;
    // Clears what the previous case left, so that the counts of one below belong to this crash.
    // The error code keeps a failed removal from throwing.
    fs::remove_all(game.StateDir(), ec);
    // A sanitizer build's own handlers would take the signal before the game's could.
    const auto crashed = Run({"--frames", "5"}, std::string("ASAN_OPTIONS=handle_segv=0:handle_abort=0:detect_leaks=0 "
                                                            "STUNTLINE_FORCE_CRASH=") + c.how);
    EXPECT_NE(crashed.exitCode, 0) << crashed.output;
    EXPECT_NE(crashed.output.find("the stack trace is in "), std::string::npos) << crashed.output;
    // The crashing run leaves its raw trace with the extension .unread, which marks it as not yet
    // reported to the player.
    const auto unread = StateFiles(game.StateDir(), "crash-", ".unread");
    ASSERT_EQ(unread.size(), 1u) << crashed.output;
    const std::string raw = Text(unread.front());
    EXPECT_NE(raw.find(c.signal), std::string::npos) << raw;
    // Only the bare name is looked for here, as it also appears inside a mangled symbol. The
    // readable form, with namespace and parenthesis, is expected after the next start.
    EXPECT_NE(raw.find("ForcedCrashForTests"), std::string::npos) << raw;

    // An ordinary start finds the raw trace, writes it out as a .txt file, names that file in its
    // output and removes the .unread one.
    const auto next = Run({"--frames", "1"});
    ASSERT_EQ(next.exitCode, 0) << next.output;
    const auto traces = StateFiles(game.StateDir(), "crash-", ".txt");
    ASSERT_EQ(traces.size(), 1u) << next.output;
    EXPECT_NE(next.output.find("an earlier run crashed; its stack trace is in " + traces.front().string()),
              std::string::npos)
        << next.output;
    EXPECT_NE(Text(traces.front()).find("stuntline::ForcedCrashForTests("), std::string::npos) << Text(traces.front());
    EXPECT_TRUE(StateFiles(game.StateDir(), "crash-", ".unread").empty());
    // A further start has nothing unread to find, so it must not mention the crash again.
    EXPECT_EQ(Run({"--frames", "1"}).output.find("crashed"), std::string::npos) << "named once";
  }
}

TEST_F(RunnerTest, VersionPrintsTheProjectsVersionAndRunsNothing) {
  const auto r = Run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  // The whole output is compared, so any log line printed beside the version fails the test. The
  // version macro has to be a string literal for the pieces to join.
  EXPECT_EQ(r.output, "stuntline " STUNTLINE_VERSION "\n");
}

TEST_F(RunnerTest, TheWindowsFullscreenChoiceIsRememberedForTheNextStart) {
  const auto report = dir / "report.json";
  // Mesa frees part of a GL context only by unloading its driver, which a sanitizer build's leak check would report.
  const std::string env = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
  // Gives -1 when the key is missing, which keeps "nothing stored" apart from a stored 0 or 1.
  const auto stored = [&] { return Read(report)["prefs"].value("window.fullscreen", json{{"value", -1}})["value"]; };
  const std::vector<std::string> common{"--prefs", game.PrefsFile().string(), "--frames", "3", "--report", report.string()};
  // Only this first run gets the option; the later ones use the common list as it is and depend on
  // the store.
  std::vector<std::string> first = common;
  first.push_back("--fullscreen");
  ASSERT_EQ(game.RunWindowed(first, env).exitCode, 0);
  EXPECT_EQ(stored(), -1) << "the report comes before the exit stores the choice";
  // Started without the option, each of the next runs comes up fullscreen and stores it again.
  for (int run = 0; run < 2; ++run) {
    // Each report shows what the exit before it left. Run 0 sees the choice stored by the
    // --fullscreen run, and run 1 would show it if run 0 had replaced that with another value.
    const auto r = game.RunWindowed(common, env);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(stored(), 1) << run;
  }
}

TEST_F(RunnerTest, TheFirstWindowedStartPicksAQualityLevelThatARunsOwnLevelLeavesAlone) {
  const auto report = dir / "report.json";
  const std::string env = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
  // Gives "none" when no level is stored, a word that is not one of the levels.
  const auto stored = [&] {
    return Read(report)["prefs"].value("render.quality", json{{"value", "none"}})["value"].get<std::string>();
  };
  // A small window keeps the trial's frames cheap.
  const std::vector<std::string> common{"--prefs", game.PrefsFile().string(), "--report", report.string(),
                                        "--window", "320x240"};
  // Takes the list by value, so it can append the shared options and hand back a complete command
  // line.
  auto with = [&](std::vector<std::string> extra) {
    extra.insert(extra.end(), common.begin(), common.end());
    return extra;
  };
  // Enough frames on the test track for the trial to time each level.
  ASSERT_EQ(game.RunWindowed(with({"--scene", "TestTrack", "--frames", "100", "--max-fps", "0"}), env).exitCode, 0);
  EXPECT_EQ(stored(), "none") << "the report comes before the exit stores the pick";
  ASSERT_EQ(game.RunWindowed(with({"--quality", "low", "--frames", "2"}), env).exitCode, 0);
  // The report just written shows the pick stored when the first run ended.
  const std::string picked = stored();
  // The pick depends on how fast the machine draws, so any of the three levels will do.
  EXPECT_TRUE(picked == "low" || picked == "medium" || picked == "high") << picked;
  // A run at its own level, and a headless one, leave the kept level as it is.
  ASSERT_EQ(game.RunWindowed(with({"--quality", picked == "high" ? "low" : "high", "--frames", "2"}), env).exitCode, 0);
  // The run above used a level other than the pick: low if the pick was high, otherwise high. Had
  // it been stored, this run's report would show it.
  ASSERT_EQ(Run(with({"--frames", "2"})).exitCode, 0);
  EXPECT_EQ(stored(), picked);
  // A stored value that is no level is timed again rather than trusted.
  ASSERT_EQ(Run(with({"--set", "render.quality=ultra", "--frames", "2"})).exitCode, 0);
  const auto r = game.RunWindowed(with({"--frames", "2"}), env);
  EXPECT_NE(r.output.find("render.quality: \"ultra\" is not a quality level"), std::string::npos) << r.output;
}

TEST_F(RunnerTest, DumpListsObjectsInWorldCoordinates) {
  const auto dump = dir / "dump.json";
  ASSERT_EQ(Run({"--frames", "2", "--dump", dump.string()}).exitCode, 0);
  const json j = Read(dump);
  EXPECT_EQ(j["scene"], "Temp");
  EXPECT_TRUE(j["persistent"].is_array());
  // Points into j and stays null when no object has the path, so the check after the loop has to
  // come before any use.
  const json* camera = nullptr;
  for (const auto& o : j["objects"])
    if (o["path"] == "Main Camera") camera = &o;
  ASSERT_NE(camera, nullptr);
  const std::vector<double> expected{0.0, 1.9, -7.4};  // as the first start-up screen places it
  for (int i = 0; i < 3; ++i) EXPECT_NEAR((*camera)["position"][i].get<double>(), expected[i], 1e-6);
  EXPECT_EQ((*camera)["rotation"].size(), 4u);
  EXPECT_EQ((*camera)["activeInHierarchy"], true);
  EXPECT_TRUE((*camera)["components"].is_array());
}

TEST_F(RunnerTest, TimelineActionsRunAndAMalformedLineStopsTheRunFirst) {
  const auto report = dir / "report.json";
  const auto good = Write("good.txt", "# a comment\n0.0 pause\n0.1 resume  # trailing comment\n0.2 quit\n");
  // No frame count is given, so the quit line ends the run. At 0.05 seconds a frame, those at 0
  // and 0.05 are paused and those at 0.1 and 0.15 are counted.
  ASSERT_EQ(Run({"--input", good.string(), "--frame-dt", "0.05", "--report", report.string()}).exitCode, 0);
  EXPECT_EQ(Read(report)["frames"], 2);  // quit at 0.2 s, before the fifth frame; two of the four paused

  const struct {
    const char* text;
    const char* line;
  } bad[] = {
      {"0.0 pause\n\n0.5 fly away\n", ":3:"},
      {"abc back\n", ":1:"},
      {"0.1 key Left sideways\n", ":1:"},
      {"0.1 tilt up\n", ":1:"},
      {"0.1 click\n", ":1:"},
      {"0.1 back now\n", ":1:"},
  };
  for (const auto& b : bad) {
    const auto file = Write("bad.txt", b.text);
    const auto r = Run({"--input", file.string(), "--report", report.string()});
    // A malformed timeline gives the same exit code as a bad option, not the 1 of a run that
    // failed.
    EXPECT_EQ(r.exitCode, 2) << b.text;
    EXPECT_NE(r.output.find(b.line), std::string::npos) << r.output;
  }
}

TEST_F(RunnerTest, HeadlessScreenshotsOfAChosenFrameAndOfTheLast) {
  const auto early = dir / "early.png", last = dir / "last.png";
  // Mesa frees part of a GL context only by unloading its driver, which the
  // leak checker of a sanitizer build would report; that is not the game's.
  const auto r = Run({"--frames", "4", "--at-frame", "2", "--screenshot", early.string(), "--screenshot",
                      last.string()},
                     "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // A phone's smaller screen, as --window gives it.
  const auto small = dir / "small.png";
  ASSERT_EQ(Run({"--frames", "2", "--window", "854x480", "--screenshot", small.string()},
                "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen").exitCode,
            0);
  for (const auto& [file, width, height] : {std::tuple{early, 1280u, 720u}, {last, 1280u, 720u}, {small, 854u, 480u}}) {
    std::ifstream in(file, std::ios::binary);
    // A PNG opens with an eight-byte signature and then the header chunk, whose width and height
    // sit at bytes 16 and 20. Reading 24 bytes is therefore enough.
    char header[24] = {};
    in.read(header, sizeof header);
    ASSERT_TRUE(in) << file;
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    // Joins four bytes, highest first. The casts matter where char is signed: 720 is 00 00 02 D0,
    // and D0 would otherwise turn negative and spill ones into the upper bits.
    const auto be32 = [&](int at) {
      return (unsigned char)header[at] << 24 | (unsigned char)header[at + 1] << 16 |
             (unsigned char)header[at + 2] << 8 | (unsigned char)header[at + 3];
    };
    EXPECT_EQ(be32(16), width) << file;
    EXPECT_EQ(be32(20), height) << file;
  }
  // A frame the run never reaches is an error, not a silent success.
  const auto late = dir / "late.png";
  // The options are well formed, so the exit code is 1 and not 2: the run itself falls short of
  // frame 5.
  EXPECT_EQ(Run({"--frames", "2", "--at-frame", "5", "--screenshot", late.string()},
                "ASAN_OPTIONS=detect_leaks=0").exitCode,
            1);
}

TEST_F(RunnerTest, APlainWindowedRunOpensAWindowAndQuits) {
  // Without xvfb-run the test fails instead of being skipped, so a machine lacking it cannot pass
  // by leaving the window untested.
  ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "tools/install-deps installs xvfb";
  const auto shot = dir / "window.png";
  // The environment argument ends in a wrapper command that supplies a virtual display, so it has
  // to stand directly before the game's binary on the command line.
  const auto r = game.RunWindowed({"--frames", "20", "--screenshot", shot.string()},
                                  "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(shot));
}

TEST_F(RunnerTest, ARecordedRideOnTheTestTrackRepeatsExactly) {
  // The same timeline gives the same bike, frame by frame, bit for bit.
  const auto timeline = Write("ride.txt",
                              "0.2 key Up down\n1.5 key Left down\n2.2 key Left up\n"
                              "3.0 key Space down\n3.1 key Space up\n4.0 key Up up\n");
  std::string traces[2];
  for (int run = 0; run < 2; ++run) {
    const auto trace = dir / ("trace" + std::to_string(run) + ".jsonl");
    // Both runs get the same options except for the trace file's name, so any difference between
    // the traces comes from the ride.
    const auto r = Run({"--scene", "TestTrack", "--seconds", "5", "--input", timeline.string(), "--trace",
                        trace.string(), "--trace-every", "10"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(trace);
    traces[run].assign(std::istreambuf_iterator<char>(in), {});
  }
  // Two empty traces would also be equal, so this check and the next make sure there is something
  // to compare.
  ASSERT_FALSE(traces[0].empty());
  EXPECT_NE(traces[0].find("\"bike\":{"), std::string::npos);  // a bike was there to trace
  EXPECT_EQ(traces[0], traces[1]);
}

TEST_F(RunnerTest, BadOptionsPrintUsageAndExitWithTwo) {
  // Each entry is a whole command line. Some are wrong only as a whole or by a detail: --at-frame
  // needs a --screenshot and refuses frame 0, 99999999999 does not fit a 32-bit int, and service
  // keys and quality levels must match in case.
  const std::vector<std::vector<std::string>> cases = {
      {"--nope"}, {"--frames", "many"}, {"--frames"}, {"--set", "novalue"}, {"--set", "Big=99999999999:int"},
      {"--frame-dt", "0"}, {"--seconds", "-1"}, {"--at-frame", "3"}, {"--at-frame", "0", "--screenshot", "x.png"},
      {"--service", "tutorialdecision=false"}, {"--service", "tutorialDecision=no"}, {"--service", "feedBase"},
      {"--window", "100x100"}, {"--window", "wide"}, {"--window", "854x"},
      {"--quality", "ultra"}, {"--quality", "High"}, {"--max-fps", "-1"}, {"--max-fps", "sixty"},
  };
  for (const auto& args : cases) {
    const auto r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_NE(r.output.find("usage:"), std::string::npos);
  }
}

TEST_F(RunnerTest, AWrongServicesSettingStopsTheStartNamingFileAndKey) {
  const fs::path assets = dir / "assets";
  fs::create_directories(assets);
  // The folder gets a valid project.json, so that the services setting is what stops the start.
  fs::copy_file(fs::path(STUNTLINE_ASSET_DIR) / "project.json", assets / "project.json");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the game reads it.
  std::ofstream(assets / "services.json") << R"({"version": 1, "tutorialDecision": "sometimes"})";
  const auto r = Run({"--assets", assets.string(), "--frames", "1"});
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find((assets / "services.json").string() + ": tutorialDecision"), std::string::npos) << r.output;
}

// The long options at the start of each line: README table rows' first cell, or --help's first column.
std::set<std::string> OptionsOpeningLines(std::istream& in, const std::string& lineStart, const std::string& cellEnd) {
  // Static, so the pattern is compiled once and reused by the second call.
  static const std::regex option("--[a-z][a-z0-9-]*");
  std::set<std::string> names;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(lineStart, 0) != 0) continue;
    // The search for the cell's end starts after lineStart, because the help's start, "  --",
    // itself opens with the two spaces that end a cell; searching from 0 would give an empty cell.
    // If no end is found, the whole line is taken.
    const std::string cell = line.substr(0, line.find(cellEnd, lineStart.size()));
    // A cell may name several options, so each match is collected; the set drops repeats and makes
    // the order of lines irrelevant.
    for (std::sregex_iterator it(cell.begin(), cell.end(), option), end; it != end; ++it) names.insert(it->str());
  }
  return names;
}

TEST_F(RunnerTest, ReadmeOptionsTableAndHelpNameTheSameOptions) {
  const auto help = Run({"--help"});
  ASSERT_EQ(help.exitCode, 0) << help.output;
  std::istringstream helpLines(help.output);
  const auto listed = OptionsOpeningLines(helpLines, "  --", "  ");
  std::ifstream readme(STUNTLINE_README);
  ASSERT_TRUE(readme) << STUNTLINE_README;
  const auto documented = OptionsOpeningLines(readme, "| `--", " | ");
  // Guards the comparison below: if the layout changed and neither text matched, two empty sets
  // would be equal.
  EXPECT_GE(listed.size(), 20u) << help.output;
  EXPECT_EQ(documented, listed);
}

}  // namespace
