#include "menu/BikeColorPicker.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/RectTransform.h"
#include "state/PrefKeys.h"

namespace stuntline {

Color BikeColorPicker::GetColorName{1, 1, 1, 1};

namespace {

constexpr Color kWhite{1, 1, 1, 1};
// Where the widget sits from the pointer while dragged, in canvas units (right and up).
constexpr Vec2 kDragOffset{66.0f, 66.0f};

void AppendChannel(std::string& out, float value) {
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, Clamp01(value) + 0.0f);
  if (ec != std::errc{}) return;
  if (!out.empty()) out += ' ';
  out.append(digits, end);
}

// The three channels, or nullopt for text that is not three numbers.
std::optional<Color> ReadColorText(std::string_view text) {
  float channel[3];
  int count = 0;
  std::size_t at = 0;
  while (count < 3) {
    at = text.find_first_not_of(' ', at);
    if (at == std::string_view::npos) break;
    const std::size_t stop = std::min(text.find(' ', at), text.size());
    // Some devices wrote the decimal comma; both marks read alike.
    std::string word(text.substr(at, stop - at));
    for (char& c : word)
      if (c == ',') c = '.';
    float value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size() || std::isnan(value)) return std::nullopt;
    channel[count++] = Clamp01(value);
    at = stop;
  }
  if (count < 3) return std::nullopt;
  return Color{channel[0], channel[1], channel[2], 1.0f};
}

}  // namespace

std::string BikeColorPicker::ColorText(Color color) {
  std::string text;
  AppendChannel(text, color.r);
  AppendChannel(text, color.g);
  AppendChannel(text, color.b);
  return text;
}

Color BikeColorPicker::ParseColorText(std::string_view text) { return ReadColorText(text).value_or(kWhite); }

void BikeColorPicker::Start() {
  const Preferences* prefs = engine().Service<Preferences>();
  const std::string saved = prefs ? prefs->GetString(PrefKeys::kBikeColor, "1 1 1") : "1 1 1";
  const std::optional<Color> read = ReadColorText(saved);
  if (!read) LogWarning("shop", "\"BikeColor\" is \"{}\", not three numbers; painting white", saved);
  const Color color = read.value_or(kWhite);
  if (!Picker) Picker = Ref<ColorPicker>(object().GetComponent<ColorPicker>());
  if (ColorPicker* picker = Picker.Get()) {
    // By handle: the picker may outlive this behaviour.
    picker->onColorChanged.AddListener([self = Ref<BikeColorPicker>(this)] {
      BikeColorPicker* me = self.Get();
      const ColorPicker* now = me ? me->Picker.Get() : nullptr;
      if (!now) return;
      GetColorName = now->GetColor();
      me->Paint(GetColorName);
    });
    picker->SetColor(color);
  }
  // The picker may hold that colour already, and then tells nobody.
  GetColorName = color;
  Paint(color);
}

void BikeColorPicker::Paint(Color color) {
  for (const AssetRef<Material>& material : BikeColorM)
    if (material) material->color = color;
}

void BikeColorPicker::MoveDarg(bool bol) { MoveBool = bol; }

void BikeColorPicker::Update() {
  const Input* input = engine().Service<Input>();
  if (!input) return;
  // Where the pointer is: the last mouse, finger or scripted event seen, which a
  // held finger that stands still does not repeat.
  for (const PointerEvent& event : input->pointerEvents()) {
    pointer_ = event.position;
    seen_ = true;
  }
  if (!MoveBool || !seen_) return;
  const ColorPicker* picker = Picker.Get();
  RectTransform* rect = picker ? picker->object().GetComponent<RectTransform>() : nullptr;
  Canvas* canvas = parentCanvasOfImageToMove.Get();
  if (!rect || !canvas) return;
  const float scale = canvas->scaleFactor();
  if (scale <= 0.0f) return;
  // Window pixels run down, canvas units up: the pivot goes to the pointer plus the offset.
  const UiRect now = rect->screenRect();
  const Vec2 pivotAt{now.min.x + rect->pivot.x * now.width(), now.max.y - rect->pivot.y * now.height()};
  const Vec2 wanted = pointer_ + Vec2{kDragOffset.x, -kDragOffset.y} * scale;
  const Vec2 move = (wanted - pivotAt) / scale;
  rect->anchoredPosition += Vec2{move.x, -move.y};
}

}  // namespace stuntline
