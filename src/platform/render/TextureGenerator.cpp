/*
 * Paints square pictures in four patterns, either called directly or from a text such as
 * "checker?size=64&cells=8". For a text, the parameters are first split into a map, then checked
 * against their ranges as they are read, and the painter for the named kind runs last. A bad value
 * does not stop the work at once: it sets a flag, the first message is kept, and the result is
 * dropped at the end. The painters depend on their arguments alone, so a description repeats its
 * picture.
 */
#include "platform/render/TextureGenerator.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>

namespace stuntline {

namespace {

// Bounds the side a description may ask for. It also keeps the painters' integer products small: x
// * count * 2 stays below 2048 * 2048 * 2, about 8.4 million.
constexpr int kMaxGeneratedSide = 2048;

// Equal inputs must give equal results, since neighbouring noise cells each ask for the corners
// they share. The arithmetic is unsigned, so overflow wraps by definition.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// The whole text must be the number: an empty text, "64px" and a value too large for int all give
// nullopt.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Color> TextureGenerator::ParseColor(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour: "#ff8000" becomes 1, 0.502, 0, 1.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
    // Parsing stops quietly at the first character that is not a hex digit, so "1g" is caught only
    // by checking where it ended.
    if (ec != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
  }
  return Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

// Multiplying before dividing spreads any remainder over the cells: size 10 with 3 cells gives
// widths of 4, 3 and 3 pixels.
Image TextureGenerator::Checker(int size, int cells, Color a, Color b) {
  Image image(size, size);
  cells = std::max(cells, 1);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) image.SetPixel(x, y, ((x * cells / size + y * cells / size) % 2) ? b : a);
  return image;
}

// The count is of pairs, one stripe of each colour: size 64 with count 4 gives eight stripes 8
// pixels wide. Vertical stripes change along x.
Image TextureGenerator::Stripes(int size, int count, Color a, Color b, bool vertical) {
  Image image(size, size);
  count = std::max(count, 1);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) image.SetPixel(x, y, (((vertical ? x : y) * count * 2 / size) % 2) ? b : a);
  return image;
}

Image TextureGenerator::Noise(int size, int scale, std::uint32_t seed, Color a, Color b) {
  Image image(size, size);
  scale = std::max(scale, 1);
  auto lattice = [&](int x, int y, int period) {
    // Wrapping the lattice makes the picture tile.
    const auto px = static_cast<std::uint32_t>(((x % period) + period) % period);
    const auto py = static_cast<std::uint32_t>(((y % period) + period) % period);
    // The period is added to the seed so that the two octaves draw on different values. The low 16
    // bits scale to 0 to 1, both ends included.
    return (Hash(px, py, seed + static_cast<std::uint32_t>(period)) & 0xFFFF) / 65535.0f;
  };
  // Blends the four lattice corners around a point, first along x on the upper and lower edges,
  // then along y between them.
  auto octave = [&](float fx, float fy, int period) {
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = Smooth(fx - x0), ty = Smooth(fy - y0);
    const float top = LerpUnclamped(lattice(x0, y0, period), lattice(x0 + 1, y0, period), tx);
    const float bottom = LerpUnclamped(lattice(x0, y0 + 1, period), lattice(x0 + 1, y0 + 1, period), tx);
    return LerpUnclamped(top, bottom, ty);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
      // The weights add up to 1, so the sum stays within 0 to 1. At scale 8 the last coarse cell
      // runs from corner 7 to corner 8, which wraps to corner 0 and so meets the opposite edge.
      const float value = 0.65f * octave(u * scale, v * scale, scale) +
                          0.35f * octave(u * scale * 2, v * scale * 2, scale * 2);
      image.SetPixel(x, y, Lerp(a, b, value));
    }
  return image;
}

