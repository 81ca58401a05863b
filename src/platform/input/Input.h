#pragma once
// Input devices: keyboard, mouse, fingers, game controllers, the accelerometer
// and the back key, read once at the start of every frame into a state the game
// polls, plus the frame's pointer events for the UI. Positions are in window
// coordinates as SDL reports the mouse: origin top-left, y down.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ScriptAction.h"
#include "platform/core/Service.h"

namespace stuntline {

/// Where a finger is in its life, as one frame sees it.
enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen in this frame.
struct Touch {
  /// SDL's finger id, the same from the finger's first frame to its last.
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
  /// SDL mouse button (SDL_BUTTON_LEFT...); 0 for a mouse move; SDL_BUTTON_LEFT for fingers.
  int button = SDL_BUTTON_LEFT;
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
  /// Held: the emulated tilt rolls left (x towards -tiltKeyMax).
  SDL_Keycode tiltLeftKey = SDLK_a;
  /// Held: the emulated tilt rolls right (x towards +tiltKeyMax).
  SDL_Keycode tiltRightKey = SDLK_d;
  /// Largest emulated sideways tilt, in g.
  float tiltKeyMax = 1.0f;
  /// How fast the emulated tilt follows the keys, in g per second.
  float tiltKeySpeed = 3.0f;
  /// Left-stick travel (0..1) below which the stick does not tilt.
  float stickDeadZone = 0.15f;
  /// Extra controller mappings in SDL's gamecontrollerdb format; empty for SDL's built-in ones only.
  std::string controllerMappings{};
};

/// The device's gravity reading from SDL's sensor frame (m/s², reaction to gravity,
/// natural orientation) to the game's: units of g, pointing down, screen axes.
Vec3 AccelerationForScreen(const float sensorData[3], SDL_DisplayOrientation orientation);

/// Per-frame input state. Events queued or polled are applied at the start of
/// each frame, so a press counts as "down" for exactly the frame it lands in.
class Input : public EngineService, public ScriptActionTarget {
 public:
  /// Controller button numbers as the game knows them: 1 is A, 2 is B.
  static constexpr SDL_GameControllerButton kControllerButton1 = SDL_CONTROLLER_BUTTON_A;
  static constexpr SDL_GameControllerButton kControllerButton2 = SDL_CONTROLLER_BUTTON_B;

  /// Start SDL's event, controller and sensor subsystems (each one that fails is skipped).
  explicit Input(InputConfig config = {});
  /// Close the devices and stop the subsystems started here.
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  void Attach(Engine& engine) override;
  /// Roll the frame over, apply queued and polled events, update the tilt.
  void BeginFrame(double unscaledDt) override;
  void Shutdown() override;
  /// Play `key NAME down|up`, `tilt X [Y [Z]]` and `back`; false for anything else.
  bool TakeScriptAction(const ScriptAction& action) override;

  /// Queue an SDL event as if SDL had delivered it; it counts from the next frame.
  void HandleEvent(const SDL_Event& event);
  /// Queue a pointer event for the UI; it shows in the next frame's pointerEvents() only.
  void InjectPointer(const PointerEvent& event);

  // Keyboard.
  /// True while the key is held.
  bool GetKey(SDL_Keycode key) const;
  /// True in the frame the key went down.
  bool GetKeyDown(SDL_Keycode key) const;
  /// True in the frame the key went up.
  bool GetKeyUp(SDL_Keycode key) const;
  /// The same by SDL key name ("Left", "Space", "A"); an unknown name is never held.
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  /// True in the frame the back key (Android back, Escape on the desktop) went down.
  bool BackDown() const;

  // Mouse.
  /// Last mouse position in window coordinates.
  Vec2 mousePosition() const { return mousePosition_; }
  /// True while the SDL mouse button (SDL_BUTTON_LEFT...) is held.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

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
  bool GetControllerButton(SDL_GameControllerButton button) const;
  /// Controllers known now (opened, or seen through injected events).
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

  /// Be told of every SDL event after it is applied (window events for the renderer); returns an id.
  int AddEventListener(std::function<void(const SDL_Event&)> listener);
  void RemoveEventListener(int id);

  /// The tilt keys and speeds may be changed at run time.
  InputConfig& config() { return config_; }
  const InputConfig& config() const { return config_; }

 private:
  struct Controller {
    SDL_JoystickID id = -1;
    SDL_GameController* device = nullptr;  // null for one seen only through injected events
    std::uint32_t buttons = 0;
    float leftX = 0.0f;
  };
  struct Listener {
    int id = 0;
    std::function<void(const SDL_Event&)> call;
  };

  void NewFrame();
  void Apply(const SDL_Event& event);
  void KeyDown(SDL_Keycode key);
  void KeyUp(SDL_Keycode key);
  void FingerDown(const SDL_TouchFingerEvent& e);
  void FingerMove(const SDL_TouchFingerEvent& e);
  void FingerUp(const SDL_TouchFingerEvent& e);
  Vec2 FingerPosition(const SDL_TouchFingerEvent& e) const;
  void ControllerAdded(int deviceIndex);
  void ControllerRemoved(SDL_JoystickID id);
  Controller& ControllerById(SDL_JoystickID id);
  void OpenAccelerometer();
  void UpdateWindowSize();
  void UpdateTilt(float dt);
  void CloseDevices();

  InputConfig config_;
  Engine* engine_ = nullptr;
  std::uint32_t subsystems_ = 0;  // SDL subsystems this service started

  std::vector<SDL_Event> queued_;
  std::vector<SDL_Event> applying_;
  std::vector<PointerEvent> injected_;
  int backPressesQueued_ = 0;  // scripted back presses waiting for the next frame
  int backReleasesDue_ = 0;    // scripted back presses to release at the start of the next frame

  std::vector<SDL_Keycode> keysHeld_;
  std::vector<SDL_Keycode> keysDown_;
  std::vector<SDL_Keycode> keysUp_;

  Vec2 mousePosition_{0.0f};
  std::uint32_t mouseHeld_ = 0;
  std::uint32_t mouseDown_ = 0;
  std::uint32_t mouseUp_ = 0;

  std::vector<Touch> touches_;
  std::vector<std::int64_t> ignoredFingers_;  // fingers down while multi-touch is off
  bool multiTouch_ = true;

  std::vector<PointerEvent> pointerEvents_;
  std::vector<Controller> controllers_;

  SDL_Sensor* accelerometer_ = nullptr;
  bool sensorSeen_ = false;
  Vec3 sensorReading_{0.0f, 0.0f, -1.0f};
  float emulatedX_ = 0.0f;
  Vec3 acceleration_{0.0f, 0.0f, -1.0f};
  std::optional<Vec3> override_;

  Vec2 windowSize_{0.0f};
  std::uint32_t windowId_ = 0;

  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace stuntline
