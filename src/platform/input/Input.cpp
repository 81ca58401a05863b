/*
 * Turns device events into state that holds still for one frame. BeginFrame clears the one-frame
 * lists, releases scripted back presses, pumps the backend, appends injected pointer events and
 * updates the tilt last, because the tilt reads the keys and the stick. The handlers for keys,
 * mouse and fingers keep what is held apart from what changed in this frame, so the getters are
 * plain lookups. Script actions queue keys through the backend or set the acceleration override
 * directly.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/input/InputBackend.h"

namespace stuntline {

namespace {

constexpr std::string_view kModule = "input";

// Standard gravity in m/s², the unit the accelerometer reports in.
constexpr float kStandardGravity = 9.80665f;

// Left (1) gives 1 << 1 = 2. None gives 0, a mask that changes nothing when set and reads as not
// held.
std::uint32_t MouseBit(MouseButton button) {
  const int b = static_cast<int>(button);
  return b >= 1 && b <= 31 ? (1u << b) : 0u;
}

bool Contains(const std::vector<KeyCode>& keys, KeyCode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The whole text must be one finite number: "0.5" passes, while "0.5g", "+0.5", "inf" and an empty
// text give nullopt.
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
  // For x = 0.6 and y = 0 this is -0.8. The max keeps the root real when x and y alone are longer
  // than one g, as with 1 and 1.
  return -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
}

}  // namespace

// Example: a reading of (9.80665, 0, 0) becomes d = (-1, 0, 0), and Landscape turns that into (0,
// -1, 0), gravity pointing straight down the screen.
Vec3 AccelerationForScreen(const float sensorData[3], ScreenOrientation orientation) {
  // The sensor reports the push that holds the device up (+9.8 on y standing
  // upright); the game reads gravity itself, in g, so the sign flips.
  const Vec3 d = Vec3{sensorData[0], sensorData[1], sensorData[2]} * (-1.0f / kStandardGravity);
  switch (orientation) {
    case ScreenOrientation::Landscape:  // right side up: the screen's x runs along the device's -y
      return {-d.y, d.x, d.z};
    case ScreenOrientation::LandscapeFlipped:
      return {d.y, -d.x, d.z};
    case ScreenOrientation::PortraitFlipped:
      return {-d.x, -d.y, d.z};
    // Portrait and Unknown both keep the device's own axes.
    default:
      return d;
  }
}

KeyCode Input::KeyFromName(std::string_view name) { return Backend::KeyFromName(name); }

Input::Input(InputConfig config) : config_(std::move(config)) {
  windowSize_ = Vec2(static_cast<float>(config_.logicalWidth), static_cast<float>(config_.logicalHeight));
  keysHeld_.reserve(16);
  keysDown_.reserve(16);
  keysUp_.reserve(16);
  touches_.reserve(10);
  pointerEvents_.reserve(32);
  // The backend is handed *this, so the config, window size and lists above are set before it is
  // built.
  backend_ = std::make_unique<Backend>(*this);
  // Until the game's bindings arrive the desktop's back key is Escape.
  SetBinding(kBackAction, {"Escape"});
}

Input::~Input() = default;

void Input::Attach(Engine& engine) { engine_ = &engine; }

void Input::Shutdown() { backend_->CloseDevices(); }

// ---------------------------------------------------------------- the frame

void Input::NewFrame() {
  keysDown_.clear();
  keysUp_.clear();
  mouseDown_ = mouseUp_ = 0;
  pointerEvents_.clear();
  // A lifted finger stayed listed for the frame it ended in and goes now. The others count as
  // still until a move arrives in this frame.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }
}

void Input::BeginFrame(double unscaledDt) {
  // The roll-over must come first: a release or pumped event recorded before it would be cleared
  // before the game could see it.
  NewFrame();
  // A scripted back press lasts one frame: released at the start of the next.
  for (; backReleasesDue_ > 0; --backReleasesDue_) KeyUp(Backend::BackKey());
  // A press queued during frame 5 is pumped in frame 6, where its count moves to backReleasesDue_,
  // and the loop above releases it at the start of frame 7.
  backReleasesDue_ = std::exchange(backPressesQueued_, 0);

  backend_->Pump();
  // Injected events go after the device's own, and the queue is emptied so that each shows in one
  // frame only.
  pointerEvents_.insert(pointerEvents_.end(), injected_.begin(), injected_.end());
  injected_.clear();
  UpdateTilt(static_cast<float>(unscaledDt));
}

void Input::PausedFrame() {
  // What happens while paused is not a frame's input: it is dropped at the next
  // pump, and only keys still held count after the way back.
  NewFrame();
  // Injected pointer events stay queued for the next BeginFrame, and the tilt keeps its last
  // value.
  backend_->Pump();
}

void Input::QueueKey(KeyCode key, bool down) { backend_->QueueKey(key, down); }

void Input::QueueControllerButton(std::int32_t controller, ControllerButton button, bool down) {
  backend_->QueueControllerButton(controller, button, down);
}

void Input::InjectPointer(const PointerEvent& event) {
  PointerEvent e = event;
  // The flag is set whatever the caller passed. Injected events reach only the pointer event list,
  // not touches() or the mouse button state.
  e.injected = true;
  injected_.push_back(e);
}

// ---------------------------------------------------------------- keys

void Input::KeyDown(KeyCode key) {
  // A repeated down for a held key is ignored, so holding a key does not make GetKeyDown true
  // again.
  if (key == KeyCode::Unknown || Contains(keysHeld_, key)) return;
  keysHeld_.push_back(key);
  keysDown_.push_back(key);
}

void Input::KeyUp(KeyCode key) {
  auto it = std::find(keysHeld_.begin(), keysHeld_.end(), key);
  // A release without a press leaves no trace. A key pressed and released within one frame is in
  // both keysDown_ and keysUp_, but no longer held.
  if (it == keysHeld_.end()) return;
  keysHeld_.erase(it);
  keysUp_.push_back(key);
}

bool Input::GetKey(KeyCode key) const { return Contains(keysHeld_, key); }
bool Input::GetKeyDown(KeyCode key) const { return Contains(keysDown_, key); }
bool Input::GetKeyUp(KeyCode key) const { return Contains(keysUp_, key); }

// The backend's back key is tested apart from the bindings, so it still works when "back" is bound
// to other keys or to none.
bool Input::BackDown() const {
  if (GetKeyDown(Backend::BackKey())) return true;
  for (KeyCode key : BoundKeys(kBackAction))
    if (GetKeyDown(key)) return true;
  return false;
}

// ---------------------------------------------------------------- bindings

void Input::SetBinding(const std::string& action, const std::vector<std::string>& keyNames) {
  Binding binding;
  for (const std::string& name : keyNames) {
    const KeyCode key = KeyFromName(name);
    if (key == KeyCode::Unknown) {
      LogWarning(kModule, "\"{}\": no key is called \"{}\"", action, name);
      continue;
    }
    // Names and keys grow together, so the same index means the same key in both. If no name is
    // known, the action is stored with empty lists.
    binding.names.push_back(name);
    binding.keys.push_back(key);
  }
  bindings_[action] = std::move(binding);
  ++bindingsVersion_;
}

const std::vector<KeyCode>& Input::BoundKeys(std::string_view action) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<KeyCode> kNone;
  auto it = bindings_.find(action);
  return it == bindings_.end() ? kNone : it->second.keys;
}

std::vector<std::string> Input::BoundKeyNames(std::string_view action) const {
  auto it = bindings_.find(action);
  return it == bindings_.end() ? std::vector<std::string>{} : it->second.names;
}

// ---------------------------------------------------------------- mouse

void Input::MouseMoved(Vec2 position) {
  mousePosition_ = position;
  pointerEvents_.push_back({kMousePointerId, PointerKind::Move, position, MouseButton::None, false});
}

void Input::MouseButtonChanged(MouseButton button, bool down, Vec2 position) {
  const std::uint32_t bit = MouseBit(button);
  mousePosition_ = position;
  if (down) {
    // Only a real change marks the frame's down or up bit; a second down while held does not. The
    // pointer event below is added either way.
    if (!(mouseHeld_ & bit)) mouseDown_ |= bit;
    mouseHeld_ |= bit;
  } else {
    if (mouseHeld_ & bit) mouseUp_ |= bit;
    mouseHeld_ &= ~bit;
  }
  pointerEvents_.push_back({kMousePointerId, down ? PointerKind::Down : PointerKind::Up, position, button, false});
}

bool Input::GetMouseButton(MouseButton button) const { return (mouseHeld_ & MouseBit(button)) != 0; }
bool Input::GetMouseButtonDown(MouseButton button) const { return (mouseDown_ & MouseBit(button)) != 0; }
bool Input::GetMouseButtonUp(MouseButton button) const { return (mouseUp_ & MouseBit(button)) != 0; }

// ---------------------------------------------------------------- fingers

void Input::FingerDown(std::int64_t fingerId, Vec2 position) {
  if (FindTouch(fingerId)) return;
  // A finger that ended in this frame does not block a new one. A finger turned away here stays
  // ignored until it lifts, even if the first one lifts earlier.
  const bool another = std::any_of(touches_.begin(), touches_.end(),
                                    [](const Touch& t) { return t.phase != TouchPhase::Ended; });
  if (!multiTouch_ && another) {
    ignoredFingers_.push_back(fingerId);
    return;
  }
  touches_.push_back({fingerId, position, Vec2(0.0f), TouchPhase::Began});
  pointerEvents_.push_back({fingerId, PointerKind::Down, position, MouseButton::Left, false});
}

void Input::FingerMove(std::int64_t fingerId, Vec2 position) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == touches_.end() || it->phase == TouchPhase::Ended) return;
  // Several moves in one frame add up: 10 to 14 to 17 gives a delta of 7.
  it->deltaPosition += position - it->position;
  it->position = position;
  // Began is kept for the whole landing frame, so a finger that lands and moves at once is still
  // seen as new.
  if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
  pointerEvents_.push_back({fingerId, PointerKind::Move, position, MouseButton::Left, false});
}

void Input::FingerUp(std::int64_t fingerId, Vec2 position) {
  // An ignored finger ends here, without a touch or a pointer event.
  if (std::erase(ignoredFingers_, fingerId)) return;
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == touches_.end() || it->phase == TouchPhase::Ended) return;
  it->deltaPosition += position - it->position;
  it->position = position;
  // This replaces Began too: a tap that starts and ends within one frame shows only as Ended in
  // touches(), while pointerEvents() has both Down and Up.
  it->phase = TouchPhase::Ended;
  pointerEvents_.push_back({fingerId, PointerKind::Up, position, MouseButton::Left, false});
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
    // Ended touches are not taken for the first finger; they stay until the next NewFrame.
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

Input::Controller& Input::ControllerById(std::int32_t id) {
  // An unknown id is added at the end, so the first controller stays the one the game reads until
  // it is removed. The returned reference holds only until controllers_ changes.
  for (Controller& c : controllers_)
    if (c.id == id) return c;
  controllers_.push_back({id, 0, 0.0f});
  return controllers_.back();
}

void Input::ControllerRemoved(std::int32_t id) {
  std::erase_if(controllers_, [id](const Controller& c) { return c.id == id; });
}

void Input::ControllerButtonChanged(std::int32_t id, ControllerButton button, bool down) {
  const int b = static_cast<int>(button);
  // Shifting a 32-bit value by 32 or more is undefined, so such buttons are dropped before they
  // can add a controller.
  if (b >= 32) return;
  Controller& c = ControllerById(id);
  const std::uint32_t bit = 1u << b;
  c.buttons = down ? (c.buttons | bit) : (c.buttons & ~bit);
}

bool Input::GetControllerButton(int number) const {
  if (number == 1) return GetControllerButton(kControllerButton1);
  if (number == 2) return GetControllerButton(kControllerButton2);
  return false;
}

bool Input::GetControllerButton(ControllerButton button) const {
  const int b = static_cast<int>(button);
  if (controllers_.empty() || b >= 32) return false;
  return (controllers_.front().buttons & (1u << b)) != 0;
}

// ---------------------------------------------------------------- tilt

bool Input::HeldByName(const std::string& name, NamedKey& cache) {
  // The config may change at run time, so a new name is looked up again here.
  if (cache.name != name) cache = {name, KeyFromName(name)};
  return GetKey(cache.key);
}

void Input::UpdateTilt(float dt) {
  // Once the accelerometer has reported, the stick and the tilt keys no longer count.
  if (sensorSeen_) {
    acceleration_ = sensorReading_;
    return;
  }
  // No accelerometer: the first controller's stick tilts at once, the two keys
  // roll towards their side at a steady rate and back to level when let go.
  const float stick = controllers_.empty() ? 0.0f : controllers_.front().leftX;
  // Past the dead zone the stick value is used as it is, not rescaled: with a zone of 0.15, a
  // stick at 0.16 tilts by 0.16.
  if (std::abs(stick) > config_.stickDeadZone) {
    emulatedX_ = stick;
  } else {
    float target = 0.0f;
    // Both keys together cancel out to level. At 3 g per second and a frame of 0.02 s the tilt
    // moves by up to 0.06, so full tilt takes 17 frames.
    if (HeldByName(config_.tiltLeftKey, tiltLeft_)) target -= config_.tiltKeyMax;
    if (HeldByName(config_.tiltRightKey, tiltRight_)) target += config_.tiltKeyMax;
    emulatedX_ = MoveTowards(emulatedX_, target, config_.tiltKeySpeed * dt);
  }
  acceleration_ = Vec3{emulatedX_, 0.0f, FlatZ(emulatedX_, 0.0f)};
}

// ---------------------------------------------------------------- scripted input

bool Input::TakeScriptAction(const ScriptAction& action) {
  // True means the action's name was recognised: bad arguments are logged and still return true.
  // Only other names return false.
  if (action.action == "back") {
    QueueKey(Backend::BackKey(), true);
    // Counted so that BeginFrame can release the press by itself; the "key" action below has no
    // such release and needs its own "up".
    ++backPressesQueued_;
    return true;
  }
  if (action.action == "key") {
    if (action.args.size() != 2 || (action.args[1] != "down" && action.args[1] != "up")) {
      LogWarning(kModule, "line {}: expected key NAME down|up", action.line);
      return true;
    }
    const KeyCode key = KeyFromName(action.args[0]);
    if (key == KeyCode::Unknown) {
      LogWarning(kModule, "line {}: no key is called \"{}\"", action.line, action.args[0]);
      return true;
    }
    QueueKey(key, action.args[1] == "down");
    return true;
  }
  if (action.action == "tilt") {
    float v[3] = {0.0f, 0.0f, 0.0f};
    // Arguments after the third are ignored.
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
    // "tilt 0.6" becomes (0.6, 0, -0.8); with three numbers z is taken as given.
    if (n < 3) v[2] = FlatZ(v[0], v[1]);
    // Set only after every number has parsed, so a bad line leaves the earlier override in place.
    SetAccelerationOverride(Vec3{v[0], v[1], v[2]});
    return true;
  }
  return false;
}

}  // namespace stuntline
