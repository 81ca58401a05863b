#pragma once
// Hooks the UI toolkit into an engine: its component classes for scene files
// and the sprite loader.
namespace stuntline {

class Engine;
class Registry;

/// Register Canvas, RectTransform, Image, Text, Button, Slider, ColorPicker, CircularList and ListBox.
void RegisterUiClasses(Registry& registry);
/// Register the loader for AssetRef<Sprite>: "pic.png" (the whole picture) or
/// "pic.png#x,y,w,h" (a sub-rectangle, pixels from the top-left); a broken file
/// logs one line and shows a stand-in.
void RegisterUiAssets(Engine& engine);

}  // namespace stuntline
