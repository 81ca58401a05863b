#pragma once
// Input devices: keyboard, mouse, fingers, game controllers, the accelerometer
// and the back key, read once at the start of every frame into a state the game
// polls, plus the frame's pointer events for the UI. Positions are in window
// coordinates: origin top-left, y down. The device layer (SDL) stays behind
// Input::Backend, in the input module's own files.
#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ScriptAction.h"
#include "platform/core/Service.h"

namespace stuntline {

/// A key by its place on the keyboard, whatever the layout makes it type: "W" is
/// the key right of Tab on AZERTY and Dvorak too. Look one up with Input::KeyFromName,
/// which takes the names of the US layout.
enum class KeyCode : std::int32_t { Unknown = 0 };

/// Mouse buttons; None marks a pointer event that is not about a button (a move).
enum class MouseButton : std::uint8_t { None = 0, Left, Middle, Right, X1, X2 };

/// Game controller buttons, named after their place on the pad.
enum class ControllerButton : std::uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
};

/// Which way up the screen is turned against the device's natural orientation.
enum class ScreenOrientation { Unknown, Landscape, LandscapeFlipped, Portrait, PortraitFlipped };

/// Where a finger is in its life, as one frame sees it.
enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen in this frame.
struct Touch {
  /// The device's finger id, the same from the finger's first frame to its last.
  std::int64_t fingerId = 0;
  /// Window coordinates, origin top-left, y down.
  Vec2 position{0.0f};
  /// Movement since the previous frame.
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

/// What a pointer did.
enum class PointerKind { Down, Move, Up };

/// The id the mouse's pointer events carry; fingers carry their finger id.
inline constexpr std::int64_t kMousePointerId = -1;

/// One mouse or finger event of this frame, in the order it happened.
struct PointerEvent {
  std::int64_t id = kMousePointerId;
  PointerKind kind = PointerKind::Down;
  /// Window coordinates, origin top-left, y down.
  Vec2 position{0.0f};
  /// The mouse button; None for a mouse move; Left for fingers.
  MouseButton button = MouseButton::Left;
  /// True for events handed in through InjectPointer.
  bool injected = false;
};

/// How the input service starts.
struct InputConfig {
  /// No window: touches are scaled to the logical size and no window is looked up.
  bool headless = false;
  /// Open game controllers and the accelerometer (off keeps a run free of whatever is plugged in).
  bool openDevices = true;
  /// Window size used when there is no window.
  int logicalWidth = 1280;
  int logicalHeight = 720;
  /// Key name held to roll the emulated tilt left (x towards -tiltKeyMax).
  std::string tiltLeftKey = "A";
  /// Key name held to roll the emulated tilt right (x towards +tiltKeyMax).
  std::string tiltRightKey = "D";
  /// Largest emulated sideways tilt, in g.
  float tiltKeyMax = 1.0f;
  /// How fast the emulated tilt follows the keys, in g per second.
  float tiltKeySpeed = 3.0f;
  /// Left-stick travel (0..1) below which the stick does not tilt.
  float stickDeadZone = 0.15f;
  /// Extra controller mappings in the gamecontrollerdb format; empty for the built-in ones only.
  std::string controllerMappings{};
};

/// The device's gravity reading (m/s², reaction to gravity, natural orientation)
/// to the game's: units of g, pointing down, screen axes.
Vec3 AccelerationForScreen(const float sensorData[3], ScreenOrientation orientation);

/// Per-frame input state. Events queued or polled are applied at the start of
/// each frame, so a press counts as "down" for exactly the frame it lands in.
class Input : public EngineService, public ScriptActionTarget {
 public:
  /// The device layer; declared in platform/input/InputBackend.h for the input module and its tests.
  class Backend;

  /// Controller button numbers as the game knows them: 1 is A, 2 is B.
  static constexpr ControllerButton kControllerButton1 = ControllerButton::A;
  static constexpr ControllerButton kControllerButton2 = ControllerButton::B;

  /// The key of a key name ("Left", "Space", "A", "Left Shift"; any case); Unknown for none.
  static KeyCode KeyFromName(std::string_view name);
  /// The action the back key plays (Escape, and the phone's back key, which always plays it).
  static constexpr const char* kBackAction = "back";

  /// Start the device layer's event, controller and sensor subsystems (each one that fails is skipped).
  explicit Input(InputConfig config = {});
  /// Close the devices and stop the subsystems started here.
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  void Attach(Engine& engine) override;
  /// Roll the frame over, apply queued and polled events, update the tilt.
  void BeginFrame(double unscaledDt) override;
  /// While paused: read the device's events only, so that coming back is seen.
  void PausedFrame() override;
  void Shutdown() override;
  /// Play `key NAME down|up`, `tilt X [Y [Z]]` and `back`; false for anything else.
  bool TakeScriptAction(const ScriptAction& action) override;

  /// Queue a key going down or up as if the keyboard had sent it; it counts from the next frame.
  void QueueKey(KeyCode key, bool down);
  /// Queue a controller button going down or up; it counts from the next frame.
  void QueueControllerButton(std::int32_t controller, ControllerButton button, bool down);
  /// Queue a pointer event for the UI; it shows in the next frame's pointerEvents() only.
  void InjectPointer(const PointerEvent& event);

  // Keyboard.
  /// True while the key is held.
  bool GetKey(KeyCode key) const;
  /// True in the frame the key went down.
  bool GetKeyDown(KeyCode key) const;
  /// True in the frame the key went up.
  bool GetKeyUp(KeyCode key) const;
  /// The same by key name; an unknown name is never held.
  bool GetKey(std::string_view name) const { return GetKey(KeyFromName(name)); }
  bool GetKeyDown(std::string_view name) const { return GetKeyDown(KeyFromName(name)); }
  bool GetKeyUp(std::string_view name) const { return GetKeyUp(KeyFromName(name)); }
  /// True in the frame the back key (Android back, or a key bound to "back") went down.
  bool BackDown() const;
  /// True once the system asked the app to close (the window closed, the app terminating); the runner ends the run.
  bool quitRequested() const { return quitRequested_; }

