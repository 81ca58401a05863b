/*
 * Feeds SDL's input into the service. Pump first applies the events queued by hand and then drains
 * SDL's own queue; both go through Apply, which updates the service and then calls the listeners,
 * so queued input takes the same path as a device's. The constructor notes in subsystems_ what it
 * managed to start, and that mask later decides whether SDL is polled, whether controllers are
 * opened and what is stopped at the end. Window events also keep the window id and size that scale
 * finger positions, and the away bits that pause the engine.
 */
#include "platform/input/InputBackend.h"

#include <algorithm>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace stuntline {

namespace {

constexpr std::string_view kModule = "input";

// The service's enums take SDL's numbers, so a value passes through unchanged.
static_assert(static_cast<int>(MouseButton::Left) == SDL_BUTTON_LEFT);
static_assert(static_cast<int>(MouseButton::Middle) == SDL_BUTTON_MIDDLE);
static_assert(static_cast<int>(MouseButton::Right) == SDL_BUTTON_RIGHT);
static_assert(static_cast<int>(MouseButton::X1) == SDL_BUTTON_X1);
static_assert(static_cast<int>(MouseButton::X2) == SDL_BUTTON_X2);
// Apply casts SDL's button numbers straight to ControllerButton, so a renumbered entry among these
// stops the build instead of pressing the wrong button.
static_assert(static_cast<int>(ControllerButton::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(ControllerButton::B) == SDL_CONTROLLER_BUTTON_B);
static_assert(static_cast<int>(ControllerButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(ControllerButton::RightShoulder) == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
static_assert(static_cast<int>(ControllerButton::DPadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(ScreenOrientation::Unknown) == SDL_ORIENTATION_UNKNOWN);
static_assert(static_cast<int>(ScreenOrientation::Landscape) == SDL_ORIENTATION_LANDSCAPE);
static_assert(static_cast<int>(ScreenOrientation::LandscapeFlipped) == SDL_ORIENTATION_LANDSCAPE_FLIPPED);
static_assert(static_cast<int>(ScreenOrientation::Portrait) == SDL_ORIENTATION_PORTRAIT);
static_assert(static_cast<int>(ScreenOrientation::PortraitFlipped) == SDL_ORIENTATION_PORTRAIT_FLIPPED);
static_assert(static_cast<SDL_Scancode>(KeyCode::Unknown) == SDL_SCANCODE_UNKNOWN);

// Keys are told apart by their place (the scancode), not by what they type.
KeyCode ToKey(SDL_Scancode key) { return static_cast<KeyCode>(key); }

// Each reason has a bit of its own, so away_ can hold several at once: minimised and unfocused
// together make 2 | 4 = 6.
constexpr std::uint8_t kBackground = 1;
constexpr std::uint8_t kMinimised = 2;
constexpr std::uint8_t kUnfocused = 4;

}  // namespace

// A string_view need not end in a null character, which SDL's lookup relies on, hence the copy. A
// name SDL does not know gives SDL_SCANCODE_UNKNOWN, which is KeyCode::Unknown by the assertion
// above.
KeyCode Input::Backend::KeyFromName(std::string_view name) {
  if (name.empty()) return KeyCode::Unknown;
  const std::string copy(name);
  return ToKey(SDL_GetScancodeFromName(copy.c_str()));
}

// SDL reports the trapped Android back button under this scancode; the constructor sets the hint
// that traps it.
KeyCode Input::Backend::BackKey() { return ToKey(SDL_SCANCODE_AC_BACK); }

Input::Backend::Backend(Input& input) : input_(input) {
  queued_.reserve(16);
  applying_.reserve(16);
  // Android: deliver the back button as a key instead of closing the activity, and
  // keep the accelerometer a sensor rather than a fake joystick.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");

  // A flag is recorded only when its start succeeds, so the destructor never stops a subsystem
  // that this object did not start.
  auto start = [this](std::uint32_t flag, const char* what) {
    if (SDL_InitSubSystem(flag) == 0) {
      subsystems_ |= flag;
      return true;
    }
    LogWarning(kModule, "no {} ({}); going on without", what, SDL_GetError());
    return false;
  };
  const InputConfig& config = input_.config_;
  // Without SDL's events no device is started either; Pump then still applies what was queued by
  // hand.
  if (!start(SDL_INIT_EVENTS, "SDL events")) return;
  // With openDevices off, events are still polled, but the controller bit stays unset and
  // ControllerAdded ignores new devices.
  if (!config.openDevices) return;
  if (start(SDL_INIT_GAMECONTROLLER, "game controllers") && !config.controllerMappings.empty() &&
      SDL_GameControllerAddMappingsFromFile(config.controllerMappings.c_str()) < 0)
    LogWarning(kModule, "{}: controller mappings not read ({})", config.controllerMappings, SDL_GetError());
  if (start(SDL_INIT_SENSOR, "sensors")) OpenAccelerometer();
}

Input::Backend::~Backend() {
  // Devices must be closed while their subsystems still run, so this comes before the quit.
  CloseDevices();
  // Subsystems are reference-counted by SDL: only ours are stopped.
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

// Leaves the list empty and the sensor null, so the destructor closes nothing twice after an
// earlier explicit call.
void Input::Backend::CloseDevices() {
  for (Device& d : devices_)
    if (d.controller) SDL_GameControllerClose(d.controller);
  devices_.clear();
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  accelerometer_ = nullptr;
}

void Input::Backend::OpenAccelerometer() {
  for (int i = 0, n = SDL_NumSensors(); i < n; ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      // The first accelerometer found is the only one tried: if it does not open, the search still
      // ends and accelerometer_ stays null.
      accelerometer_ = SDL_SensorOpen(i);
      if (!accelerometer_) LogWarning(kModule, "accelerometer not opened ({})", SDL_GetError());
      return;
    }
}

// ---------------------------------------------------------------- events

void Input::Backend::HandleEvent(const SDL_Event& event) { queued_.push_back(event); }

// The zeroed event has repeat at 0, so Apply takes it for a fresh press. Apply itself reads only
// the scancode; the keycode, taken from the current layout, is there for listeners that look at
// it.
void Input::Backend::QueueKey(KeyCode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(key);
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  queued_.push_back(e);
}

void Input::Backend::QueueControllerButton(std::int32_t controller, ControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  // This is SDL's instance id, not a device index. Apply passes it on without looking in devices_,
  // so no real controller has to be open.
  e.cbutton.which = controller;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  queued_.push_back(e);
}

void Input::Backend::Pump() {
  // Removed listeners are only emptied by RemoveEventListener; their slots go here, before any
  // event of this pump is being handed round.
  std::erase_if(listeners_, [](const Listener& l) { return !l.call; });
  UpdateWindowSize();
  // The swap keeps the loop's vector fixed: a listener that queues an event adds it to queued_,
  // where it waits for the next Pump. Both vectors keep their capacity for reuse.
  applying_.swap(queued_);
  for (const SDL_Event& e : applying_) Apply(e);
  applying_.clear();
  if (subsystems_ & SDL_INIT_EVENTS) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Apply(e);
  }
}

// The cases leave with break, not return, so listeners also see events the service ignores, such
// as key repeats and the mouse copies of touches.
void Input::Backend::Apply(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      // Asked, not done: the runner ends the run after the frame, as it does for the window.
      input_.quitRequested_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetAway(kBackground, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetAway(kBackground, false);
      break;
    case SDL_WINDOWEVENT:
      WindowChanged(e.window);
      break;

    case SDL_KEYDOWN:
      // A held key makes SDL send further key-downs marked as repeats; dropping them leaves one
      // KeyDown for each press.
      if (!e.key.repeat) input_.KeyDown(ToKey(e.key.keysym.scancode));
      break;
    case SDL_KEYUP:
      input_.KeyUp(ToKey(e.key.keysym.scancode));
      break;

    // SDL also turns fingers into mouse events (and can do the reverse); those
    // copies are dropped so a tap is not seen twice.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input_.MouseMoved(Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      input_.MouseButtonChanged(static_cast<MouseButton>(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;

    case SDL_FINGERDOWN:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) input_.FingerDown(e.tfinger.fingerId, FingerPosition(e.tfinger));
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) input_.FingerMove(e.tfinger.fingerId, FingerPosition(e.tfinger));
      break;
    case SDL_FINGERUP:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) input_.FingerUp(e.tfinger.fingerId, FingerPosition(e.tfinger));
      break;

    case SDL_CONTROLLERDEVICEADDED:
      // SDL uses the same field for two things: a device index when a controller is added, and an
      // instance id when it is removed.
      ControllerAdded(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ControllerRemoved(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      input_.ControllerButtonChanged(e.cbutton.which, static_cast<ControllerButton>(e.cbutton.button),
                                     e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // The axis runs from -32768 to 32767, so full left gives about -1.00003 and the clamp brings
      // it to -1. Other axes reach only the listeners.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        input_.ControllerById(e.caxis.which).leftX = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
      break;

    // Only the accelerometer is opened, so every sensor report is its reading.
    case SDL_SENSORUPDATE: {
      // The display can be asked only while video runs; otherwise the reading is converted with
      // Unknown. The cast below relies on the orientation assertions at the top.
      const SDL_DisplayOrientation orientation =
          SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetDisplayOrientation(0) : SDL_ORIENTATION_UNKNOWN;
      input_.sensorReading_ = AccelerationForScreen(e.sensor.data, static_cast<ScreenOrientation>(orientation));
      input_.sensorSeen_ = true;
      break;
    }
    default:
      break;
  }
  for (std::size_t i = 0; i < listeners_.size(); ++i)
    if (listeners_[i].call) listeners_[i].call(e);
}

void Input::Backend::WindowChanged(const SDL_WindowEvent& e) {
  // Kept for every window event, even in a headless run, as UpdateWindowSize looks this window up
  // first.
  windowId_ = e.windowID;
  // A headless run's off-screen window never has the focus; it plays on.
  if (input_.config_.headless) return;
  switch (e.event) {
    // SDL sends this one for every size change, whether the user or the program made it.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      input_.windowSize_ = Vec2(static_cast<float>(e.data1), static_cast<float>(e.data2));
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      SetAway(kMinimised, true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    // A minimised window can come back maximised, so either event clears the reason.
    case SDL_WINDOWEVENT_MAXIMIZED:
      SetAway(kMinimised, false);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetAway(kUnfocused, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetAway(kUnfocused, false);
      break;
    default:
      break;
  }
}

// The engine is told only when away_ goes from zero to non-zero or back. Minimising (0 to 2)
// pauses; losing focus as well (2 to 6) tells it nothing; restoring (6 to 4) leaves it paused;
// regaining focus (4 to 0) resumes. Without an engine only the bits change.
void Input::Backend::SetAway(std::uint8_t reason, bool away) {
  const bool was = away_ != 0;
  away_ = static_cast<std::uint8_t>(away ? (away_ | reason) : (away_ & ~reason));
  if (Engine* engine = input_.engine_; engine && was != (away_ != 0)) engine->SetAppPaused(away_ != 0);
}

Vec2 Input::Backend::FingerPosition(const SDL_TouchFingerEvent& e) {
  // A finger on another window than the last one seen: that window's size scales it.
  if (e.windowID && e.windowID != windowId_) {
    windowId_ = e.windowID;
    UpdateWindowSize();
  }
  // SDL gives finger positions as fractions of the window, so x = 0.5 in a window 1280 wide lands
  // at 640, in the same units as the mouse.
  return Vec2(e.x * input_.windowSize_.x, e.y * input_.windowSize_.y);
}

// Looks for the window last seen in an event, then the one with keyboard focus, then the one under
// the mouse. When there is none, or the size reads as zero, the previous size stays, so fingers
// are not all scaled to the corner.
void Input::Backend::UpdateWindowSize() {
  if (input_.config_.headless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Window* window = windowId_ ? SDL_GetWindowFromID(windowId_) : nullptr;
  if (!window) window = SDL_GetKeyboardFocus();
  if (!window) window = SDL_GetMouseFocus();
  if (!window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w > 0 && h > 0) input_.windowSize_ = Vec2(static_cast<float>(w), static_cast<float>(h));
}

// ---------------------------------------------------------------- controllers

void Input::Backend::ControllerAdded(int deviceIndex) {
  // An added event can arrive without our controller subsystem, for instance through HandleEvent;
  // nothing is opened then.
  if (!(subsystems_ & SDL_INIT_GAMECONTROLLER)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    LogWarning(kModule, "controller {} not opened ({})", deviceIndex, SDL_GetError());
    return;
  }
  // The device index can shift as controllers come and go, while the instance id stays with this
  // connection and is what later events carry.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  input_.ControllerById(id);
  // A repeated added event finds its id here and makes no second record, so the single close on
  // removal matches the single open kept.
  const bool known = std::any_of(devices_.begin(), devices_.end(), [id](const Device& d) { return d.id == id; });
  if (known) {
    SDL_GameControllerClose(controller);  // SDL reference-counts opens; one is kept
    return;
  }
  devices_.push_back({id, controller});
  const char* name = SDL_GameControllerName(controller);
  LogInfo(kModule, "controller connected: {}", name ? name : "?");
}

void Input::Backend::ControllerRemoved(SDL_JoystickID id) {
  auto it = std::find_if(devices_.begin(), devices_.end(), [id](const Device& d) { return d.id == id; });
  // The device may be missing from the list, as when it never opened; the service is still told,
  // so it can drop the id.
  if (it != devices_.end()) {
    SDL_GameControllerClose(it->controller);
    devices_.erase(it);
  }
  input_.ControllerRemoved(id);
}

// ---------------------------------------------------------------- listeners

int Input::Backend::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  // Ids count up from 1 and are not reused, so removing an old id again matches no newer listener.
  listeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void Input::Backend::RemoveEventListener(int id) {
  // Only emptied here: a listener may remove itself while it runs.
  for (Listener& l : listeners_)
    if (l.id == id) l.call = nullptr;
}

}  // namespace stuntline

#ifdef __EMSCRIPTEN__
// A browser has no sensor for SDL to read: the page turns its orientation
// events into the accelerometer's reading (m/s², the push that holds the
// device up, on the screen's axes) and hands it over here.
extern "C" EMSCRIPTEN_KEEPALIVE void stuntline_web_tilt(float x, float y, float z) {
  // SDL copies the event into its queue, so a local is enough; the next Pump polls it and Apply
  // treats it like a sensor's own report.
  SDL_Event e{};
  e.type = SDL_SENSORUPDATE;
  e.sensor.data[0] = x;
  e.sensor.data[1] = y;
  e.sensor.data[2] = z;
  SDL_PushEvent(&e);
}
#endif
