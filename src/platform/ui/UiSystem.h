#pragma once
// The UI service. At the start of each frame it lays out every canvas and hands
// this frame's pointer events (mouse and each finger, tracked apart) to the
// controls: the top-most raycast target under a pointer takes it, and the
// nearest control on it or above it acts if it is interactable, so a panel with
// an image blocks what lies behind it. Then keys press the buttons they are
// shortcuts for, so a key acts in the same frame as a finger. Drawing order is hierarchy order, later
// siblings on top. BuildQuads gives the renderer the frame's screen quads.
// Timeline actions `click PATH`, `press PATH` and `release PATH` put a pointer
// on the centre of an element's rectangle, as a finger would.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/ScriptAction.h"
#include "platform/core/Service.h"
#include "platform/render/ScreenQuad.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"

namespace stuntline {

class Canvas;
class Input;
class KeyboardShortcut;
class Object;
class Selectable;
class Texture;

struct UiConfig {
  /// The labels' faces, by asset name (the build adds them to its assets).
  std::string font = "fonts/DejaVuSans.ttf";
  std::string boldFont = "fonts/DejaVuSans-Bold.ttf";
  /// A pointer that moves further than this many pixels from where it went down starts a drag.
  float dragThreshold = 10.0f;
};

/// Pictures the UI's own controls draw with.
struct UiTextures {
  /// Hue from the top (0) to the bottom (1).
  std::shared_ptr<Texture> hueStrip;
  /// Opaque white on the left, clear on the right.
  std::shared_ptr<Texture> whiteToClear;
  /// Clear at the top, opaque black at the bottom.
  std::shared_ptr<Texture> clearToBlack;
  /// A white ring with a dark rim, for knobs.
  std::shared_ptr<Texture> ring;
};

class UiSystem : public EngineService, public ScriptActionTarget {
 public:
  explicit UiSystem(UiConfig config = {});
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void Attach(Engine& engine) override;
  /// Lay out, then route this frame's pointer events and keys (Input's BeginFrame must run first).
  void BeginFrame(double unscaledDt) override;
  /// Play `click PATH`, `press PATH` and `release PATH`; false for anything else.
  bool TakeScriptAction(const ScriptAction& action) override;

  /// Lay out and append this frame's quads in drawing order (the renderer's screen quad source).
  void BuildQuads(std::vector<ScreenQuad>& out);

  /// The window size the UI lays out for: the override, else Input's window size, else 1280x720.
  Vec2 screenSize() const;
  /// Lay out for a fixed window size (tests, screenshots); nullopt follows the window again.
  void SetScreenSize(std::optional<Vec2> size) { screenOverride_ = size; }

  /// The UI object selected last: the control a pointer last went down on (the button clicked last).
  Object* selectedObject() const { return selected_.Get(); }
  void SetSelectedObject(Object* object) { selected_ = Ref<Object>(object); }

  /// The top-most raycast target under a window point (what a pointer there would hit), or null.
  Object* RaycastAt(Vec2 point);
  /// The control a pointer going down at a window point would work, or null (blocked or nothing).
  Selectable* ControlAt(Vec2 point);

  FontLibrary& fonts() { return fonts_; }
  /// Drawable pixels per window point (2 on a 2x screen): text is rasterised at
  /// the pixel size it is shown at, while layout stays in points.
  void SetPixelDensity(float density) { pixelDensity_ = density > 0.0f ? density : 1.0f; }
  float pixelDensity() const { return pixelDensity_; }
  const UiTextures& textures();
  const UiConfig& config() const { return config_; }

  // Called by Canvas.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Called by KeyboardShortcut.
  void AddShortcut(KeyboardShortcut& shortcut);
  void RemoveShortcut(KeyboardShortcut& shortcut);

 private:
  struct Hit {
    Object* object = nullptr;
    UiRect rect;
    UiRect clip;
    bool clipped = false;
    Selectable* control = nullptr;    // nearest control on the object or above it
    Selectable* scroller = nullptr;   // nearest control above that takes drags for it
  };
  struct Pointer {
    std::int64_t id = 0;
    Ref<Selectable> control;
    Ref<Selectable> scroller;
    Vec2 downAt{0.0f};
    bool dragging = false;
  };
  struct Walk;

  void Layout(std::vector<ScreenQuad>* quads, float dt);
  void Visit(Object& object, const UiRect& parentRect, Walk& walk);
  const Hit* HitAt(Vec2 point) const;
  void Route(const struct PointerEvent& event);
  Pointer* FindPointer(std::int64_t id);
  UiRect RectOf(Selectable& control) const;
  void SortCanvases();

  UiConfig config_;
  Engine* engine_ = nullptr;
  float pixelDensity_ = 1.0f;
  FontLibrary fonts_;
  std::optional<UiTextures> textures_;
  std::optional<Vec2> screenOverride_;
  std::vector<Canvas*> canvases_;
  unsigned nextCanvasOrder_ = 0;
  std::vector<KeyboardShortcut*> shortcuts_;  // null where one went away while keys were routed
  std::vector<Hit> hits_;  // draw order, from the last layout
  std::vector<Pointer> pointers_;
  Ref<Object> selected_;

  // Scripted pointers: an up owed to a click, and the press held per path.
  struct ScriptedUp {
    std::int64_t id;
    Vec2 at;
  };
  std::vector<ScriptedUp> pendingUps_;
  std::unordered_map<std::string, ScriptedUp> scriptedHolds_;
  std::int64_t nextScriptedId_ = -1000;
};

}  // namespace stuntline
