#include "platform/input/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace stuntline {

namespace {

constexpr std::string_view kModule = "input";

std::uint32_t MouseBit(int button) {
  return button >= 1 && button <= 31 ? (1u << button) : 0u;
}

bool Contains(const std::vector<SDL_Keycode>& keys, SDL_Keycode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

SDL_Keycode KeyFromName(std::string_view name) {
  if (name.empty()) return SDLK_UNKNOWN;
  const std::string copy(name);
  return SDL_GetKeyFromName(copy.c_str());
}

std::optional<float> ParseFloat(const std::string& text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The rest of a unit gravity vector below the screen once x and y are given,
// so a scripted or emulated tilt reads like a real phone tilted that far.
float FlatZ(float x, float y) {
  return -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
}

SDL_Event KeyEvent(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

}  // namespace

Vec3 AccelerationForScreen(const float sensorData[3], SDL_DisplayOrientation orientation) {
  // SDL reports the push that holds the device up (+9.8 on y standing upright);
  // the game reads gravity itself, in g, so the sign flips.
  const Vec3 d = Vec3{sensorData[0], sensorData[1], sensorData[2]} * (-1.0f / SDL_STANDARD_GRAVITY);
  switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE:  // right side up: the screen's x runs along the device's -y
      return {-d.y, d.x, d.z};
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
      return {d.y, -d.x, d.z};
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      return {-d.x, -d.y, d.z};
    default:
      return d;
  }
}

Input::Input(InputConfig config) : config_(std::move(config)) {
  windowSize_ = Vec2(static_cast<float>(config_.logicalWidth), static_cast<float>(config_.logicalHeight));
  keysHeld_.reserve(16);
  keysDown_.reserve(16);
  keysUp_.reserve(16);
  touches_.reserve(10);
  pointerEvents_.reserve(32);
  // Android: deliver the back button as a key instead of closing the activity, and
  // keep the accelerometer a sensor rather than a fake joystick.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");

  auto start = [this](std::uint32_t flag, const char* what) {
    if (SDL_InitSubSystem(flag) == 0) {
      subsystems_ |= flag;
      return true;
    }
    LogWarning(kModule, "no {} ({}); going on without", what, SDL_GetError());
    return false;
  };
  if (!start(SDL_INIT_EVENTS, "SDL events")) return;
  if (!config_.openDevices) return;
  if (start(SDL_INIT_GAMECONTROLLER, "game controllers") && !config_.controllerMappings.empty() &&
      SDL_GameControllerAddMappingsFromFile(config_.controllerMappings.c_str()) < 0)
    LogWarning(kModule, "{}: controller mappings not read ({})", config_.controllerMappings, SDL_GetError());
  if (start(SDL_INIT_SENSOR, "sensors")) OpenAccelerometer();
}

Input::~Input() {
  CloseDevices();
  // Subsystems are reference-counted by SDL: only ours are stopped.
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

void Input::Attach(Engine& engine) { engine_ = &engine; }

void Input::Shutdown() { CloseDevices(); }

void Input::CloseDevices() {
  for (Controller& c : controllers_)
    if (c.device) SDL_GameControllerClose(c.device);
  controllers_.clear();
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  accelerometer_ = nullptr;
}

void Input::OpenAccelerometer() {
  for (int i = 0, n = SDL_NumSensors(); i < n; ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accelerometer_ = SDL_SensorOpen(i);
      if (!accelerometer_) LogWarning(kModule, "accelerometer not opened ({})", SDL_GetError());
      return;
    }
}

// ---------------------------------------------------------------- the frame

void Input::NewFrame() {
  keysDown_.clear();
  keysUp_.clear();
  mouseDown_ = mouseUp_ = 0;
  pointerEvents_.clear();
  std::erase_if(listeners_, [](const Listener& l) { return !l.call; });
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }
}

void Input::BeginFrame(double unscaledDt) {
  NewFrame();
  // A scripted back press lasts one frame: released at the start of the next.
  for (; backReleasesDue_ > 0; --backReleasesDue_) KeyUp(SDLK_AC_BACK);
  backReleasesDue_ = std::exchange(backPressesQueued_, 0);

  UpdateWindowSize();
  applying_.swap(queued_);
  for (const SDL_Event& e : applying_) Apply(e);
  applying_.clear();

  if (subsystems_ & SDL_INIT_EVENTS) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Apply(e);
  }
  pointerEvents_.insert(pointerEvents_.end(), injected_.begin(), injected_.end());
  injected_.clear();
  UpdateTilt(static_cast<float>(unscaledDt));
}

void Input::HandleEvent(const SDL_Event& event) { queued_.push_back(event); }

void Input::InjectPointer(const PointerEvent& event) {
  PointerEvent e = event;
  e.injected = true;
  injected_.push_back(e);
}

void Input::Apply(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      if (engine_) engine_->Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      if (engine_) engine_->SetAppPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (engine_) engine_->SetAppPaused(false);
      break;
    case SDL_WINDOWEVENT:
      windowId_ = e.window.windowID;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !config_.headless)
        windowSize_ = Vec2(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2));
      break;

    case SDL_KEYDOWN:
      if (!e.key.repeat) KeyDown(e.key.keysym.sym);
      break;
    case SDL_KEYUP:
      KeyUp(e.key.keysym.sym);
      break;

    // SDL also turns fingers into mouse events (and can do the reverse); those
    // copies are dropped so a tap is not seen twice.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mousePosition_ = Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      pointerEvents_.push_back({kMousePointerId, PointerKind::Move, mousePosition_, 0, false});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const std::uint32_t bit = MouseBit(e.button.button);
      mousePosition_ = Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (down) {
        if (!(mouseHeld_ & bit)) mouseDown_ |= bit;
        mouseHeld_ |= bit;
      } else {
        if (mouseHeld_ & bit) mouseUp_ |= bit;
        mouseHeld_ &= ~bit;
      }
      pointerEvents_.push_back(
          {kMousePointerId, down ? PointerKind::Down : PointerKind::Up, mousePosition_, e.button.button, false});
      break;
    }

    case SDL_FINGERDOWN:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) FingerDown(e.tfinger);
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) FingerMove(e.tfinger);
      break;
    case SDL_FINGERUP:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) FingerUp(e.tfinger);
      break;

    case SDL_CONTROLLERDEVICEADDED:
      ControllerAdded(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ControllerRemoved(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.cbutton.button >= 32) break;
      Controller& c = ControllerById(e.cbutton.which);
      const std::uint32_t bit = 1u << e.cbutton.button;
      c.buttons = e.type == SDL_CONTROLLERBUTTONDOWN ? (c.buttons | bit) : (c.buttons & ~bit);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        ControllerById(e.caxis.which).leftX = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
      break;

    // Only the accelerometer is opened, so every sensor report is its reading.
    case SDL_SENSORUPDATE: {
      const SDL_DisplayOrientation orientation =
          SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetDisplayOrientation(0) : SDL_ORIENTATION_UNKNOWN;
      sensorReading_ = AccelerationForScreen(e.sensor.data, orientation);
      sensorSeen_ = true;
      break;
    }
    default:
      break;
  }
  for (std::size_t i = 0; i < listeners_.size(); ++i)
    if (listeners_[i].call) listeners_[i].call(e);
}

