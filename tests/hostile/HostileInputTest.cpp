// Input a hostile player or a broken tool could hand the game: options, input
// timelines, project settings, scenes, prefabs, materials and clips. Each run
// ends with its exit code and one line naming what was wrong, never a signal
// or a hang, and the value saved before it is still there after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The tests run the real game binary as a child process and judge it by its exit code, its output
// and the preferences it leaves behind. Each test gets a temporary folder with links to the
// shipped data, writes its broken files there and starts the game on it. A first run saves Coin=42
// and a last run on the shipped data reads it back, so all runs of one test share a single
// preferences file. Most cases are rows in the parameter tables at the end, while the SIGTERM and
// fan-out tests need steps of their own.
struct Result {
  bool signalled = false;
  // This stays -1 when the process didn't exit normally, a value no real exit code can have.
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

// Wraps a word in single quotes so that the shell passes it on unchanged. A quote inside closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// A list of n copies of item, comma separated.
std::string List(const std::string& item, std::size_t n) {
  std::string out = "[";
  // The comma goes before each item but the first, so there is none at the end, and n = 0 gives
  // [].
  for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out + "]";
}

// Nested(3) gives [[[]]], which is well-formed JSON, so its depth is the only thing the game can
// object to.
std::string Nested(std::size_t depth) { return Repeat("[", depth) + Repeat("]", depth); }

// The text goes between the brackets as it is, so a caller passing several objects supplies the
// commas, and broken text stays broken.
std::string Scene(const std::string& objects) { return R"({"version": 1, "name": "Hostile", "objects": [)" + objects + "]}"; }

// One object "A" with these extra keys.
std::string SceneWith(const std::string& keys) { return Scene(R"({"name": "A", )" + keys + "}"); }

std::string Prefab(const std::string& root) { return R"({"version": 1, "root": )" + root + "}"; }

// ProjectWith searches this text for exact pieces such as "maxFixedStepsPerFrame": 8, so a change
// of spelling or spacing here must be repeated in the cases. The scene list has to name Hostile
// for the cases that load it.
const std::string kProject = R"({"version": 1, "fixedDeltaTime": 0.02, "maxFixedStepsPerFrame": 8,
  "layers": {"0": "Default", "5": "UI", "8": "Motorcycle", "9": "Ragdoll", "10": "Ground"},
  "scenes": ["Placeholder", "Hostile"]})";

// Replaces the first match only. The piece must occur in kProject: otherwise find returns npos and
// replace throws std::out_of_range.
std::string ProjectWith(const std::string& from, const std::string& to) {
  std::string p = kProject;
  p.replace(p.find(from), from.size(), to);
  return p;
}

struct File {
  std::string path;  // under the run's folder; assets/... for the game's data
  // A function lets a large text wait until the case writes it, as the nested project files do.
  // HostileScene captures text that is already built.
  std::function<std::string()> text;
};

struct HostileCase {
  // The name becomes part of the test's name, so it must be unique within its suite and hold only
  // characters GoogleTest accepts there, such as letters and digits.
  const char* name;
  std::vector<File> files;
  std::vector<std::string> args;  // "{dir}" stands for the run's folder
  int exitCode;
  std::vector<std::string> line;  // pieces one line of the output must hold
};

// GoogleTest prints a parameter through this operator, so a failing case shows its name and not
// the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.name; }

