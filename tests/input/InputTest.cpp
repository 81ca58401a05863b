/*
 * Feeds an Input object hand-made SDL events and scripted actions, then checks what game code
 * would read from it: touches, keys, pointer events, tilt, controllers, quitting and pausing.
 * Small builders make the events, and the fixture's Frame hands them to the backend before calling
 * BeginFrame, so the checks that follow see the frame those events belong to. State carries over
 * between frames, so the steps inside a test depend on their order. Later tests register Input
 * with an Engine, whose own Frame drives it, and the last one creates an SDL window to check
 * scaling.
 */
#include "platform/input/Input.h"
#include "platform/input/InputBackend.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"

namespace stuntline {
namespace {

constexpr double kFrame = 0.1;

// The position is a fraction of the window, as SDL reports fingers, not pixels: x 0.25 on a 1280
// wide screen is 320. The window id stays 0 unless the caller fills it in.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A key event as SDL sends it: the key's place, and what it types in the layout.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode key, SDL_Keycode types = SDL_SCANCODE_UNKNOWN) {
  // Zeroing the event leaves the repeat count at 0, so a key down made here counts as a fresh
  // press.
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = types;
  return e;
}

// The controller id is free to choose: no device is opened, and a button event from a new id is
// enough for Input to count that controller.
SDL_Event ControllerButton(Uint32 type, SDL_JoystickID which, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = which;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// Key codes are numerically SDL scancodes, so a cast converts them.
KeyCode Key(SDL_Scancode key) { return static_cast<KeyCode>(key); }

// The tests vary only the name and the arguments. They pass the action straight to
// TakeScriptAction, so no timeline has to reach its time first.
ScriptAction Action(std::string name, std::vector<std::string> args = {}) {
  return ScriptAction{0.0, std::move(name), std::move(args), 1};
}

// GoogleTest builds a new fixture for each test, so held keys, fingers and bindings do not carry
// over from one test to the next.
class InputTest : public ::testing::Test {
 protected:
  // Headless with no devices: nothing plugged into the test machine leaks in,
  // and touches scale to the 1280x720 logical size.
  Input input{InputConfig{.headless = true, .openDevices = false}};

  // The events go in before BeginFrame because that call makes them part of the new frame. With no
  // events it simply moves time on, which is how the tests see one-frame states expire.
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    for (const SDL_Event& e : events) input.backend().HandleEvent(e);
    input.BeginFrame(kFrame);
  }
};

TEST_F(InputTest, TwoFingersAreTrackedByIdThroughMovesAndEnds) {
  // Fractions become pixels of the logical size: 0.25 * 1280 = 320 and 0.5 * 720 = 360 for finger
  // 10, 960 and 180 for finger 11.
  Frame({FingerEvent(SDL_FINGERDOWN, 10, 0.25f, 0.5f), FingerEvent(SDL_FINGERDOWN, 11, 0.75f, 0.25f)});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touches()[0].fingerId, 10);
  EXPECT_EQ(input.touches()[1].fingerId, 11);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
  EXPECT_EQ(input.FindTouch(10)->position, Vec2(320.0f, 360.0f));
  EXPECT_EQ(input.FindTouch(11)->position, Vec2(960.0f, 180.0f));
  ASSERT_EQ(input.pointerEvents().size(), 2u);
  EXPECT_EQ(input.pointerEvents()[1].id, 11);
  EXPECT_EQ(input.pointerEvents()[1].kind, PointerKind::Down);

  // Only finger 10 moves, by 0.25 * 1280 = 320 pixels. Finger 11 gets no event, and must turn from
  // Began to Stationary with a zero delta instead of keeping its old phase.
  Frame({FingerEvent(SDL_FINGERMOTION, 10, 0.5f, 0.5f)});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.FindTouch(10)->phase, TouchPhase::Moved);
  EXPECT_EQ(input.FindTouch(10)->deltaPosition, Vec2(320.0f, 0.0f));
  EXPECT_EQ(input.FindTouch(11)->phase, TouchPhase::Stationary);
  EXPECT_EQ(input.FindTouch(11)->deltaPosition, Vec2(0.0f));

  Frame({FingerEvent(SDL_FINGERUP, 10, 0.5f, 0.5f)});
  ASSERT_EQ(input.touchCount(), 2);  // an ended finger is seen for one frame
  EXPECT_EQ(input.FindTouch(10)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.FindTouch(11)->phase, TouchPhase::Stationary);
  // The list holds this frame's events alone, and a resting finger adds none, so the lift is the
  // single entry.
  ASSERT_EQ(input.pointerEvents().size(), 1u);
  EXPECT_EQ(input.pointerEvents()[0].kind, PointerKind::Up);

  // The ended finger is dropped one frame later. Finger 11 then moves up to index 0, so code that
  // follows a finger has to look it up by id, not by index.
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].fingerId, 11);
  EXPECT_EQ(input.FindTouch(10), nullptr);
  EXPECT_TRUE(input.pointerEvents().empty());
}

