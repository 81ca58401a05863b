#include "app/RunOptions.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/core/ServiceSettings.h"
#include "platform/core/Strings.h"

namespace stuntline {

const char* RunOptions::Usage() {
  return "usage: stuntline [options]\n"
         "  --headless            no window, no audio device, fixed frame time\n"
         "  --frame-dt S          frame time of a headless run, 0.0001 to 1 (default 1/60 s)\n"
         "  --scene NAME|INDEX    start in this scene instead of build index 0 (after the persistent objects)\n"
         "  --level N             start course N (0 the tutorial, 1 to 20) as the course list does\n"
         "  --frames N            quit after N frames\n"
         "  --seconds S           quit after S seconds of real (unscaled) time\n"
         "  --prefs FILE          preference store file\n"
         "  --data-dir DIR        the game's data directory\n"
         "  --assets DIR          the game's asset folder\n"
         "  --set KEY=VALUE       write a preference first (type from the value, or :int :float :str)\n"
         "  --service KEY=VALUE   override one of the services settings (assets/services.json)\n"
         "  --input FILE          scripted input timeline\n"
         "  --report FILE         write a JSON report at exit\n"
         "  --dump FILE           write every object as JSON at exit\n"
         "  --screenshot FILE     save a PNG of the frame at exit (works headless too)\n"
         "  --at-frame N          the next --screenshot takes frame N instead\n"
         "  --trace FILE          one JSON line of the bike's state per traced frame\n"
         "  --trace-every N       trace every Nth frame (default 1)\n"
         "  --seed N              seed of the game's random draws (default: the same every run)\n"
         "  --verbose             more log lines\n"
         "  --fullscreen          start in fullscreen (F11 switches; the choice is remembered)\n"
         "  --version             print the game's version\n"
         "  --help                this text\n";
}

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

std::optional<RunOptions> RunOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  RunOptions o;
  long long atFrame = -1;  // set by --at-frame for the next --screenshot
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto next = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--frame-dt") {
      if (!next(v)) return std::nullopt;
      // Below a tenth of a millisecond the clock would barely move and --seconds never come.
      if (!ParseDouble(v, o.frameDt) || o.frameDt < 1e-4 || o.frameDt > 1) {
        error = "--frame-dt expects seconds from 0.0001 to 1, got " + Quoted(v);
        return std::nullopt;
      }
    } else if (a == "--scene") {
      if (!next(v)) return std::nullopt;
      if (v.empty()) {
        error = "--scene needs a name or a build index";
        return std::nullopt;
      }
      long long index = 0;
      if (SkipDigits(v, 0) == v.size() && (!ParseInt(v, index) || index > INT_MAX)) {
        error = "--scene: build index " + Quoted(v) + " is out of range";
        return std::nullopt;
      }
      o.scene = v;
    } else if (a == "--level") {
      long long n = 0;
      if (!next(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 0 || n > 20) {
        error = "--level expects a course number from 0 to 20, got \"" + v + "\"";
        return std::nullopt;
      }
      o.level = static_cast<int>(n);
    } else if (a == "--frames") {
      long long n = 0;
      if (!next(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 0) {
        error = "--frames expects a whole number, got " + Quoted(v);
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!next(v)) return std::nullopt;
      if (!ParseDouble(v, s) || s < 0) {
        error = "--seconds expects a number of seconds, got " + Quoted(v);
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--prefs") {
      if (!next(v)) return std::nullopt;
      o.prefsFile = v;
    } else if (a == "--data-dir") {
      if (!next(v)) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--assets") {
      if (!next(v)) return std::nullopt;
      o.assetDir = v;
    } else if (a == "--set") {
      if (!next(v)) return std::nullopt;
      auto p = ParsePreset(v, error);
      if (!p) return std::nullopt;
      o.presets.push_back(*p);
    } else if (a == "--service") {
      if (!next(v)) return std::nullopt;
      std::string key, value;
      if (!ServiceSettings::CheckOverride(v, key, value, error)) return std::nullopt;
      o.services.emplace_back(std::move(key), std::move(value));
    } else if (a == "--input") {
      if (!next(v)) return std::nullopt;
      o.inputFile = v;
    } else if (a == "--report") {
      if (!next(v)) return std::nullopt;
      o.reportFile = v;
    } else if (a == "--dump") {
      if (!next(v)) return std::nullopt;
      o.dumpFile = v;
    } else if (a == "--trace") {
      if (!next(v)) return std::nullopt;
      o.traceFile = v;
    } else if (a == "--trace-every") {
      if (!next(v)) return std::nullopt;
      if (!ParseInt(v, o.traceEvery) || o.traceEvery < 1) {
        error = "--trace-every expects a whole number from 1, got " + Quoted(v);
        return std::nullopt;
      }
    } else if (a == "--seed") {
      long long n = 0;
      if (!next(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 0 || n > UINT32_MAX) {
        error = "--seed expects a whole number from 0 to 4294967295, got " + Quoted(v);
        return std::nullopt;
      }
      o.seed = static_cast<std::uint32_t>(n);
    } else if (a == "--at-frame") {
      long long n = 0;
      if (!next(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 1) {
        error = "--at-frame expects a frame number from 1, got " + Quoted(v);
        return std::nullopt;
      }
      atFrame = n;
    } else if (a == "--screenshot") {
      if (!next(v)) return std::nullopt;
      o.screenshots.push_back(Screenshot{atFrame, v});
      atFrame = -1;
    } else {
      error = "unknown option " + Quoted(a);
      return std::nullopt;
    }
  }
  if (o.level && !o.scene.empty()) {
    error = "--level chooses its course's scene itself; leave out --scene";
    return std::nullopt;
  }
  if (atFrame > 0) {
    error = "--at-frame must come before the --screenshot it applies to";
    return std::nullopt;
  }
  return o;
}

}  // namespace stuntline