// ---------------------------------------------------------------- keys

void Input::KeyDown(SDL_Keycode key) {
  if (key == SDLK_UNKNOWN || Contains(keysHeld_, key)) return;
  keysHeld_.push_back(key);
  keysDown_.push_back(key);
}

void Input::KeyUp(SDL_Keycode key) {
  auto it = std::find(keysHeld_.begin(), keysHeld_.end(), key);
  if (it == keysHeld_.end()) return;
  keysHeld_.erase(it);
  keysUp_.push_back(key);
}

bool Input::GetKey(SDL_Keycode key) const { return Contains(keysHeld_, key); }
bool Input::GetKeyDown(SDL_Keycode key) const { return Contains(keysDown_, key); }
bool Input::GetKeyUp(SDL_Keycode key) const { return Contains(keysUp_, key); }
bool Input::GetKey(std::string_view name) const { return GetKey(KeyFromName(name)); }
bool Input::GetKeyDown(std::string_view name) const { return GetKeyDown(KeyFromName(name)); }
bool Input::GetKeyUp(std::string_view name) const { return GetKeyUp(KeyFromName(name)); }

bool Input::BackDown() const { return GetKeyDown(SDLK_AC_BACK) || GetKeyDown(SDLK_ESCAPE); }

// ---------------------------------------------------------------- mouse