// With multi-touch off, a finger that lands while another is down is ignored for its whole life,
// not just at the moment it lands.
TEST_F(InputTest, MultiTouchOffCountsOnlyTheFirstFinger) {
  input.SetMultiTouchEnabled(false);
  Frame({FingerEvent(SDL_FINGERDOWN, 1, 0.1f, 0.1f), FingerEvent(SDL_FINGERDOWN, 2, 0.9f, 0.9f)});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].fingerId, 1);
  EXPECT_EQ(input.pointerEvents().size(), 1u);

  // Finger 2 moves in the same frame in which finger 1 lifts. It must not be promoted to take the
  // free place, since it never had a Began phase.
  Frame({FingerEvent(SDL_FINGERMOTION, 2, 0.8f, 0.8f), FingerEvent(SDL_FINGERUP, 1, 0.1f, 0.1f)});
  EXPECT_EQ(input.FindTouch(2), nullptr);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);

  // The ignored finger stays ignored until it lifts; the next new finger counts.
  Frame({FingerEvent(SDL_FINGERUP, 2, 0.8f, 0.8f), FingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
  // Finger 1 has had its one Ended frame and is gone, and the lift of ignored finger 2 leaves no
  // pointer event, so only finger 3 shows.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].fingerId, 3);
  ASSERT_EQ(input.pointerEvents().size(), 1u);
  EXPECT_EQ(input.pointerEvents()[0].id, 3);

  // The switch takes effect for fingers that land afterwards: 3 is still down, and 4 now joins it.
  input.SetMultiTouchEnabled(true);
  Frame({FingerEvent(SDL_FINGERDOWN, 4, 0.2f, 0.2f)});
  EXPECT_EQ(input.touchCount(), 2);
}

// BackDown reports the press, not the hold, whichever source it came from. A held key must not go
// back through several screens.
TEST_F(InputTest, BackWentDownLastsExactlyOneFrame) {
  struct Case {
    const char* name;
    std::function<void(Input&)> press;
  };
  const Case cases[] = {
      {"android back", [](Input& in) { in.backend().HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK)); }},
      {"escape", [](Input& in) { in.backend().HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)); }},
      {"timeline", [](Input& in) { EXPECT_TRUE(in.TakeScriptAction(Action("back"))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Input for each case, as the two key events are never released and would otherwise
    // still be held in the next case.
    Input in{InputConfig{.headless = true, .openDevices = false}};
    // An idle frame first shows that BackDown is false before the press.
    in.BeginFrame(kFrame);
    EXPECT_FALSE(in.BackDown());
    c.press(in);
    in.BeginFrame(kFrame);
    EXPECT_TRUE(in.BackDown());
    in.BeginFrame(kFrame);
    EXPECT_FALSE(in.BackDown());  // still held for the two key events, released for the timeline's
    in.BeginFrame(kFrame);
    EXPECT_FALSE(in.BackDown());
  }
  // The scripted back key is up again the frame after it went down.
  EXPECT_TRUE(input.TakeScriptAction(Action("back")));
  // The script sends no release of its own, so Input has to supply one: held in this frame, up in
  // the next.
  Frame();
  EXPECT_TRUE(input.GetKey(Key(SDL_SCANCODE_AC_BACK)));
  Frame();
  EXPECT_FALSE(input.GetKey(Key(SDL_SCANCODE_AC_BACK)));
  EXPECT_TRUE(input.GetKeyUp(Key(SDL_SCANCODE_AC_BACK)));
}

TEST_F(InputTest, TimelineKeysGoDownAndUp) {
  // Both keys go down in the same frame, so that releasing Left later can be shown to leave Left
  // Shift held.
  EXPECT_TRUE(input.TakeScriptAction(Action("key", {"Left", "down"})));
  EXPECT_TRUE(input.TakeScriptAction(Action("key", {"Left Shift", "down"})));
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key(SDL_SCANCODE_LEFT)));
  // Keys can be asked for by name or by code, and the case of the name does not matter.
  EXPECT_TRUE(input.GetKey("left"));
  EXPECT_TRUE(input.GetKey(Key(SDL_SCANCODE_LSHIFT)));
  Frame();
  EXPECT_TRUE(input.GetKey(Key(SDL_SCANCODE_LEFT)));
  EXPECT_FALSE(input.GetKeyDown("Left"));
  // Taking the action only queues the release; it shows in the frame that follows.
  EXPECT_TRUE(input.TakeScriptAction(Action("key", {"Left", "up"})));
  Frame();
  EXPECT_FALSE(input.GetKey(Key(SDL_SCANCODE_LEFT)));
  EXPECT_TRUE(input.GetKeyUp("Left"));
  EXPECT_TRUE(input.GetKey(Key(SDL_SCANCODE_LSHIFT)));
  Frame();
  EXPECT_FALSE(input.GetKeyUp("Left"));

  // A key repeat is not a new press; an unknown name is taken but does nothing.
  SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
  // SDL marks the key downs it sends while a key is held with a non-zero repeat. Left Shift is
  // still held from the start of the test, so this one must not raise GetKeyDown again.
  repeat.key.repeat = 1;
  Frame({repeat});
  EXPECT_FALSE(input.GetKeyDown(Key(SDL_SCANCODE_LSHIFT)));
  EXPECT_TRUE(input.TakeScriptAction(Action("key", {"NoSuchKey", "down"})));
  EXPECT_FALSE(input.GetKey("NoSuchKey"));
  // The UI plays clicks, not the input devices.
  EXPECT_FALSE(input.TakeScriptAction(Action("click", {"Canvas/Play"})));
  // A false result leaves the action unclaimed, so that another service can take it.
  EXPECT_FALSE(input.TakeScriptAction(Action("press", {"Canvas/Play"})));
}