// Gives each test a folder with assets, preferences and a data directory, and the helpers that run
// the game on them. The TEST_F tests below share it but have no parameter, so they must not call
// GetParam.
class HostileInputTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    // The random suffix keeps tests that run at the same time in separate processes out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("stuntline-hostile-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "assets" / "scenes");
    fs::create_directories(dir / "assets" / "prefabs");
    // The shipped data file by file, so that what a case writes lands beside it and never in it.
    const fs::path shipped = STUNTLINE_ASSET_DIR;
    // The folders are real and only their entries are links, so a new file can be added next to
    // the shipped ones.
    for (const char* folder : {"materials", "animations", "sounds", "prefabs"}) {
      fs::create_directories(dir / "assets" / folder);
      for (const auto& entry : fs::directory_iterator(shipped / folder))
        fs::create_symlink(entry.path(), dir / "assets" / folder / entry.path().filename());
    }
    // This is the only shipped scene that is linked. A case that loads Hostile has to write that
    // scene itself.
    fs::create_symlink(shipped / "scenes" / "Placeholder.scene.json", dir / "assets" / "scenes" / "Placeholder.scene.json");
    Write("assets/project.json", kProject);
  }
  // remove_all deletes the links themselves and doesn't follow them, so the shipped files stay.
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& path, const std::string& text) {
    // Parents are created from the path, which also lets a case turn a file name into a directory:
    // writing Hostile.scene.json/x makes Hostile.scene.json a folder.
    fs::create_directories((dir / path).parent_path());
    fs::remove(dir / path);  // a link to a shipped file is replaced, not written through
    std::ofstream(dir / path, std::ios::binary) << text;
  }

  // Each command names the same prefs.db and data folder, and this is what lets a later run see
  // what an earlier one saved. Only the assets folder differs between runs.
  std::string Command(const std::vector<std::string>& args, const fs::path& assets) const {
    std::string cmd = Quote(STUNTLINE_BINARY) + " --headless --assets " + Quote(assets.string()) + " --prefs " +
                      Quote((dir / "prefs.db").string()) + " --data-dir " + Quote((dir / "data").string());
    for (std::string a : args) {
      // Each argument is a copy, so the case itself keeps its placeholder. The 5 is the length of
      // "{dir}", and the search starts again after each replacement until none is left.
      for (auto at = a.find("{dir}"); at != std::string::npos; at = a.find("{dir}")) a.replace(at, 5, dir.string());
      cmd += " " + Quote(a);
    }
    return cmd;
  }

  // A hang is cut short by timeout's KILL and then reads as a signal.
  Result Run(const std::vector<std::string>& args, const fs::path& assets) const {
    // Error output is merged into standard output because popen hands back only one stream. The
    // limit is 60 seconds for each run.
    const std::string cmd = "timeout -s KILL 60 " + Command(args, assets) + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    // The output is read to its end before pclose, so the game can't block on a full pipe.
    // Appending by length also keeps zero bytes.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // timeout passes the child's signal on as 128 + its number.
    r.signalled = !WIFEXITED(status) || r.exitCode > 128;
    return r;
  }

  // The saved coin count, as a report of a run on the shipped data shows it.
  json SavedCoins() {
    // The reading run uses the shipped assets, so the broken files of a case can't disturb it, and
    // with 0 frames no play can change the coins.
    const Result r = Run({"--frames", "0", "--report", (dir / "report.json").string()}, STUNTLINE_ASSET_DIR);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dir / "report.json");
    return json::parse(in, nullptr, false)["prefs"]["Coin"];
  }

  fs::path dir;
};

TEST_P(HostileInputTest, EndsWithItsExitCodeAndOneLineNamingTheCulprit) {
  const HostileCase& c = GetParam();
  // The coins are saved by a process of their own that has ended before the hostile run starts, so
  // the value is already in the file.
  ASSERT_EQ(Run({"--frames", "0", "--set", "Coin=42"}, STUNTLINE_ASSET_DIR).exitCode, 0);
  for (const File& f : c.files) Write(f.path, f.text());

  const Result r = Run(c.args, dir / "assets");
  // A crash or hang stops the test here, because the exit code and output mean little after one.
  ASSERT_FALSE(r.signalled) << r.output;
  EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
  std::istringstream lines(r.output);
  // A case without expected pieces counts as found at once, so its output isn't searched and only
  // the exit code and coins matter.
  bool found = c.line.empty();
  for (std::string line; std::getline(lines, line) && !found;) {
    // All the pieces must be on the same line: a file name on one line and the field on another
    // don't count. The length check covers the lines up to and including the match.
    found = std::all_of(c.line.begin(), c.line.end(), [&](const std::string& piece) {
      return line.find(piece) != std::string::npos;
    });
    // Offending words are cut: no line repeats a long value whole.
    EXPECT_LT(line.size(), 600u) << line.substr(0, 600);
  }
  EXPECT_TRUE(found) << "no line holds every piece of the expected error:\n" << r.output.substr(0, 4000);
  EXPECT_EQ(SavedCoins(), (json{{"type", "int"}, {"value", 42}}));
}

