/*
 * Gives the UI components the names that scene data uses for them and teaches the engine to turn a
 * picture path into a sprite. Each class registration ties strings to member pointers for stored
 * values, to lambdas for computed states, and to methods for operations. The sprite loader splits
 * an optional pixel rectangle off the asset name, fetches the texture through the engine's cache
 * or straight from the asset directory, and wraps both in a Sprite. Problems with the picture or
 * its rectangle are logged, and a drawable sprite still comes back.
 */
#include "platform/ui/UiClasses.h"

#include <charconv>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardShortcut.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CircularList.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace stuntline {

namespace {

std::vector<float> ToList(Vec2 v) { return {v.x, v.y}; }

// "x,y,w,h" after the last '#', or false (a '#' in a generator's colour is not a rectangle).
bool ParseSubRect(std::string_view text, Vec4& rect) {
  // Whole numbers only: in "1.5,0,8,8" the '.' stands where a comma must be, so the text is
  // refused. A minus sign does parse, so a negative x or y gets through here and is caught by the
  // bounds check in the loader.
  int values[4];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    auto [next, ec] = std::from_chars(p, end, values[i]);
    // The first three numbers must be followed by a comma and the fourth must end the text:
    // "0,0,16,16" passes, "0,0,16" and "0,0,16,16px" fail. A number too large for int sets ec and
    // fails as well.
    if (ec != std::errc() || (i < 3 && (next == end || *next != ',')) || (i == 3 && next != end)) return false;
    p = next + 1;
  }
  // An empty or negative size is refused before rect is written, so on false the caller's
  // rectangle is unchanged.
  if (values[2] <= 0 || values[3] <= 0) return false;
  rect = Vec4(values[0], values[1], values[2], values[3]);
  return true;
}

}  // namespace