TEST_F(InputTest, KeyNamesAndQueuedKeysMeanTheKeyboardsKeys) {
  struct Case {
    const char* name;
    SDL_Scancode key;
  };
  const Case cases[] = {
      {"Left", SDL_SCANCODE_LEFT}, {"left", SDL_SCANCODE_LEFT},        {"Space", SDL_SCANCODE_SPACE},       {"A", SDL_SCANCODE_A},
      {"w", SDL_SCANCODE_W},       {"Left Shift", SDL_SCANCODE_LSHIFT}, {"Escape", SDL_SCANCODE_ESCAPE},    {"AC Back", SDL_SCANCODE_AC_BACK},
      {"", SDL_SCANCODE_UNKNOWN},  {"NoSuchKey", SDL_SCANCODE_UNKNOWN},
  };
  // Matching ignores case, and a name SDL does not know gives the unknown scancode instead of an
  // error.
  for (const Case& c : cases) EXPECT_EQ(Input::KeyFromName(c.name), Key(c.key)) << c.name;

  // QueueKey acts like a key event: it goes through the next BeginFrame and so gives the same
  // down, held and up states as a real key, including the back action.
  input.QueueKey(Input::KeyFromName("Escape"), true);
  EXPECT_FALSE(input.BackDown());  // counts from the next frame
  Frame();
  EXPECT_TRUE(input.BackDown());
  EXPECT_TRUE(input.GetKey(Key(SDL_SCANCODE_ESCAPE)));
  input.QueueKey(Input::KeyFromName("Escape"), false);
  Frame();
  EXPECT_TRUE(input.GetKeyUp("escape"));
}

