#include "app/RunOptions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include <CLI/CLI.hpp>

#include "platform/core/ServiceSettings.h"
#include "platform/core/Strings.h"
#include "platform/render/RenderQuality.h"

namespace stuntline {

namespace {

bool ParseDouble(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

bool ParseInt(const std::string& s, long long& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Digits from at; the index past them. Plain loops, not a regular expression:
// std::regex matches recursively and a long value overflows the stack.
std::size_t SkipDigits(const std::string& s, std::size_t at) {
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
  return at;
}

// [+-]digits
bool LooksInt(const std::string& s) {
  const std::size_t from = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  return s.size() > from && SkipDigits(s, from) == s.size();
}

// [+-](digits.[digits] | .digits | digits[.[digits]]e[+-]digits)
bool LooksFloat(const std::string& s) {
  std::size_t at = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  const std::size_t intStart = at;
  at = SkipDigits(s, at);
  const bool intDigits = at > intStart;
  bool point = false, fracDigits = false;
  if (at < s.size() && s[at] == '.') {
    point = true;
    const std::size_t fracStart = ++at;
    at = SkipDigits(s, at);
    fracDigits = at > fracStart;
  }
  if (!intDigits && !fracDigits) return false;
  if (at == s.size()) return point;
  if (s[at] != 'e' && s[at] != 'E') return false;
  if (!intDigits) return false;
  ++at;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
  const std::size_t expStart = at;
  return SkipDigits(s, at) == s.size() && s.size() > expStart;
}

}  // namespace

std::optional<PresetPreference> ParsePreset(const std::string& text, std::string& error) {
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "--set expects KEY=VALUE, got " + Quoted(text);
    return std::nullopt;
  }
  // The store and every file written from it hold text; other bytes would come back to haunt the report.
  if (!IsValidUtf8(text)) {
    error = "--set " + Quoted(text.substr(0, eq)) + ": only UTF-8 text is stored";
    return std::nullopt;
  }
  PresetPreference p;
  p.key = text.substr(0, eq);
  std::string value = text.substr(eq + 1);
  enum class Forced { None, Int, Float, String } forced = Forced::None;
  auto endsWith = [&](const char* suffix) {
    const std::string s(suffix);
    return value.size() >= s.size() && value.compare(value.size() - s.size(), s.size(), s) == 0;
  };
  if (endsWith(":int")) forced = Forced::Int, value.resize(value.size() - 4);
  else if (endsWith(":float")) forced = Forced::Float, value.resize(value.size() - 6);
  else if (endsWith(":str")) forced = Forced::String, value.resize(value.size() - 4);

  if (forced == Forced::None) forced = LooksInt(value) ? Forced::Int : LooksFloat(value) ? Forced::Float : Forced::String;

  switch (forced) {
    case Forced::Int: {
      long long v = 0;
      if (value.empty() || !ParseInt(value[0] == '+' ? value.substr(1) : value, v) || v < INT32_MIN || v > INT32_MAX) {
        error = "--set " + Quoted(p.key) + ": " + Quoted(value) + " is not a 32-bit integer";
        return std::nullopt;
      }
      p.type = PresetPreference::Type::Int;
      p.intValue = static_cast<int>(v);
      break;
    }
    case Forced::Float: {
      double v = 0;
      if (!ParseDouble(value, v) || std::fabs(v) > 3.4e38) {
        error = "--set " + Quoted(p.key) + ": " + Quoted(value) + " is not a number";
        return std::nullopt;
      }
      p.type = PresetPreference::Type::Float;
      p.floatValue = static_cast<float>(v);
      break;
    }
    default:
      p.type = PresetPreference::Type::String;
      p.stringValue = value;
  }
  return p;
}

namespace {

// The state of one parse: the options being built, and an --at-frame waiting for its --screenshot.
struct Parsing {
  RunOptions& options;
  long long atFrame = -1;
};

// What an option does with its value (empty for a flag): the error line, or empty when it was taken.
using Take = std::string (*)(Parsing&, const std::string& value);

struct OptionRow {
  const char* names;  // "--frames", or "--help,-h" with a short form
  const char* value;  // the value's name in the usage; empty for a flag
  const char* help;
  Take take;
};

const std::string kTaken;

// Every option of the runner, in the order --help lists them. To add one: a row here (its value is
// checked and stored by its Take, which names the option and quotes the value in its error line), a
// field in RunOptions, and a row in the README's options table, which a test holds to this list.
// Options run in command-line order, so a Take may rely on the ones before it (--at-frame does).
const OptionRow kOptionRows[] = {
    {"--headless", "", "no window, no audio device, fixed frame time",
     [](Parsing& p, const std::string&) { p.options.headless = true; return kTaken; }},
    {"--frame-dt", "S", "frame time of a headless run, 0.0001 to 1 (default 1/60 s)",
     [](Parsing& p, const std::string& v) {
       // Below a tenth of a millisecond the clock would barely move and --seconds never come.
       if (!ParseDouble(v, p.options.frameDt) || p.options.frameDt < 1e-4 || p.options.frameDt > 1)
         return "--frame-dt expects seconds from 0.0001 to 1, got " + Quoted(v);
       return kTaken;
     }},
    {"--scene", "NAME|INDEX", "start in this scene instead of build index 0 (after the persistent objects)",
     [](Parsing& p, const std::string& v) {
       if (v.empty()) return std::string("--scene needs a name or a build index");
       long long index = 0;
       if (SkipDigits(v, 0) == v.size() && (!ParseInt(v, index) || index > INT_MAX))
         return "--scene: build index " + Quoted(v) + " is out of range";
       p.options.scene = v;
       return kTaken;
     }},
    {"--level", "N", "start course N (0 the tutorial, 1 to 20) as the course list does",
     [](Parsing& p, const std::string& v) {
       long long n = 0;
       if (!ParseInt(v, n) || n < 0 || n > 20) return "--level expects a course number from 0 to 20, got " + Quoted(v);
       p.options.level = static_cast<int>(n);
       return kTaken;
     }},
    {"--frames", "N", "quit after N frames",
     [](Parsing& p, const std::string& v) {
       long long n = 0;
       if (!ParseInt(v, n) || n < 0) return "--frames expects a whole number, got " + Quoted(v);
       p.options.frames = n;
       return kTaken;
     }},
    {"--seconds", "S", "quit after S seconds of real (unscaled) time",
     [](Parsing& p, const std::string& v) {
       double s = 0;
       if (!ParseDouble(v, s) || s < 0) return "--seconds expects a number of seconds, got " + Quoted(v);
       p.options.seconds = s;
       return kTaken;
     }},
    {"--prefs", "FILE", "preference store file",
     [](Parsing& p, const std::string& v) { p.options.prefsFile = v; return kTaken; }},
    {"--data-dir", "DIR", "the game's data directory",
     [](Parsing& p, const std::string& v) { p.options.dataDir = v; return kTaken; }},
    {"--assets", "DIR", "the game's asset folder",
     [](Parsing& p, const std::string& v) { p.options.assetDir = v; return kTaken; }},
    {"--set", "KEY=VALUE", "write a preference first (type from the value, or :int :float :str)",
     [](Parsing& p, const std::string& v) {
       std::string error;
       auto preset = ParsePreset(v, error);
       if (preset) p.options.presets.push_back(std::move(*preset));
       return error;
     }},
    {"--service", "KEY=VALUE", "override one of the services settings (assets/services.json)",
     [](Parsing& p, const std::string& v) {
       std::string key, value, error;
       if (ServiceSettings::CheckOverride(v, key, value, error)) p.options.services.emplace_back(key, value);
       return error;
     }},
    {"--input", "FILE", "scripted input timeline",
     [](Parsing& p, const std::string& v) { p.options.inputFile = v; return kTaken; }},
    {"--report", "FILE", "write a JSON report at exit",
     [](Parsing& p, const std::string& v) { p.options.reportFile = v; return kTaken; }},
    {"--dump", "FILE", "write every object as JSON at exit",
     [](Parsing& p, const std::string& v) { p.options.dumpFile = v; return kTaken; }},
    {"--screenshot", "FILE", "save a PNG of the frame at exit (works headless too)",
     [](Parsing& p, const std::string& v) {
       p.options.screenshots.push_back(Screenshot{p.atFrame, v});
       p.atFrame = -1;
       return kTaken;
     }},
    {"--at-frame", "N", "the next --screenshot takes frame N instead",
     [](Parsing& p, const std::string& v) {
       if (!ParseInt(v, p.atFrame) || p.atFrame < 1)
         return "--at-frame expects a frame number from 1, got " + Quoted(v);
       return kTaken;
     }},
    {"--trace", "FILE", "one JSON line of the bike's state per traced frame",
     [](Parsing& p, const std::string& v) { p.options.traceFile = v; return kTaken; }},
    {"--trace-every", "N", "trace every Nth frame (default 1)",
     [](Parsing& p, const std::string& v) {
       if (!ParseInt(v, p.options.traceEvery) || p.options.traceEvery < 1)
         return "--trace-every expects a whole number from 1, got " + Quoted(v);
       return kTaken;
     }},
    {"--frame-times", "FILE", "at exit, how long each frame took, one line a frame (milliseconds)",
     [](Parsing& p, const std::string& v) { p.options.frameTimesFile = v; return kTaken; }},
    {"--seed", "N", "seed of the game's random draws (default: the same every run)",
     [](Parsing& p, const std::string& v) {
       long long n = 0;
       if (!ParseInt(v, n) || n < 0 || n > UINT32_MAX)
         return "--seed expects a whole number from 0 to 4294967295, got " + Quoted(v);
       p.options.seed = static_cast<std::uint32_t>(n);
       return kTaken;
     }},
    {"--verbose", "", "more log lines",
     [](Parsing& p, const std::string&) { p.options.verbose = true; return kTaken; }},
    {"--window", "WxH", "window size in points, and a headless run's picture (default 1280x720)",
     [](Parsing& p, const std::string& v) {
       const std::size_t x = v.find('x');
       long long w = 0, h = 0;
       if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 320 ||
           h < 240 || w > 7680 || h > 4320)
         return "--window expects WIDTHxHEIGHT from 320x240 to 7680x4320, got " + Quoted(v);
       p.options.windowWidth = static_cast<int>(w);
       p.options.windowHeight = static_cast<int>(h);
       return kTaken;
     }},
    {"--fullscreen", "", "start in fullscreen (F11 switches; the choice is remembered)",
     [](Parsing& p, const std::string&) { p.options.fullscreen = true; return kTaken; }},
    {"--max-fps", "N", "pace a windowed run to at most N frames a second (default 60, 0 for none)",
     [](Parsing& p, const std::string& v) {
       long long n = 0;
       if (!ParseInt(v, n) || n < 0 || n > 1000)
         return "--max-fps expects frames a second from 0 to 1000, got " + Quoted(v);
       p.options.maxFps = static_cast<int>(n);
       return kTaken;
     }},
    {"--quality", "low|medium|high", "draw at this quality for the run (the stored choice stays)",
     [](Parsing& p, const std::string& v) {
       p.options.quality = RenderQuality::Parse(v);
       if (!p.options.quality) return "--quality expects low, medium or high, got " + Quoted(v);
       return kTaken;
     }},
    {"--version", "", "print the game's version",
     [](Parsing& p, const std::string&) { p.options.version = true; return kTaken; }},
    {"--help,-h", "", "this text", [](Parsing& p, const std::string&) { p.options.help = true; return kTaken; }},
};

// A Take's error, carried out of CLI11's parse with the usage-error exit code.
void Apply(const OptionRow& row, Parsing& p, const std::string& value) {
  const std::string error = row.take(p, value);
  if (!error.empty()) throw CLI::ParseError(error, 2);
}

// The parser over the rows. Each option's Take runs as its argument is met (trigger_on_parse), so
// every occurrence counts, in command-line order.
void AddOptions(CLI::App& app, Parsing& p) {
  app.set_help_flag();  // --help is a row like the others
  app.allow_extras();   // named by the runner's own line below
  for (const OptionRow& row : kOptionRows) {
    CLI::Option* option =
        *row.value ? app.add_option_function<std::string>(
                            row.names, [&row, &p](const std::string& v) { Apply(row, p, v); }, row.help)
                         ->type_name(row.value)
                   : app.add_flag_callback(row.names, [&row, &p] { Apply(row, p, {}); }, row.help);
    option->trigger_on_parse()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
}

}  // namespace

std::optional<RunOptions> RunOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  RunOptions o;
  Parsing p{o};
  CLI::App app("stuntline");
  AddOptions(app, p);
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    app.parse(reversed);
  } catch (const CLI::Error& e) {
    // CLI11's own lines (a flag given a value it cannot take) quote the value whole.
    error = Excerpt(e.what(), 200);
    return std::nullopt;
  }
  if (const auto extra = app.remaining(); !extra.empty()) {
    error = "unknown option " + Quoted(extra.front());
    return std::nullopt;
  }
  if (o.level && !o.scene.empty()) {
    error = "--level chooses its course's scene itself; leave out --scene";
    return std::nullopt;
  }
  if (p.atFrame > 0) {
    error = "--at-frame must come before the --screenshot it applies to";
    return std::nullopt;
  }
  return o;
}

std::string RunOptions::Usage() {
  RunOptions o;
  Parsing p{o};
  CLI::App app("stuntline");
  AddOptions(app, p);
  std::string text = "usage: stuntline [options]\n";
  for (const CLI::Option* option : app.get_options()) {
    std::string name = "--" + option->get_lnames().front();
    for (const std::string& shortName : option->get_snames()) name += ", -" + shortName;
    if (option->get_type_size_max() != 0) name += " " + option->get_type_name();
    std::string line = "  " + name;
    line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
    text += line + option->get_description() + "\n";
  }
  return text;
}


}  // namespace stuntline