bool Input::GetMouseButton(int button) const { return (mouseHeld_ & MouseBit(button)) != 0; }
bool Input::GetMouseButtonDown(int button) const { return (mouseDown_ & MouseBit(button)) != 0; }
bool Input::GetMouseButtonUp(int button) const { return (mouseUp_ & MouseBit(button)) != 0; }

// ---------------------------------------------------------------- fingers

Vec2 Input::FingerPosition(const SDL_TouchFingerEvent& e) const {
  return Vec2(e.x * windowSize_.x, e.y * windowSize_.y);
}

void Input::FingerDown(const SDL_TouchFingerEvent& e) {
  if (e.windowID && e.windowID != windowId_) {
    windowId_ = e.windowID;
    UpdateWindowSize();
  }
  if (FindTouch(e.fingerId)) return;
  const bool another = std::any_of(touches_.begin(), touches_.end(),
                                    [](const Touch& t) { return t.phase != TouchPhase::Ended; });
  if (!multiTouch_ && another) {
    ignoredFingers_.push_back(e.fingerId);
    return;
  }
  const Vec2 p = FingerPosition(e);
  touches_.push_back({e.fingerId, p, Vec2(0.0f), TouchPhase::Began});
  pointerEvents_.push_back({e.fingerId, PointerKind::Down, p, SDL_BUTTON_LEFT, false});
}

void Input::FingerMove(const SDL_TouchFingerEvent& e) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
  if (it == touches_.end() || it->phase == TouchPhase::Ended) return;
  const Vec2 p = FingerPosition(e);
  it->deltaPosition += p - it->position;
  it->position = p;
  if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
  pointerEvents_.push_back({e.fingerId, PointerKind::Move, p, SDL_BUTTON_LEFT, false});
}

void Input::FingerUp(const SDL_TouchFingerEvent& e) {
  if (std::erase(ignoredFingers_, e.fingerId)) return;
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
  if (it == touches_.end() || it->phase == TouchPhase::Ended) return;
  const Vec2 p = FingerPosition(e);
  it->deltaPosition += p - it->position;
  it->position = p;
  it->phase = TouchPhase::Ended;
  pointerEvents_.push_back({e.fingerId, PointerKind::Up, p, SDL_BUTTON_LEFT, false});
}

