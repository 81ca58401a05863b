#pragma once
// The game's side of the colour picker: the picker produces a colour, and this
// paints the bike with it at once (before anything is paid) and keeps it for the
// paint purchase. At set-up the picker takes the saved paint ("BikeColor", three
// channels 0 to 1 separated by spaces). It sits on an object that is active from
// the home scene's start, so the saved paint is on the bike before the shop opens.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace stuntline {

class Canvas;
class ColorPicker;

class BikeColorPicker : public Behaviour {
 public:
  /// The colour the picker produced last (the one the paint purchase saves).
  static Color GetColorName;

  std::vector<AssetRef<Material>> BikeColorM;  // the bike paint
  Ref<ColorPicker> Picker;                     // the picker widget (this object's when unset)
  bool MoveBool = false;                       // the widget follows the pointer
  Ref<Canvas> parentCanvasOfImageToMove;

  void Start() override;
  void Update() override;

  /// Start (true) or stop (false) dragging the picker widget.
  void MoveDarg(bool bol);

  /// The saved form of a colour: "1 0 0.5", each channel clamped to 0 to 1, with '.'
  /// as the decimal mark and the fewest digits that read back to the same number.
  static std::string ColorText(Color color);
  /// A saved colour read back, '.' or ',' as the decimal mark, each channel clamped
  /// to 0 to 1, opaque; white for text with fewer than three numbers, one that does
  /// not parse, or NaN.
  static Color ParseColorText(std::string_view text);

 private:
  void Paint(Color color);
  Vec2 pointer_{0.0f, 0.0f};  // window pixels
  bool seen_ = false;
};

}  // namespace stuntline