  // Bindings: the keys that play an action ("accelerate", "back").
  /// Bind an action to keys by name, replacing what it had; a name no key has is
  /// dropped with one log line.
  void SetBinding(const std::string& action, const std::vector<std::string>& keyNames);
  /// The keys bound to an action, in the order given; empty for an action with none.
  const std::vector<KeyCode>& BoundKeys(std::string_view action) const;
  /// The key names bound to an action, as given (unknown names left out).
  std::vector<std::string> BoundKeyNames(std::string_view action) const;
  /// Moves on with every binding change, so a copy of BoundKeys knows when it is stale.
  std::uint32_t bindingsVersion() const { return bindingsVersion_; }

  // Mouse.
  /// Last mouse position in window coordinates.
  Vec2 mousePosition() const { return mousePosition_; }
  /// True while the mouse button is held.
  bool GetMouseButton(MouseButton button) const;
  bool GetMouseButtonDown(MouseButton button) const;
  bool GetMouseButtonUp(MouseButton button) const;

  // Fingers.
  /// This frame's fingers, in the order they went down; ended ones stay for one frame.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// The finger with this id in this frame, or null.
  const Touch* FindTouch(std::int64_t fingerId) const;
  /// With multi-touch off only the first finger down counts until it lifts.
  void SetMultiTouchEnabled(bool enabled);
  bool multiTouchEnabled() const { return multiTouch_; }

  /// This frame's mouse and finger events, then injected ones, in order.
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

  // Game controllers.
  /// Held state of button 1 or 2 of the first controller; false for other numbers.
  bool GetControllerButton(int number) const;
  /// Held state of any button of the first controller.
  bool GetControllerButton(ControllerButton button) const;
  /// Controllers known now (opened, or seen through queued events).
  int controllerCount() const { return static_cast<int>(controllers_.size()); }

  // Acceleration.
  /// The device's acceleration in units of g; lying flat it reads (0, 0, -1).
  Vec3 acceleration() const { return override_ ? *override_ : acceleration_; }
  /// Hold the acceleration at a value until changed or cleared (scripted runs).
  void SetAccelerationOverride(Vec3 value) { override_ = value; }
  void ClearAccelerationOverride() { override_.reset(); }
  bool accelerationOverridden() const { return override_.has_value(); }
  /// True once a real accelerometer has reported.
  bool hasAccelerometer() const { return sensorSeen_; }

  /// Size of the window in window coordinates, or the logical size without one.
  Vec2 windowSize() const { return windowSize_; }

  /// The tilt keys and speeds may be changed at run time.
  InputConfig& config() { return config_; }
  const InputConfig& config() const { return config_; }

  /// The device layer behind this service.
  Backend& backend() { return *backend_; }

 private:
  struct Controller {
    std::int32_t id = -1;
    std::uint32_t buttons = 0;
    float leftX = 0.0f;
  };
  struct Binding {
    std::vector<std::string> names;
    std::vector<KeyCode> keys;
  };
  // A key name from the config, looked up again only when the name changes.
  struct NamedKey {
    std::string name;
    KeyCode key = KeyCode::Unknown;
  };

  void NewFrame();
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void MouseMoved(Vec2 position);
  void MouseButtonChanged(MouseButton button, bool down, Vec2 position);
  void FingerDown(std::int64_t fingerId, Vec2 position);
  void FingerMove(std::int64_t fingerId, Vec2 position);
  void FingerUp(std::int64_t fingerId, Vec2 position);
  Controller& ControllerById(std::int32_t id);
  void ControllerRemoved(std::int32_t id);
  void ControllerButtonChanged(std::int32_t id, ControllerButton button, bool down);
  bool HeldByName(const std::string& name, NamedKey& cache);
  void UpdateTilt(float dt);

  InputConfig config_;
  Engine* engine_ = nullptr;

  std::vector<PointerEvent> injected_;
  bool quitRequested_ = false;
  int backPressesQueued_ = 0;  // scripted back presses waiting for the next frame
  int backReleasesDue_ = 0;    // scripted back presses to release at the start of the next frame

  std::vector<KeyCode> keysHeld_;
  std::vector<KeyCode> keysDown_;
  std::vector<KeyCode> keysUp_;

  Vec2 mousePosition_{0.0f};
  std::uint32_t mouseHeld_ = 0;
  std::uint32_t mouseDown_ = 0;
  std::uint32_t mouseUp_ = 0;

  std::vector<Touch> touches_;
  std::vector<std::int64_t> ignoredFingers_;  // fingers down while multi-touch is off
  bool multiTouch_ = true;

  std::vector<PointerEvent> pointerEvents_;
  std::vector<Controller> controllers_;

  bool sensorSeen_ = false;
  Vec3 sensorReading_{0.0f, 0.0f, -1.0f};
  float emulatedX_ = 0.0f;
  Vec3 acceleration_{0.0f, 0.0f, -1.0f};
  std::optional<Vec3> override_;
  NamedKey tiltLeft_;
  NamedKey tiltRight_;
  std::map<std::string, Binding, std::less<>> bindings_;
  std::uint32_t bindingsVersion_ = 0;

  Vec2 windowSize_{0.0f};

  // Last: built once the state above exists, and gone before it (it closes the devices).
  std::unique_ptr<Backend> backend_;
};

}  // namespace stuntline