// Game keys are laid out by position, so a name means the key at that place on a US keyboard. On
// AZERTY the key at the W place types z: "W" is held and "Z" is not.
TEST_F(InputTest, KeysCountByTheirPlaceWhateverTheLayoutMakesThemType) {
  const struct {
    const char* layout;
    SDL_Scancode place;
    SDL_Keycode types;
    const char* name;   // the US name of the place: held
    const char* typed;  // the name of what it types: not held
  } cases[] = {
      {"AZERTY", SDL_SCANCODE_W, SDLK_z, "W", "Z"},
      {"AZERTY", SDL_SCANCODE_Q, SDLK_a, "Q", "A"},
      {"Dvorak", SDL_SCANCODE_S, SDLK_o, "S", "O"},
      {"Dvorak", SDL_SCANCODE_D, SDLK_e, "D", "E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + c.name);
    Frame({KeyEvent(SDL_KEYDOWN, c.place, c.types)});
    EXPECT_TRUE(input.GetKeyDown(c.name));
    EXPECT_TRUE(input.GetKey(c.name));
    EXPECT_FALSE(input.GetKey(c.typed));
    // The key is released before the next layout is tried, so a key left down cannot affect the
    // checks of a later case.
    Frame({KeyEvent(SDL_KEYUP, c.place, c.types)});
    EXPECT_TRUE(input.GetKeyUp(c.name));
    EXPECT_FALSE(input.GetKey(c.name));
  }
}

TEST_F(InputTest, BindingsNameTheirKeysAndTheBackActionFollowsThem) {
  EXPECT_EQ(input.BoundKeyNames(Input::kBackAction), std::vector<std::string>{"Escape"}) << "before any binding";
  EXPECT_TRUE(input.BoundKeys("accelerate").empty());
  // The version changes with SetBinding, so code that shows key names can compare it to tell when
  // to rebuild them.
  const auto version = input.bindingsVersion();
  // Setting a binding replaces the old list, default included, and keeps the order given. Of the
  // three names here two are known, so two keys remain.
  input.SetBinding(Input::kBackAction, {"Backspace", "NoSuchKey", "AC Back"});
  EXPECT_NE(input.bindingsVersion(), version);
  EXPECT_EQ(input.BoundKeyNames(Input::kBackAction), (std::vector<std::string>{"Backspace", "AC Back"}))
      << "an unknown name is dropped";
  ASSERT_EQ(input.BoundKeys(Input::kBackAction).size(), 2u);
  EXPECT_EQ(input.BoundKeys(Input::kBackAction)[0], Key(SDL_SCANCODE_BACKSPACE));

  const struct {
    SDL_Scancode key;
    bool back;
  } presses[] = {{SDL_SCANCODE_ESCAPE, false}, {SDL_SCANCODE_BACKSPACE, true}, {SDL_SCANCODE_AC_BACK, true}};
  // Escape was only the default, so it no longer goes back once the binding leaves it out.
  for (const auto& p : presses) {
    SCOPED_TRACE(static_cast<int>(p.key));
    Frame({KeyEvent(SDL_KEYDOWN, p.key)});
    EXPECT_EQ(input.BackDown(), p.back);
    // The key is lifted so that it can be pressed anew. The last check of this test relies on it,
    // as it presses the phone's back key a second time.
    Frame({KeyEvent(SDL_KEYUP, p.key)});
  }
  // The phone's back key goes back even when no binding names it.
  input.SetBinding(Input::kBackAction, {"Backspace"});
  Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK)});
  EXPECT_TRUE(input.BackDown());
}

TEST_F(InputTest, TiltActionSetsAccelerationUntilChanged) {
  struct Case {
    std::vector<std::string> args;
    Vec3 expected;
  };
  // A missing y is 0, and a missing z is filled in to give a length of 1 g, pointing away from the
  // viewer: for 0.3 it is -sqrt(1 - 0.09), about -0.954. For 1.5 nothing is left under the root,
  // so z is 0 while x keeps its value unclamped. A z that is given is used as it stands.
  const Case cases[] = {
      {{"0.3"}, {0.3f, 0.0f, -std::sqrt(0.91f)}},
      {{"0.6", "-0.8"}, {0.6f, -0.8f, 0.0f}},
      {{"-0.25", "0.5", "-0.1"}, {-0.25f, 0.5f, -0.1f}},
      {{"1.5"}, {1.5f, 0.0f, 0.0f}},
  };
  // The tilt is not cleared between cases; each action replaces the one before.
  for (const Case& c : cases) {
    EXPECT_TRUE(input.TakeScriptAction(Action("tilt", c.args)));
    Frame();
    const Vec3 a = input.acceleration();
    EXPECT_NEAR(a.x, c.expected.x, 1e-6f) << c.args[0];
    EXPECT_NEAR(a.y, c.expected.y, 1e-6f) << c.args[0];
    EXPECT_NEAR(a.z, c.expected.z, 1e-6f) << c.args[0];
  }
  // Holds against the emulation keys and a bad value, until the next tilt.
  EXPECT_TRUE(input.TakeScriptAction(Action("tilt", {"0.4"})));
  Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A)});
  Frame();
  EXPECT_FLOAT_EQ(input.acceleration().x, 0.4f);
  // A value that is not a number is still taken, so the action counts as handled, but the tilt in
  // force stays.
  EXPECT_TRUE(input.TakeScriptAction(Action("tilt", {"abc"})));
  EXPECT_FLOAT_EQ(input.acceleration().x, 0.4f);
  input.ClearAccelerationOverride();
  Frame();
  // A has been held since it was pressed above, so once the override is gone the key tilt shows,
  // which is to the left and therefore negative.
  EXPECT_LT(input.acceleration().x, 0.0f);
}

