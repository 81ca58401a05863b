/*
 * Plays animation clips through a whole engine, in steps of a sixtieth of a second, and checks the
 * poses, field values and state names that come out. The fixture builds an engine on the test data
 * and registers the classes; Make attaches an animator, Play picks its state and Run lets frames
 * pass. The last two tests leave playback out and call the loader directly, one with malformed
 * texts and one with the game's own clip files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/anim/AnimClasses.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClasses.h"

namespace stuntline {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>(ProjectSettings::Load(STUNTLINE_TEST_DATA).value());
    // The UI classes are needed beside the animation ones, because clips name Text fields and the
    // loader looks component classes up in this registry.
    RegisterUiClasses(engine->registry());
    RegisterAnimClasses(engine->registry());
    RegisterAnimAssets(*engine);
  }
  Animator& Make(Object& o, const std::string& controller = "Probe") {
    auto* animator = o.AddComponent<Animator>();
    animator->controller = engine->LoadAsset<AnimationController>(controller);
    return *animator;
  }
  void Run(double seconds) {
    // Rounds to the nearest whole frame, so a quotient that falls just short of one does not lose
    // it: 0.25 seconds gives 15 frames.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) engine->Frame(kFrame);
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(AnimatorTest, PlayingAStateAgainRestartsItFromItsStart) {
  Object& label = engine->CreateObject("Label");
  Animator& animator = Make(label);
  animator.Play("Grow");
  EXPECT_FLOAT_EQ(label.localScale().x, 1.0f);  // the first pose shows at once
  Run(0.5);
  // Grow takes the scale evenly from 1 to 2 in one second, so 30 frames reach 1.5 and, after the
  // restart, 15 frames reach 1.25.
  EXPECT_NEAR(label.localScale().x, 1.5f, 1e-3f);
  EXPECT_TRUE(animator.IsPlaying("Grow"));

  animator.Play("Grow");
  // No frame has run since the second Play, so Play itself has to write the first pose and clear
  // the time.
  EXPECT_FLOAT_EQ(label.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(animator.time(), 0.0f);
  Run(0.25);
  EXPECT_NEAR(label.localScale().x, 1.25f, 1e-3f);
  Run(1.0);  // a state that does not loop holds its last pose
  EXPECT_FLOAT_EQ(label.localScale().x, 2.0f);
  // A finished state stops counting as playing but stays the current one, so the two calls differ
  // from here on.
  EXPECT_FALSE(animator.IsPlaying("Grow"));
  EXPECT_EQ(animator.currentState(), "Grow");
  // From part-way through.
  animator.Play("Grow", 0, 0.5f);
  // A start of 0.5 lands on 1.5. Grow lasts one second, so this value does not show whether the
  // argument is in seconds or a share of the length.
  EXPECT_NEAR(label.localScale().x, 1.5f, 1e-5f);
}

TEST_F(AnimatorTest, DisabledControllerHoldsItsPoseAndScaledTimeDrivesIt) {
  Object& wheel = engine->CreateObject("Wheel");
  Animator& animator = Make(wheel);
  animator.Play("Spin");
  Run(0.5);
  const Vec3 held = wheel.localEulerAngles();
  // Spin turns 180 degrees a second, so half a second gives 90 and a full turn takes two seconds.
  EXPECT_NEAR(held.z, 90.0f, 0.5f);

  animator.SetEnabled(false);
  Run(0.5);
  // Compared exactly, without a tolerance, since no frame may write the pose while the animator is
  // disabled.
  EXPECT_EQ(wheel.localEulerAngles(), held);
  animator.Play("Spin");  // a disabled controller takes the state but does not move
  EXPECT_EQ(wheel.localEulerAngles(), held);
  animator.SetEnabled(true);
  Run(0.5);
  // The Play made while disabled started the state afresh, so this half second reaches 90 again.
  // Had it gone on from the held pose, the angle would be 180.
  EXPECT_NEAR(wheel.localEulerAngles().z, 90.0f, 0.5f);

  engine->time().timeScale = 0.0f;
  Run(0.5);
  // Frames still run at scale 0 but add no game time, so the angle stays.
  EXPECT_NEAR(wheel.localEulerAngles().z, 90.0f, 0.5f);
  engine->time().timeScale = 0.5f;
  Run(4.0);  // two seconds of game time: a full turn more
  EXPECT_NEAR(wheel.localEulerAngles().z, 90.0f, 0.5f);
  EXPECT_TRUE(animator.IsPlaying("Spin"));

  // One that runs in real time goes on while the game stands still.
  animator.unscaledTime = true;
  engine->time().timeScale = 0.0f;
  Run(0.5);
  // Thirty frames of real time add 90 degrees to the 90 already there, although the time scale is
  // 0.
  EXPECT_NEAR(wheel.localEulerAngles().z, 180.0f, 0.5f);
}

TEST_F(AnimatorTest, ActiveTrackTogglesAChildAndTheDefaultStateWaitsForEnabling) {
  Object& checkpoint = engine->CreateObject("3");
  Object& pole = engine->CreateObject("Pole", &checkpoint);
  // The flag is a grandchild of the animated object, so the track has to reach below the direct
  // children.
  Object& flag = engine->CreateObject("Flag", &pole);
  Animator& animator = Make(checkpoint);
  animator.defaultState = "RaiseFlag";
  animator.SetEnabled(false);  // switched on when a wheel reaches the checkpoint
  Run(1.0);
  EXPECT_TRUE(flag.activeSelf());
  EXPECT_EQ(animator.currentState(), "");

  animator.SetEnabled(true);
  // One frame after enabling is enough to enter the default state and apply its first pose, which
  // hides the flag.
  engine->Frame(kFrame);
  EXPECT_EQ(animator.currentState(), "RaiseFlag");
  EXPECT_FALSE(flag.activeSelf());
  // Counted from enabling, the flag is still hidden after 25 frames and back after 37, so it
  // returns at roughly half a second.
  Run(0.4);
  EXPECT_FALSE(flag.activeSelf());
  Run(0.2);
  EXPECT_TRUE(flag.activeSelf());
  EXPECT_TRUE(flag.activeInHierarchy());
}

TEST_F(AnimatorTest, TracksWriteRegisteredFieldsOfComponents) {
  Object& label = engine->CreateObject("FlipLabel");
  auto* text = label.AddComponent<Text>();
  auto* rect = label.AddComponent<RectTransform>();
  // Set before anything plays, as this is the rest position SlideIn is measured from.
  rect->anchoredPosition = {10, 20};
  Animator& animator = Make(label);

  animator.Play("Fade");
  EXPECT_EQ(text->color, (Color{1, 0.5f, 0, 1}));
  Run(0.5);
  // Fade takes the alpha from 1 to 0 in a second and keeps the other channels, so green stays at
  // 0.5.
  EXPECT_NEAR(text->color.a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(text->color.g, 0.5f);
  Run(0.6);
  EXPECT_FLOAT_EQ(text->color.a, 0.0f);

  // A relative track slides from the rest position, however often it restarts.
  animator.Play("SlideIn");
  // The track begins 100 below the rest position: 20 - 100 = -80.
  EXPECT_EQ(rect->anchoredPosition, Vec2(10, -80));
  Run(0.25);
  // An even slide would be at exactly -30 here, halfway between -80 and 20.
  EXPECT_GT(rect->anchoredPosition.y, -30.0f);  // eased out: most of the way at half time
  animator.Play("SlideIn");
  // The restart comes in mid-slide. Measured from where it was caught, say y = -20, the slide
  // would begin at -120 and end in the wrong place.
  EXPECT_EQ(rect->anchoredPosition, Vec2(10, -80));
  Run(0.6);
  EXPECT_EQ(rect->anchoredPosition, Vec2(10, 20));
}

TEST_F(AnimatorTest, BrokenFileLogsOneLineAndItsAnimatorPlaysNothing) {
  Object& icon = engine->CreateObject("Gift");
  icon.SetLocalScale({3, 3, 3});
  // Capturing spans both loads and both plays, so an extra line from any of them spoils the count
  // below.
  testing::internal::CaptureStderr();
  Animator& first = Make(icon, "Broken");
  Animator& second = Make(icon, "Broken");  // the same file again: the cache has it
  first.Play("Pop");
  second.Play("Pop");
  Run(1.0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("Broken.anim.json: states.Pop.tracks[0].keys[1].t: keys must be in time order"),
            std::string::npos)
      << log;
  EXPECT_EQ(first.currentState(), "");
  // The scale set before loading survives, so the failed clip wrote no pose.
  EXPECT_EQ(icon.localScale(), Vec3(3, 3, 3));
}

TEST_F(AnimatorTest, MalformedClipsNameWhereTheyGoWrong) {
  // Pairs a clip text with a part of the error it must produce. Only that part is searched for, so
  // the wording around it may change.
  struct Case {
    const char* text;
    const char* where;
  };
  const Registry& registry = engine->registry();
  for (const Case& c : {
           Case{R"({"version": 1, "states": {"A": {"tracks": [)", "not valid JSON"},
           Case{R"({"states": {"A": {"tracks": []}}})", "x: version"},
           Case{R"({"version": 1, "states": {"A": {"tracks": [{"property": "size", "keys": []}]}}})",
                "states.A.tracks[0].property: unknown property \"size\""},
           Case{R"({"version": 1, "states": {"A": {"tracks": [{"component": "Txt", "field": "color",
                "keys": [{"t": 0, "value": 1}]}]}}})",
                "states.A.tracks[0].component: no component class \"Txt\""},
           Case{R"({"version": 1, "states": {"A": {"tracks": [{"component": "Text", "field": "text",
                "keys": [{"t": 0, "value": 1}]}]}}})",
                "states.A.tracks[0].field: \"text\" is not a number"},
           Case{R"({"version": 1, "states": {"A": {"tracks": [{"property": "position",
                "keys": [{"t": 0, "value": [1, 2]}]}]}}})",
                "states.A.tracks[0].keys[0].value: expected 3 numbers, got 2"},
           Case{R"({"version": 1, "states": {"A": {"tracks": [{"property": "scale",
                "keys": [{"t": 0, "value": 1, "ease": "bounce"}]}]}}})",
                "states.A.tracks[0].keys[0].ease: unknown ease \"bounce\""},
       }) {
    std::string error;
    // The "x" is the label that stands for a file name in the message, as the "x: version" case
    // shows.
    EXPECT_EQ(AnimationController::Parse(c.text, "x", &registry, error), nullptr) << c.text;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
}

TEST_F(AnimatorTest, TheGamesClipsLoadWithTheirStates) {
  struct Case {
    const char* controller;
    const char* state;
    bool loop;
  };
  const Registry& registry = engine->registry();
  for (const Case& c : {Case{"FlipText", "FlipTextAmin", false}, Case{"GiftIcon", "GiftIconDestroyAnim", false},
                        Case{"ReviewMessage", "ReviewAnim", true}, Case{"CheckpointFlag", "FlagRaise", false},
                        Case{"StarMarker", "StarMarkerPop", false}, Case{"Panel", "PanelEnter", false}}) {
    const std::filesystem::path file =
        std::filesystem::path(STUNTLINE_ASSET_DIR) / AnimationController::FilePath(c.controller);
    std::string error;
    auto controller = AnimationController::Load(file, &registry, error);
    // The pointer is used straight after, so a failure has to end the test; the clips later in the
    // list then go unchecked.
    ASSERT_NE(controller, nullptr) << error;
    const AnimationState* state = controller->FindState(c.state);
    ASSERT_NE(state, nullptr) << c.controller << " has no " << c.state;
    EXPECT_EQ(state->loop, c.loop) << c.state;
    EXPECT_GT(state->length, 0.0f) << c.state;
  }
}

}  // namespace
}  // namespace stuntline
