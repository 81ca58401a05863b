#pragma once
// A colour picker drawn in its own rectangle: a saturation-value square on the
// left (saturation grows to the right, value upwards) and a hue strip on the
// right (hue 0 at the top), each with a knob. Dragging either produces a colour;
// SetColor puts one in from code. onColorChanged runs whenever the colour changes.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace stuntline {

class ColorPicker : public Selectable {
 public:
  ColorPicker() { normalColor = pressedColor = Color{1, 1, 1, 1}; }

  /// The current colour (a scene may give the first one).
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Width of the hue strip and the gap before it, in canvas units.
  float hueStripWidth = 30.0f;
  float spacing = 10.0f;
  /// Knob side in canvas units.
  float knobSize = 16.0f;
  Event onColorChanged;

  /// Take a colour from code; onColorChanged runs when it differs from the current one.
  void SetColor(Color c);
  /// The current colour, exactly as set or produced.
  Color GetColor() const { return color; }
  /// The knobs' reading: hue, saturation, value, each 0 to 1.
  Vec3 hsv();

  /// Hue, saturation, value (each 0 to 1) of a colour.
  static Vec3 RgbToHsv(Color c);
  /// The colour of a hue, saturation and value (each 0 to 1).
  static Color HsvToRgb(Vec3 hsv, float alpha = 1.0f);

  /// The square and the strip inside the picker's rectangle, in window pixels.
  UiRect SquareRect(const UiRect& rect, float scale) const;
  UiRect StripRect(const UiRect& rect, float scale) const;

  bool HandlesDrag() const override { return true; }
  bool CatchesPointer() const override { return true; }
  void PointerDown(Vec2 point, const UiRect& rect) override;
  void PointerDrag(Vec2 point, const UiRect& rect) override;
  void Layout(const UiRect&, float scale, float) override { scale_ = scale; }
  void AppendQuads(QuadContext& context) override;

 private:
  enum class Part { None, Square, Strip };
  void Sync();
  void Pick(Vec2 point, const UiRect& rect);
  void Produce(Vec3 hsv);

  Vec3 hsv_{0.0f, 0.0f, 1.0f};
  Color synced_{1.0f, 1.0f, 1.0f, 1.0f};  // the colour hsv_ was read from
  Part dragging_ = Part::None;
  float scale_ = 1.0f;
};

}  // namespace stuntline