// Graphic and Selectable are registered ahead of the classes that name them as their base in the
// second template argument.
void RegisterUiClasses(Registry& registry) {
  registry.Class<RectTransform>("RectTransform")
      .OnePerObject()
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .State("size", [](const RectTransform& r) { return ToList(r.size()); })
      .State("screenRect", [](const RectTransform& r) {
        const Vec4 v = r.screenRect().ToXYWH();
        return std::vector<float>{v.x, v.y, v.z, v.w};
      });
  registry.Class<Canvas>("Canvas")
      .OnePerObject()
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .State("scaleFactor", [](const Canvas& c) { return c.scaleFactor(); });
  registry.Class<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  // The registered name is "Image", while the C++ class is UiImage; Image in C++ is the pixel
  // buffer used by the loader below. The fill settings are registered as plain numbers, not as the
  // enum.
  registry.Class<UiImage, Graphic>("Image")
      .Field("sprite", &UiImage::sprite)
      .Field("fillMethod", &UiImage::fillMethod)
      .Field("fillAmount", &UiImage::fillAmount)
      .Field("fillOrigin", &UiImage::fillOrigin);
  registry.Class<Text, Graphic>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("wrap", &Text::wrap);
  registry.Class<Selectable>("Selectable")
      .Field("interactable", &Selectable::interactable)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Field("targetGraphic", &Selectable::targetGraphic);
  registry.Class<Button, Selectable>("Button")
      .Field("onClick", &Button::onClick)
      .Field("onPress", &Button::onPress)
      .Field("onRelease", &Button::onRelease)
      .Operation("Click", &Button::Click)
      .State("held", [](const Button& b) { return b.isHeld(); });
  registry.Class<KeyboardShortcut>("KeyboardShortcut")
      .Field("keys", &KeyboardShortcut::keys)
      .Field("action", &KeyboardShortcut::action);
  // The names "min" and "max" differ from the members minValue and maxValue, so renaming a member
  // leaves the registered names as they are.
  registry.Class<Slider, Selectable>("Slider")
      .Field("min", &Slider::minValue)
      .Field("max", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Operation("SetValue", &Slider::SetValue);
  // This "color" is the picker's own member; the class derives from Selectable here, not from
  // Graphic, so it does not clash with Graphic's field of that name.
  registry.Class<ColorPicker, Selectable>("ColorPicker")
      .Field("color", &ColorPicker::color)
      .Field("hueStripWidth", &ColorPicker::hueStripWidth)
      .Field("spacing", &ColorPicker::spacing)
      .Field("knobSize", &ColorPicker::knobSize)
      .Field("onColorChanged", &ColorPicker::onColorChanged);
  registry.Class<CircularList, Selectable>("CircularList")
      .Field("spacing", &CircularList::spacing)
      .Field("snapSpeed", &CircularList::snapSpeed)
      .Field("onCenterChanged", &CircularList::onCenterChanged)
      .Operation("Next", &CircularList::Next)
      .Operation("Previous", &CircularList::Previous)
      .Operation("ScrollTo", &CircularList::ScrollToEntry)
      .State("centerIndex", [](const CircularList& l) { return l.centerIndex(); });
  registry.Class<ListBox>("ListBox")
      .State("index", [](const ListBox& b) { return b.index(); })
      .State("centered", [](const ListBox& b) { return b.isCentered(); });
}

// The loader's error argument is left unnamed because failures are logged in the lambda and a
// sprite is returned all the same.
void RegisterUiAssets(Engine& engine) {
  engine.RegisterAssetLoader<Sprite>([](Engine& e, const std::filesystem::path& path, std::string&) {
    // Relative to the asset directory and with forward slashes on every platform, so a sprite has
    // the same name wherever the assets are installed.
    const std::string name = path.lexically_relative(e.settings().assetDir).generic_string();
    std::string file = name;
    Vec4 rect(0.0f);
    bool sub = false;
    // Only a suffix that parses as a rectangle is cut off. "pic.png#0,0,16,16" loads "pic.png"
    // with a 16 by 16 rectangle, while a name such as "a#b.png" is looked up whole.
    if (const auto hash = name.rfind('#'); hash != std::string::npos && ParseSubRect(name.substr(hash + 1), rect)) {
      file = name.substr(0, hash);
      sub = true;
    }
    // Through the engine's cache when the renderer's loader is there, so a
    // sheet shared by many sprites is read once.
    std::shared_ptr<Texture> texture = e.LoadAsset<Texture>(file).asset;
    std::string error;
    // Reached when the cache gave no texture; this direct load is also what fills in the error
    // text logged below.
    if (!texture) texture = Texture::Load(file, e.settings().assetDir, error);
    if (!texture) {
      // A broken picture must not take its scene down: show a loud stand-in.
      LogError("ui", "sprite \"{}\": {}; showing a stand-in", name, error);
      // Four magenta pixels, with nearest filtering so that they stay hard-edged when stretched.
      texture = std::make_shared<Texture>(Image(2, 2, Color{1, 0, 1, 1}), TextureFilter::Nearest);
      sub = false;
    }
    if (sub) {
      const Vec4 whole(0.0f, 0.0f, texture->width(), texture->height());
      // z and w hold width and height, so the sums are the right and bottom edges. In a picture
      // 256 wide, x 224 with width 32 ends at 256 and passes; x 225 does not.
      if (rect.x < 0 || rect.y < 0 || rect.x + rect.z > whole.z || rect.y + rect.w > whole.w) {
        LogError("ui", "sprite \"{}\": the rectangle lies outside the {}x{} picture; showing all of it", name,
                 texture->width(), texture->height());
        rect = whole;
      }
      // The sprite keeps the full name with its '#' part, so that sprites cut from one sheet can
      // be told apart.
      return std::make_shared<Sprite>(name, texture, rect);
    }
    auto sprite = std::make_shared<Sprite>(name, texture, Vec4(0.0f, 0.0f, texture->width(), texture->height()));
    return sprite;
  });
}

}  // namespace stuntline