// Dividing by size - 1 makes the last row or column exactly b; the floor of 1 avoids dividing by
// zero for a single pixel, which gets a. Vertical means changing along y here, unlike in Stripes.
Image TextureGenerator::Gradient(int size, Color a, Color b, bool vertical) {
  Image image(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      image.SetPixel(x, y, Lerp(a, b, static_cast<float>(vertical ? y : x) / std::max(size - 1, 1)));
  return image;
}

std::optional<Image> TextureGenerator::FromDescription(std::string_view description, TextureFilter& filter,
                                                       std::string& error) {
  std::string_view rest = description;
  if (rest.starts_with(kPrefix)) rest.remove_prefix(kPrefix.size());
  const std::size_t query = rest.find('?');
  // Without a "?" the position is npos, and substr then takes the whole text as the kind.
  const std::string kind(rest.substr(0, query));
  std::map<std::string, std::string, std::less<>> params;
  if (query != std::string_view::npos) {
    std::string_view list = rest.substr(query + 1);
    while (!list.empty()) {
      const std::size_t amp = list.find('&');
      const std::string_view pair = list.substr(0, amp);
      const std::size_t eq = pair.find('=');
      // An empty pair, as in "a=1&&b=2", fails here too, while a single trailing "&" leaves an
      // empty list and simply ends the loop.
      if (eq == std::string_view::npos) {
        error = fmt::format("texture \"{}\": parameter \"{}\" has no value", description, pair);
        return std::nullopt;
      }
      // A repeated key keeps its last value. Keys that nothing below reads are ignored without an
      // error.
      params[std::string(pair.substr(0, eq))] = std::string(pair.substr(eq + 1));
      list = amp == std::string_view::npos ? std::string_view{} : list.substr(amp + 1);
    }
  }
  bool ok = true;
  // An absent key gives the fallback. A bad value also returns it, so that reading can go on, but
  // clears ok.
  auto integer = [&](const char* key, int fallback, int lo, int hi) {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    auto v = ParseInt(it->second);
    if (!v || *v < lo || *v > hi) {
      if (ok) error = fmt::format("texture \"{}\": {} must be a whole number from {} to {}", description, key, lo, hi);
      ok = false;
      return fallback;
    }
    return *v;
  };
  auto colour = [&](const char* key, Color fallback) {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    auto c = ParseColor(it->second);
    if (!c) {
      if (ok) error = fmt::format("texture \"{}\": {} must be a colour #rrggbb", description, key);
      ok = false;
      return fallback;
    }
    return *c;
  };
  const int size = integer("size", 64, 1, kMaxGeneratedSide);
  const Color a = colour("a", Color{1, 1, 1, 1});
  const Color b = colour("b", Color{0.6f, 0.6f, 0.6f, 1});
  const bool vertical = integer("vertical", 0, 0, 1) != 0;
  // Without this key the caller's filter is left as it was.
  if (auto it = params.find("filter"); it != params.end()) {
    if (it->second == "nearest") filter = TextureFilter::Nearest;
    else if (it->second == "linear") filter = TextureFilter::Linear;
    else if (ok) {
      error = fmt::format("texture \"{}\": filter must be nearest or linear", description);
      ok = false;
    }
  }
  std::optional<Image> image;
  // Each kind reads only its own keys, so a bad "seed" does not matter to a checker. Capping cells
  // at size keeps a requested cell at least one pixel wide.
  if (kind == "checker") image = Checker(size, integer("cells", 8, 1, size), a, b);
  else if (kind == "stripes") image = Stripes(size, integer("count", 4, 1, size), a, b, vertical);
  else if (kind == "noise")
    image = Noise(size, integer("scale", 8, 1, size), static_cast<std::uint32_t>(integer("seed", 1, 0, 1 << 30)), a, b);
  else if (kind == "gradient") image = Gradient(size, a, b, vertical);
  else if (ok) {
    error = fmt::format("texture \"{}\": unknown kind \"{}\" (checker, stripes, noise, gradient)", description, kind);
    ok = false;
  }
  // A picture may have been painted from fallbacks by now, so the flag decides, not whether an
  // image exists.
  if (!ok) return std::nullopt;
  return image;
}

}  // namespace stuntline