TEST_F(HostileInputTest, AStopAskedForDuringALongLoadEndsTheLoad) {
  ASSERT_EQ(Run({"--frames", "0", "--set", "Coin=42"}, STUNTLINE_ASSET_DIR).exitCode, 0);
  // Most of a second to read and far longer to build.
  Write("assets/scenes/Hostile.scene.json", Scene(R"({"name": "Root", "children": )" + List(R"({"name": "o"})", 900000) + "}"));
  // The exec makes the shell turn into the game instead of starting it as a child. The pid from
  // fork is then the game's own, so the signal and waitpid below reach the game and not a shell
  // around it.
  const std::string cmd = "exec " + Command({"--scene", "Hostile", "--frames", "100000"}, dir / "assets") + " >" +
                          Quote((dir / "out.txt").string()) + " 2>&1";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // In the child, execl returns only if it fails. _exit then leaves at once, without running the
  // test program's exit handlers or flushing its copied buffers a second time.
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Signal once the game has its handler (before that, SIGTERM simply ends any
  // program); the load of that many objects is still ahead or under way then.
  bool listening = false;
  // Up to 3000 tries with 10 ms between them wait about 30 seconds for the handler.
  for (int i = 0; i < 3000 && !listening; ++i) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string name;
    std::getline(status, name);  // "Name:\tstuntline" once the shell has become the game
    // SigCgt is a hexadecimal mask of the signals a process catches, where signal n has bit n - 1.
    // SIGTERM is 15, so its bit is 14, or 0x4000. The 7 skips "SigCgt:", and stoull skips the tab
    // after it.
    if (name.find("stuntline") != std::string::npos)
      for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) listening = (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    if (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(listening) << "the game never listened for SIGTERM";
  kill(pid, SIGTERM);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 300 && !ended; ++i) {  // up to 30 s, then it counts as a hang
    // With WNOHANG, waitpid returns 0 while the game still runs and its pid once it has ended, so
    // the loop can keep its own time limit.
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // A game that ignored the stop is killed and reaped before the assertions, so a failure leaves
  // no process behind still writing into the folder.
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  std::ifstream in(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(ended) << "the load ran on after SIGTERM\n" << output;
  // An unhandled SIGTERM would end the process by signal and fail here. A normal exit shows that
  // the handler ran and the load stopped by itself.
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  EXPECT_NE(output.find("stopped while"), std::string::npos) << output;
  EXPECT_EQ(SavedCoins(), (json{{"type", "int"}, {"value", 42}}));
}

// The files of a prefab fan-out: level k holds `width` instances of level k - 1.
std::vector<File> FanOut(int levels, int width);

TEST_F(HostileInputTest, AFanOutOfPrefabsUnderTheCapDumpsEveryObjectOnce) {
  // The scene holds one F4, and each level from F4 to F1 holds ten of the level below, down to the
  // leaf F0. That is five levels of objects.
  for (const File& f : FanOut(4, 10)) Write(f.path, f.text());
  const Result r = Run({"--scene", "Hostile", "--frames", "1", "--dump", (dir / "dump.json").string()}, dir / "assets");
  ASSERT_FALSE(r.signalled) << r.output;
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(dir / "dump.json");
  const json dump = json::parse(in, nullptr, false);
  ASSERT_TRUE(dump.is_object()) << "the dump is not JSON";
  EXPECT_EQ(dump["scene"], "Hostile");
  const json& objects = dump["objects"];
  ASSERT_EQ(objects.size(), 11111u);  // 1 + 10 + 100 + 1000 + 10000
  // Parents come before their children, each child right after its earlier siblings' trees.
  EXPECT_EQ(objects[0]["path"], "Level");
  EXPECT_EQ(objects[1]["path"], "Level/Level");
  // In depth-first order the roots of F4, F3, F2 and F1 take places 0 to 3, so the first leaf is
  // number 4. A dump that went level by level would have another Level there.
  EXPECT_EQ(objects[4]["path"], "Level/Level/Level/Level/Leaf");
  EXPECT_EQ(objects.back()["path"], "Level/Level/Level/Level/Leaf");
  EXPECT_TRUE(dump["persistent"].is_array());
}

// Two frames are enough to load the scene and run it briefly; most cases fail during the load.
const std::vector<std::string> kHostileScene{"--scene", "Hostile", "--frames", "2"};

// Returns F0 with a single leaf, then F1 up to the given level, and a scene with one instance of
// the top one. With width 10, F5 unfolds to 111,111 objects and F6 to 1,111,111. That is why the
// case with nine levels expects the limit of 1,000,000 to be reported for F6.
std::vector<File> FanOut(int levels, int width) {
  std::vector<File> files{{"assets/prefabs/F0.prefab.json", [] { return Prefab(R"({"name": "Leaf"})"); }}};
  for (int k = 1; k <= levels; ++k)
    files.push_back({"assets/prefabs/F" + std::to_string(k) + ".prefab.json", [k, width] {
                       // k and width are captured by value because this runs long after the loop
                       // has ended. Level k names level k - 1, so F3 holds instances of F2.
                       return Prefab(R"({"name": "Level", "children": )" +
                                     List(R"({"prefab": "F)" + std::to_string(k - 1) + R"("})", width) + "}");
                     }});
  files.push_back({"assets/scenes/Hostile.scene.json",
                   [levels] { return Scene(R"({"prefab": "F)" + std::to_string(levels) + R"("})"); }});
  return files;
}

// The text is captured by value, since the case outlives the call that made it.
std::vector<File> HostileScene(const std::string& text) {
  return {{"assets/scenes/Hostile.scene.json", [text] { return text; }}};
}

template <class... Extra>
std::vector<std::string> Args(const std::vector<std::string>& base, Extra... extra) {
  std::vector<std::string> args = base;
  (args.push_back(extra), ...);
  return args;
}

// Exit code 2 means that the command line itself was refused. 2147483648 is one more than the
// largest 32-bit integer and is refused as an option, while 7 is a valid number that only the
// scene list can reject, so it ends with 1. The long number with a decimal point is accepted as a
// float. The byte c3 opens a two-byte UTF-8 character, and 28 can't continue it.
INSTANTIATE_TEST_SUITE_P(
    Options, HostileInputTest,
    ::testing::Values(
        HostileCase{"ThirtyThousandDigits", {}, {"--frames", "1", "--set", "K=" + Repeat("7", 30000)}, 2,
                    {"--set", "\"K\"", "32-bit integer"}},
        HostileCase{"ThirtyThousandDigitsAsFloat", {}, {"--frames", "1", "--set", "K=1." + Repeat("7", 30000)}, 0,
                    {}},
        HostileCase{"BuildIndexPastInt", {}, {"--frames", "1", "--scene", "2147483648"}, 2, {"--scene", "out of range"}},
        HostileCase{"BuildIndexOfTwentyDigits", {}, {"--frames", "1", "--scene", Repeat("9", 20)}, 2,
                    {"--scene", "out of range"}},
        HostileCase{"BuildIndexPastTheList", {}, {"--frames", "1", "--scene", "7"}, 1, {"build index 7"}},
        HostileCase{"PresetThatIsNotUtf8", {}, {"--frames", "1", "--set", "Nick=\xff\xfe"}, 2, {"--set", "Nick", "UTF-8"}},
        HostileCase{"PresetKeyThatIsNotUtf8", {}, {"--frames", "1", "--set", "\xc3\x28=1"}, 2, {"--set", "UTF-8"}},
        HostileCase{"FrameTimeThatNeverAddsUp", {}, {"--seconds", "1", "--frame-dt", "1e-300"}, 2, {"--frame-dt", "1e-300"}},
        HostileCase{"LongUnknownOption", {}, {"--" + Repeat("x", 5000)}, 2, {"unknown option", "..."}},
        HostileCase{"FlagGivenALongValue", {}, {"--frames", "1", "--headless=" + Repeat("y", 5000)}, 2,
                    {"--headless", "..."}}),
    [](const auto& p) { return std::string(p.param.name); });

// Timeline errors end with 2, like bad options, and name the file with its line, counted from 1.
// The tilt of -3 stands on the second line, after a quit at time 0, so the whole file has to be
// checked before any of it is played. The case with the hash exits with 0 because a click that
// finds nothing is only reported.
INSTANTIATE_TEST_SUITE_P(
    Timelines, HostileInputTest,
    ::testing::Values(
        HostileCase{"InputIsADirectory", {}, {"--frames", "1", "--input", "{dir}"}, 2, {"is a directory"}},
        HostileCase{"TiltOfAHugeNumber", {{"t.txt", [] { return "0.5 tilt 1e300\n"; }}},
                    {"--frames", "1", "--input", "{dir}/t.txt"}, 2, {"t.txt:1", "tilt", "1e300"}},
        HostileCase{"TiltPastTheRange", {{"t.txt", [] { return "0 quit\n0.5 tilt 0 -3\n"; }}},
                    {"--frames", "1", "--input", "{dir}/t.txt"}, 2, {"t.txt:2", "tilt", "-3"}},
        HostileCase{"LongUnknownAction", {{"t.txt", [] { return "0.5 " + Repeat("fly", 5000) + "\n"; }}},
                    {"--frames", "1", "--input", "{dir}/t.txt"}, 2, {"t.txt:1", "unknown action", "..."}},
        // A '#' inside a path is part of it: the click reaches the UI, which names the whole path.
        HostileCase{"HashInsideAPath", {{"t.txt", [] { return "0 click Canvas/Slot#2  # not here\n0.1 quit\n"; }}},
                    {"--frames", "20", "--input", "{dir}/t.txt"}, 0, {"Canvas/Slot#2"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Each case swaps one piece of the valid project text, so the field it names is the only thing
// wrong, and the exit code is 1. 99999999999999999999 is beyond even an unsigned 64-bit integer.
// The key 5abc starts with a valid number, so it catches a reader that stops at the first letter.
INSTANTIATE_TEST_SUITE_P(
    ProjectSettings, HostileInputTest,
    ::testing::Values(
        HostileCase{"StepOfATenthOfAMicrosecond",
                    {{"assets/project.json", [] { return ProjectWith("0.02", "1e-7"); }}}, {"--frames", "1"}, 1,
                    {"project.json", "fixedDeltaTime"}},
        HostileCase{"StepOfAHugeNumber", {{"assets/project.json", [] { return ProjectWith("0.02", "1e300"); }}},
                    {"--frames", "1"}, 1, {"project.json", "fixedDeltaTime"}},
        HostileCase{"StepAsText", {{"assets/project.json", [] { return ProjectWith("0.02", "\"fast\""); }}},
                    {"--frames", "1"}, 1, {"project.json", "fixedDeltaTime"}},
        HostileCase{"HundredMillionStepsAFrame",
                    {{"assets/project.json", [] { return ProjectWith("\"maxFixedStepsPerFrame\": 8", "\"maxFixedStepsPerFrame\": 100000000"); }}},
                    {"--frames", "1"}, 1, {"project.json", "maxFixedStepsPerFrame"}},
        HostileCase{"StepsPastALong",
                    {{"assets/project.json", [] { return ProjectWith("\"maxFixedStepsPerFrame\": 8", "\"maxFixedStepsPerFrame\": 99999999999999999999"); }}},
                    {"--frames", "1"}, 1, {"project.json", "maxFixedStepsPerFrame"}},
        HostileCase{"LayerKeyWithLetters", {{"assets/project.json", [] { return ProjectWith("\"5\"", "\"5abc\""); }}},
                    {"--frames", "1"}, 1, {"project.json", "layers", "5abc"}},
        HostileCase{"LayerKeyThatIsAWord", {{"assets/project.json", [] { return ProjectWith("\"5\"", "\"UI\""); }}},
                    {"--frames", "1"}, 1, {"project.json", "layers", "\"UI\""}},
        HostileCase{"ProjectNestedTooDeep",
                    {{"assets/project.json", [] { return ProjectWith("\"version\": 1", "\"x\": " + Nested(100000)); }}},
                    {"--frames", "1"}, 1, {"project.json", "nested deeper"}}),
    [](const auto& p) { return std::string(p.param.name); });

// 4294967304 is 2^32 + 8 and would pass as a harmless 8 if it were cut to 32 bits. The 120 nested
// objects each add an object and an array, so they reach 240 levels, past the limit of 200. In
// ZeroScaleAboveABody the child has no scale of its own: the zero comes from its parent, and the
// error must still name A/B, where the collider is. The million-element cases need a limit on
// length, since their nesting is shallow.
INSTANTIATE_TEST_SUITE_P(
    Scenes, HostileInputTest,
    ::testing::Values(
        HostileCase{"HundredThousandNestedArrays",
                    HostileScene(SceneWith(R"("components": [{"type": "Light", "color": )" + Nested(100000) + "}]")),
                    kHostileScene, 1, {"Hostile.scene.json", "nested deeper than 200"}},
        HostileCase{"ObjectsNestedPastTheLimit", HostileScene(Scene(Repeat(R"({"name": "N", "children": [)", 120) +
                                                                   Repeat("]}", 120))),
                    kHostileScene, 1, {"Hostile.scene.json", "nested deeper than 200"}},
        HostileCase{"PositionOfAHugeNumber", HostileScene(SceneWith(R"("position": [0, 1e300, 0])")), kHostileScene, 1,
                    {"Hostile.scene.json", "A", "position", "finite"}},
        HostileCase{"ZeroScaleOnABody",
                    HostileScene(SceneWith(R"("scale": [1, 0, 1], "components": [{"type": "BoxCollider"}, {"type": "RigidBody"}])")),
                    kHostileScene, 1, {"Hostile.scene.json", "A", "scale"}},
        HostileCase{"ZeroScaleAboveABody",
                    HostileScene(SceneWith(R"("scale": [0, 0, 0], "children": [{"name": "B", "components": [{"type": "SphereCollider"}]}])")),
                    kHostileScene, 1, {"Hostile.scene.json", "A/B", "scale"}},
        HostileCase{"IntegerThatWraps",
                    HostileScene(SceneWith(R"("components": [{"type": "ProceduralMesh", "shape": "sphere", "segments": 4294967304}])")),
                    kHostileScene, 1, {"Hostile.scene.json", "A", "segments"}},
        HostileCase{"MillionRings",
                    HostileScene(SceneWith(R"("components": [{"type": "ProceduralMesh", "shape": "sphere", "rings": 1000000}])")),
                    kHostileScene, 1, {"Hostile.scene.json", "A", "ProceduralMesh.rings", "outside"}},
        HostileCase{"NegativeSegments",
                    HostileScene(SceneWith(R"("components": [{"type": "ProceduralMesh", "shape": "torus", "segments": -10000000000}])")),
                    kHostileScene, 1, {"Hostile.scene.json", "A", "ProceduralMesh.segments"}},
        HostileCase{"MillionElementField",
                    HostileScene(SceneWith(R"("components": [{"type": "ProceduralMesh", "shape": "extrusion", "profile": )" +
                                           List("[0, 1]", 1000000) + "}]")),
                    kHostileScene, 1, {"Hostile.scene.json", "A", "ProceduralMesh.profile", "elements"}},
        HostileCase{"MillionNumbersForOneNumber",
                    HostileScene(SceneWith(R"("components": [{"type": "Light", "intensity": )" + List("1", 1000000) + "}]")),
                    kHostileScene, 1, {"Hostile.scene.json", "A", "Light.intensity"}},
        HostileCase{"UnknownTopLevelKey", HostileScene(R"({"version": 1, "objets": [], "objects": []})"), kHostileScene,
                    1, {"Hostile.scene.json", "unknown key", "objets"}},
        HostileCase{"SceneNameOfTheWrongType", HostileScene(R"({"version": 1, "name": 5, "objects": []})"),
                    kHostileScene, 1, {"Hostile.scene.json", "name"}},
        HostileCase{"OverridePathOfTheWrongType",
                    HostileScene(Scene(R"({"prefab": "Bike", "overrides": [{"path": 5, "active": false}]})")),
                    kHostileScene, 1, {"Hostile.scene.json", "Bike", "override", "path"}},
        HostileCase{"OverrideTypeOfTheWrongType",
                    HostileScene(Scene(R"({"prefab": "Bike", "overrides": [{"type": [1], "field": "mass", "value": 1}]})")),
                    kHostileScene, 1, {"Hostile.scene.json", "Bike", "override", "type"}},
        HostileCase{"OverrideWithAnUnknownKey",
                    HostileScene(Scene(R"({"prefab": "Bike", "overrides": [{"path": ".", "actve": false}]})")),
                    kHostileScene, 1, {"Hostile.scene.json", "Bike", "actve"}},
        HostileCase{"LongUnknownClass",
                    HostileScene(SceneWith(R"("components": [{"type": ")" + Repeat("Q", 100000) + R"("}])")),
                    kHostileScene, 1, {"Hostile.scene.json", "A", "unknown class", "..."}},
        HostileCase{"LongTruncatedString", HostileScene(R"({"version": 1, "name": ")" + Repeat("n", 100000)),
                    kHostileScene, 1, {"Hostile.scene.json", "not valid JSON"}},
        HostileCase{"SceneFileIsADirectory", {{"assets/scenes/Hostile.scene.json/x", [] { return ""; }}}, kHostileScene,
                    1, {"Hostile.scene.json", "directory"}}),
    [](const auto& p) { return std::string(p.param.name); });

// A broken material or clip does not take its scene down: one line, and the
// object draws plain or plays nothing.
INSTANTIATE_TEST_SUITE_P(
    Assets, HostileInputTest,
    ::testing::Values(
        // Nine files of ten instances each would be over a hundred million objects.
        HostileCase{"PrefabFanOut", FanOut(9, 10), kHostileScene, 1, {"F6.prefab.json", "more than 1000000 objects"}},
        HostileCase{"PrefabNestedTooDeep",
                    {{"assets/prefabs/Deep.prefab.json", [] { return Prefab(R"({"name": "D", "x": )" + Nested(100000) + "}"); }},
                     {"assets/scenes/Hostile.scene.json", [] { return Scene(R"({"prefab": "Deep"})"); }}},
                    kHostileScene, 1, {"Deep.prefab.json", "nested deeper"}},
        HostileCase{"MaterialColourOfNestedArrays",
                    {{"assets/materials/Deep.material.json", [] { return R"({"version": 1, "color": )" + Nested(100000) + "}"; }},
                     {"assets/scenes/Hostile.scene.json",
                      [] { return SceneWith(R"("components": [{"type": "ProceduralMesh"}, {"type": "MeshRenderer", "material": "Deep"}])"); }}},
                    kHostileScene, 0, {"Deep.material.json", "nested deeper"}},
        HostileCase{"MaterialTextureOfNestedArrays",
                    {{"assets/materials/Deep.material.json", [] { return R"({"version": 1, "mainTexture": )" + Nested(100000) + "}"; }},
                     {"assets/scenes/Hostile.scene.json",
                      [] { return SceneWith(R"("components": [{"type": "ProceduralMesh"}, {"type": "MeshRenderer", "material": "Deep"}])"); }}},
                    kHostileScene, 0, {"Deep.material.json", "nested deeper"}},
        HostileCase{"ClipOfNestedArrays",
                    {{"assets/animations/Deep.anim.json", [] { return R"({"version": 1, "states": )" + Nested(100000) + "}"; }},
                     {"assets/scenes/Hostile.scene.json",
                      [] { return SceneWith(R"("components": [{"type": "Animator", "controller": "Deep"}])"); }}},
                    kHostileScene, 0, {"Deep.anim.json", "nested deeper"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