// The keys stand in for an accelerometer: x moves at a fixed rate towards the held side, and z is
// worked out from it so that the vector keeps a length of 1.
TEST_F(InputTest, TiltKeysRollTowardsTheirSideAndBack) {
  EXPECT_EQ(input.acceleration(), Vec3(0.0f, 0.0f, -1.0f));
  Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D)});  // 3 g/s for 0.1 s
  EXPECT_NEAR(input.acceleration().x, 0.3f, 1e-5f);
  EXPECT_NEAR(input.acceleration().z, -std::sqrt(1.0f - 0.09f), 1e-5f);
  // Unclamped, five more frames would bring x to 0.3 + 5 * 0.3 = 1.8.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FLOAT_EQ(input.acceleration().x, 1.0f);  // stops at the largest tilt
  Frame({KeyEvent(SDL_KEYUP, SDL_SCANCODE_D)});
  EXPECT_NEAR(input.acceleration().x, 0.7f, 1e-5f);
  // The way back runs 0.7, 0.4, 0.1 and then 0, where the last step is cut short. Without that cut
  // x would swing to -0.2.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_NEAR(input.acceleration().x, 0.0f, 1e-5f);
  Frame();
  EXPECT_FLOAT_EQ(input.acceleration().x, 0.0f);  // level, no overshoot

  // The tilt keys are looked up by name while running, so a change to the config works without
  // building a new Input.
  input.config().tiltLeftKey = "Q";
  Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A)});
  EXPECT_NEAR(input.acceleration().x, -0.3f, 1e-5f);
  // Both sides held cancel out and roll back to level.
  Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D)});
  // Q is still held at -0.3. With D down as well the target is level, and one step of 0.3 reaches
  // it.
  EXPECT_NEAR(input.acceleration().x, 0.0f, 1e-5f);
}

// The stick sets the tilt directly, without the 3 g/s limit of the keys, which could only have
// reached 0.3 in this one frame.
TEST_F(InputTest, ControllerStickTiltsAtOnce) {
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.which = 3;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // Half of the axis range: -16384 / 32768 = -0.5.
  axis.caxis.value = -16384;
  Frame({axis});
  EXPECT_NEAR(input.acceleration().x, -0.5f, 1e-3f);
  axis.caxis.value = 1000;  // inside the dead zone: the keys rule again, rolling back
  Frame({axis});
  // The roll starts from where the stick left the tilt, -0.5 + 0.3 = -0.2, so letting go does not
  // make it jump.
  EXPECT_NEAR(input.acceleration().x, -0.2f, 1e-3f);
}

// Buttons are numbered from 1, where 1 is A and 2 is B. Only the first controller is read.
TEST_F(InputTest, ControllerButtonsOneAndTwoOfTheFirstController) {
  Frame({ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_A)});
  EXPECT_TRUE(input.GetControllerButton(1));
  EXPECT_FALSE(input.GetControllerButton(2));
  Frame({ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_B)});
  EXPECT_TRUE(input.GetControllerButton(1));  // held, not just pressed
  EXPECT_TRUE(input.GetControllerButton(2));
  Frame({ControllerButton(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_A)});
  EXPECT_FALSE(input.GetControllerButton(1));
  EXPECT_TRUE(input.GetControllerButton(2));
  EXPECT_FALSE(input.GetControllerButton(3));

  // A second controller does not count while the first is there.
  Frame({ControllerButton(SDL_CONTROLLERBUTTONDOWN, 8, SDL_CONTROLLER_BUTTON_A),
         ControllerButton(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_B)});
  EXPECT_EQ(input.controllerCount(), 2);
  // Controller 8 holds A, but 7 is still the first one and has released everything.
  EXPECT_FALSE(input.GetControllerButton(1));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 7;
  Frame({removed});
  EXPECT_EQ(input.controllerCount(), 1);
  // With 7 gone, 8 becomes the first controller. Its A button went down earlier and has been
  // remembered, so it reads as held without a new event.
  EXPECT_TRUE(input.GetControllerButton(1));
}

