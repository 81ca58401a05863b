/*
 * Runs the UI inside a real engine without opening input devices, so tests can drive it frame by
 * frame. The fixture's constructor adds the input and UI services, registers the UI classes and
 * makes a canvas; the builders then hang elements below it from a Layout. Injected pointer events
 * are followed by a frame that lets the UI respond, after which tests read rectangles, button
 * state or quads.
 */
#pragma once
// A headless engine with input and the UI, and short ways to build elements
// and to put fingers on the screen.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenQuad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/UiSystem.h"

namespace stuntline::test {

/// A layout rectangle's five values.
struct Layout {
  // Anchors and pivot are fractions measured from the bottom left, of the parent and of the
  // element itself.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};
};

// With the anchors at opposite corners, size is added to the parent's extent, so zero fills it
// exactly.
inline Layout Stretch() { return Layout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
inline Layout Centered(Vec2 position, Vec2 size) { return Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }

class UiFixture : public ::testing::Test {
 protected:
  UiFixture()
      : engine(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value()),
        input(engine.AddService<Input>(InputConfig{.headless = true, .openDevices = false})),
        ui(engine.AddService<UiSystem>()) {
    // Classes are registered before the first UI component is created.
    RegisterUiClasses(engine.registry());
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  Object& Element(const std::string& name, Object& parent, const Layout& l) {
    Object& o = engine.CreateObject(name, &parent);
    auto* rt = o.AddComponent<RectTransform>();
    rt->anchorMin = l.anchorMin;
    rt->anchorMax = l.anchorMax;
    rt->pivot = l.pivot;
    rt->anchoredPosition = l.position;
    rt->sizeDelta = l.size;
    return o;
  }
  Object& Panel(const std::string& name, Object& parent, const Layout& l, Color color = Color{}) {
    Object& o = Element(name, parent, l);
    o.AddComponent<UiImage>()->color = color;
    return o;
  }
  Button& MakeButton(const std::string& name, Object& parent, const Layout& l) {
    Object& o = Panel(name, parent, l);
    return *o.AddComponent<Button>();
  }
  static Vec4 RectOf(const Object& o) { return o.GetComponent<RectTransform>()->screenRect().ToXYWH(); }
  static Vec2 CentreOf(const Object& o) { return o.GetComponent<RectTransform>()->screenRect().center(); }

  void Frame() { engine.Frame(1.0 / 60.0); }
  void Pointer(std::int64_t id, PointerKind kind, Vec2 at) { input.InjectPointer(PointerEvent{id, kind, at}); }
  /// A finger down and up on a point, one frame each.
  void Tap(Vec2 at, std::int64_t id = 1) {
    // Down and up get a frame each so that the press is processed before the release arrives.
    Pointer(id, PointerKind::Down, at);
    Frame();
    Pointer(id, PointerKind::Up, at);
    Frame();
  }
  // Splits on whitespace: "click Canvas/Box/Close" becomes the action "click" and one argument. A
  // path containing a space would be split in two.
  bool Script(const std::string& line) {
    ScriptAction a;
    std::string word;
    std::istringstream in(line);
    in >> a.action;
    while (in >> word) a.args.push_back(word);
    a.line = 7;
    return ui.TakeScriptAction(a);
  }

  // Must stay declared before the two references: members are initialised in this order, and both
  // services come from the engine.
  Engine engine;
  Input& input;
  UiSystem& ui;
  Object* canvas = nullptr;
};

/// Count a button's clicks, presses and releases.
struct Counts {
  int clicks = 0, presses = 0, releases = 0;
  // The listeners keep a pointer to this object, so it must stay in place for as long as the
  // button can fire. Watching several buttons adds their counts together.
  void Watch(Button& b) {
    b.onClick.AddListener([this] { ++clicks; });
    b.onPress.AddListener([this] { ++presses; });
    b.onRelease.AddListener([this] { ++releases; });
  }
};

}  // namespace stuntline::test