const Touch* Input::FindTouch(std::int64_t fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::SetMultiTouchEnabled(bool enabled) {
  multiTouch_ = enabled;
  if (enabled) return;
  // Keep the first finger; the others are forgotten until they lift.
  bool first = true;
  std::erase_if(touches_, [&](const Touch& t) {
    if (t.phase == TouchPhase::Ended) return false;
    if (first) {
      first = false;
      return false;
    }
    ignoredFingers_.push_back(t.fingerId);
    return true;
  });
}

// ---------------------------------------------------------------- controllers

void Input::ControllerAdded(int deviceIndex) {
  if (!(subsystems_ & SDL_INIT_GAMECONTROLLER)) return;
  SDL_GameController* device = SDL_GameControllerOpen(deviceIndex);
  if (!device) {
    LogWarning(kModule, "controller {} not opened ({})", deviceIndex, SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(device));
  Controller& c = ControllerById(id);
  if (c.device) {
    SDL_GameControllerClose(device);  // SDL reference-counts opens; one is kept
    return;
  }
  c.device = device;
  LogInfo(kModule, "controller connected: {}", SDL_GameControllerName(device) ? SDL_GameControllerName(device) : "?");
}

void Input::ControllerRemoved(SDL_JoystickID id) {
  auto it = std::find_if(controllers_.begin(), controllers_.end(), [id](const Controller& c) { return c.id == id; });
  if (it == controllers_.end()) return;
  if (it->device) SDL_GameControllerClose(it->device);
  controllers_.erase(it);
}

Input::Controller& Input::ControllerById(SDL_JoystickID id) {
  for (Controller& c : controllers_)
    if (c.id == id) return c;
  controllers_.push_back({id, nullptr, 0, 0.0f});
  return controllers_.back();
}

bool Input::GetControllerButton(int number) const {
  if (number == 1) return GetControllerButton(kControllerButton1);
  if (number == 2) return GetControllerButton(kControllerButton2);
  return false;
}

bool Input::GetControllerButton(SDL_GameControllerButton button) const {
  if (controllers_.empty() || button < 0 || button >= 32) return false;
  return (controllers_.front().buttons & (1u << button)) != 0;
}

// ---------------------------------------------------------------- tilt and window

void Input::UpdateTilt(float dt) {
  if (sensorSeen_) {
    acceleration_ = sensorReading_;
    return;
  }
  // No accelerometer: the first controller's stick tilts at once, the two keys
  // roll towards their side at a steady rate and back to level when let go.
  const float stick = controllers_.empty() ? 0.0f : controllers_.front().leftX;
  if (std::abs(stick) > config_.stickDeadZone) {
    emulatedX_ = stick;
  } else {
    float target = 0.0f;
    if (GetKey(config_.tiltLeftKey)) target -= config_.tiltKeyMax;
    if (GetKey(config_.tiltRightKey)) target += config_.tiltKeyMax;
    emulatedX_ = MoveTowards(emulatedX_, target, config_.tiltKeySpeed * dt);
  }
  acceleration_ = Vec3{emulatedX_, 0.0f, FlatZ(emulatedX_, 0.0f)};
}

void Input::UpdateWindowSize() {
  if (config_.headless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Window* window = windowId_ ? SDL_GetWindowFromID(windowId_) : nullptr;
  if (!window) window = SDL_GetKeyboardFocus();
  if (!window) window = SDL_GetMouseFocus();
  if (!window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w > 0 && h > 0) windowSize_ = Vec2(static_cast<float>(w), static_cast<float>(h));
}

// ---------------------------------------------------------------- scripted input

bool Input::TakeScriptAction(const ScriptAction& action) {
  if (action.action == "back") {
    queued_.push_back(KeyEvent(SDLK_AC_BACK, true));
    ++backPressesQueued_;
    return true;
  }
  if (action.action == "key") {
    if (action.args.size() != 2 || (action.args[1] != "down" && action.args[1] != "up")) {
      LogWarning(kModule, "line {}: expected key NAME down|up", action.line);
      return true;
    }
    const SDL_Keycode key = KeyFromName(action.args[0]);
    if (key == SDLK_UNKNOWN) {
      LogWarning(kModule, "line {}: no key is called \"{}\"", action.line, action.args[0]);
      return true;
    }
    queued_.push_back(KeyEvent(key, action.args[1] == "down"));
    return true;
  }
  if (action.action == "tilt") {
    float v[3] = {0.0f, 0.0f, 0.0f};
    const std::size_t n = std::min<std::size_t>(action.args.size(), 3);
    for (std::size_t i = 0; i < n; ++i) {
      auto parsed = ParseFloat(action.args[i]);
      if (!parsed) {
        LogWarning(kModule, "line {}: tilt \"{}\" is not a number", action.line, action.args[i]);
        return true;
      }
      v[i] = *parsed;
    }
    if (n == 0) {
      LogWarning(kModule, "line {}: expected tilt X [Y [Z]]", action.line);
      return true;
    }
    if (n < 3) v[2] = FlatZ(v[0], v[1]);
    SetAccelerationOverride(Vec3{v[0], v[1], v[2]});
    return true;
  }
  return false;
}

int Input::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  listeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void Input::RemoveEventListener(int id) {
  // Only emptied here: a listener may remove itself while it runs.
  for (Listener& l : listeners_)
    if (l.id == id) l.call = nullptr;
}

}  // namespace stuntline