TEST_F(InputTest, MouseButtonsAndPointerEvents) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 50;
  SDL_Event fromTouch = down;  // SDL's copy of a finger: dropped
  // SDL also reports a finger as a mouse with this id. Counting both would turn one tap into two
  // pointers.
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  fromTouch.button.button = SDL_BUTTON_RIGHT;
  // Injected before the mouse event, yet listed after it below: device events come first in a
  // frame, then the injected ones, which carry a flag to tell them apart.
  input.InjectPointer({4, PointerKind::Down, Vec2(5.0f, 6.0f)});
  Frame({down, fromTouch});
  EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
  EXPECT_TRUE(input.GetMouseButton(MouseButton::Left));
  EXPECT_FALSE(input.GetMouseButton(MouseButton::Right));
  EXPECT_EQ(input.mousePosition(), Vec2(100.0f, 50.0f));
  ASSERT_EQ(input.pointerEvents().size(), 2u);
  EXPECT_EQ(input.pointerEvents()[0].id, kMousePointerId);
  EXPECT_FALSE(input.pointerEvents()[0].injected);
  EXPECT_EQ(input.pointerEvents()[1].id, 4);
  EXPECT_TRUE(input.pointerEvents()[1].injected);
  EXPECT_EQ(input.pointerEvents()[1].position, Vec2(5.0f, 6.0f));

  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  // An idle frame between press and release shows that GetMouseButtonDown lasts one frame while
  // GetMouseButton holds.
  Frame();
  EXPECT_FALSE(input.GetMouseButtonDown(MouseButton::Left));
  EXPECT_TRUE(input.GetMouseButton(MouseButton::Left));
  Frame({up});
  EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
  EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
  ASSERT_EQ(input.pointerEvents().size(), 1u);
  EXPECT_EQ(input.pointerEvents()[0].kind, PointerKind::Up);
}

TEST_F(InputTest, AccelerometerReadsGravityInScreenAxes) {
  struct Case {
    ScreenOrientation orientation;
    Vec3 expected;
  };
  // Held upright in portrait, the device reports +g on its y axis.
  const float upright[3] = {0.0f, SDL_STANDARD_GRAVITY, 0.0f};
  // The reading is negated and divided by standard gravity, so +g on y becomes -1. It is then
  // turned with the screen: in landscape the same pull lies along +x. An unknown orientation is
  // treated as portrait.
  const Case cases[] = {
      {ScreenOrientation::Unknown, {0, -1, 0}},
      {ScreenOrientation::Portrait, {0, -1, 0}},
      {ScreenOrientation::PortraitFlipped, {0, 1, 0}},
      {ScreenOrientation::Landscape, {1, 0, 0}},
      {ScreenOrientation::LandscapeFlipped, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    const Vec3 a = AccelerationForScreen(upright, c.orientation);
    EXPECT_NEAR(glm::distance(a, c.expected), 0.0f, 1e-6f) << static_cast<int>(c.orientation);
  }

  // Nothing is assumed about a sensor before its first reading arrives.
  EXPECT_FALSE(input.hasAccelerometer());
  SDL_Event reading{};
  reading.type = SDL_SENSORUPDATE;
  reading.sensor.data[2] = SDL_STANDARD_GRAVITY;  // lying flat, face up
  Frame({reading, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D)});
  EXPECT_TRUE(input.hasAccelerometer());
  // If the keys still counted, D would have brought x to 0.3 in this frame.
  EXPECT_NEAR(glm::distance(input.acceleration(), Vec3(0, 0, -1)), 0.0f, 1e-6f);  // the keys no longer tilt
}

