#pragma once
// Pictures drawn in code, described by data:
//   generated:checker?size=64&cells=8&a=#ffffff&b=#cccccc
//   generated:stripes?size=64&count=4&a=#ff0000&b=#ffffff&vertical=1
//   generated:noise?size=128&scale=8&seed=3&a=#556b2f&b=#6b8e23
//   generated:gradient?size=64&a=#000000&b=#ffffff&vertical=1
// Every parameter has a default; "filter=nearest" keeps hard pixel edges.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/render/image/Image.h"

namespace stuntline {

class TextureGenerator {
 public:
  /// Prefix that marks a texture name as a description.
  static constexpr std::string_view kPrefix = "generated:";

  /// Squares of two colours, cells by cells.
  static Image Checker(int size, int cells, Color a, Color b);
  /// Bands of two colours, count of each; vertical bands run top to bottom.
  static Image Stripes(int size, int count, Color a, Color b, bool vertical);
  /// Smooth value noise between two colours that tiles; scale is the number of lattice cells.
  static Image Noise(int size, int scale, std::uint32_t seed, Color a, Color b);
  /// A blend from a (top or left) to b (bottom or right).
  static Image Gradient(int size, Color a, Color b, bool vertical);

  /// The picture a description names; nullopt with error set for an unknown kind or a bad value.
  static std::optional<Image> FromDescription(std::string_view description, TextureFilter& filter, std::string& error);
  /// A colour from "#rrggbb" or "#rrggbbaa"; nullopt when malformed.
  static std::optional<Color> ParseColor(std::string_view text);
};

}  // namespace stuntline