TEST(InputEngineTest, APolledQuitIsReportedForTheRunnerAndListenersSeeEvents) {
  Engine engine(ProjectSettings::Defaults({}));
  Input& input = engine.AddService<Input>(InputConfig{.headless = true, .openDevices = false});
  int seen = 0;
  // The lambda holds a reference to the local counter, so the listener is removed by its id once
  // the counting is done.
  const int id = input.backend().AddEventListener([&](const SDL_Event& e) { seen += e.type == SDL_KEYDOWN; });
  SDL_Event key = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  // Goes through SDL's own queue instead of HandleEvent, so that the polling inside engine.Frame
  // is tested too. SDL_PushEvent returns 1 when the event was queued.
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  engine.Frame(kFrame);
  EXPECT_TRUE(input.GetKeyDown(Key(SDL_SCANCODE_SPACE)));
  EXPECT_EQ(seen, 1);
  input.backend().RemoveEventListener(id);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // The quit waits in SDL's queue and is not noticed until the next frame polls it.
  EXPECT_FALSE(input.quitRequested());
  engine.Frame(kFrame);
  EXPECT_TRUE(input.quitRequested()) << "the runner ends the run after this frame";
  EXPECT_FALSE(engine.quitRequested()) << "the input does not stop the engine behind the runner's back";
  EXPECT_EQ(seen, 1);
}

SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Window 1 is only a number here; the pause test that uses it creates no window.
SDL_Event WindowEvent(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = 1;
  return e;
}

// Focus, minimising and the background are separate reasons to pause, and the app runs again only
// when none is left. A window that is restored but not yet focused therefore stays paused.
// Headless runs ignore focus, or their hidden window would stop them.
TEST(InputEngineTest, LosingFocusMinimisingOrTheBackgroundPauseUntilAllAreBack) {
  // Each event lands in its own frame; paused frames must still see the way back.
  const struct {
    const char* name;
    bool headless;
    std::vector<std::pair<SDL_Event, bool>> steps;  // event, paused after it
  } cases[] = {
      {"focus", false, {{WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true}, {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false}}},
      {"minimised, then unfocused",
       false,
       {{WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
        {WindowEvent(SDL_WINDOWEVENT_RESTORED), true},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false}}},
      {"background",
       false,
       {{AppEvent(SDL_APP_WILLENTERBACKGROUND), true}, {AppEvent(SDL_APP_DIDENTERFOREGROUND), false}}},
      {"a headless run's hidden window", true, {{WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so that a pause reason cannot carry over to the next.
    Engine engine(ProjectSettings::Defaults({}));
    Input& input = engine.AddService<Input>(InputConfig{.headless = c.headless, .openDevices = false});
    ASSERT_TRUE(engine.Frame(kFrame));
    for (const auto& [event, paused] : c.steps) {
      input.backend().HandleEvent(event);
      engine.Frame(kFrame);
      EXPECT_EQ(engine.appPaused(), paused) << static_cast<int>(event.window.event);
      // The first Frame takes in the event; the second shows the lasting effect. While paused it
      // returns false and leaves the clock as it was, otherwise it returns true and time moves on.
      const double before = engine.time().unscaledTime();
      EXPECT_EQ(engine.Frame(kFrame), !paused) << "a frame runs only while not paused";
      EXPECT_EQ(engine.time().unscaledTime() == before, paused) << "no clock runs while paused";
    }
  }
}

TEST(InputDevicesTest, StartsWithoutAnyDevice) {
  // Unlike in the fixture, openDevices keeps its default here. Input must then settle on a level
  // tilt and the logical size.
  Input input{InputConfig{.headless = true}};
  for (int i = 0; i < 3; ++i) input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetControllerButton(1));
  EXPECT_EQ(input.acceleration(), Vec3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(input.windowSize(), Vec2(1280.0f, 720.0f));
}

TEST(InputWindowTest, FingersScaleToTheWindow) {
  // The final 0 keeps a driver that is already set in the environment. The dummy driver lets the
  // test run without a display.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("input", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    // The inner scope destroys Input before the window and the video subsystem are shut down.
    Input input{InputConfig{.openDevices = false}};
    SDL_Event down = FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
    // The id ties the finger to the 640x480 window: 0.5 * 640 = 320 and 0.25 * 480 = 120.
    down.tfinger.windowID = SDL_GetWindowID(window);
    input.backend().HandleEvent(down);
    input.BeginFrame(kFrame);
    EXPECT_EQ(input.windowSize(), Vec2(640.0f, 480.0f));
    EXPECT_EQ(input.FindTouch(1)->position, Vec2(320.0f, 120.0f));
    // This event names no window, yet it still scales by the same size: 0.5 * 480 = 240.
    input.backend().HandleEvent(FingerEvent(SDL_FINGERMOTION, 1, 0.5f, 0.5f));
    input.BeginFrame(kFrame);
    EXPECT_EQ(input.FindTouch(1)->position, Vec2(320.0f, 240.0f));
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace stuntline
