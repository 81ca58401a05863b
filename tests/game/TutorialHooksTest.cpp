// The tutorial course's control hooks: each hides its own prompt, and the
// brake, lean and jump hooks resume the game only when no other prompt that
// holds it still is showing.
#include "BikeTestKit.h"

#include <string>

#include "bike/SoundManger.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "state/GlobalVariable.h"

namespace stuntline::test {
namespace {

// The fixture adds four tutorial prompts and a sound manager to the bike kit. Each test freezes
// the game with a time scale of 0, calls a hook on the input system as a control press would, and
// then reads the prompts, the time scale and the engine sound. The hooks find the prompts through
// GameManager and the sound through SoundManger, so both must be set up first.
class TutorialHooksTest : public BikeFixture {
 protected:
  void SetUp() override {
    MakeBike();
    gm = engine.CreateObject("GameManager").AddComponent<GameManager>();
    // Each pair ties a GameManager field to the name of the object made for it, so one loop fills
    // all four.
    for (auto [field, name] : {std::pair{&gm->AccePanel, "AccePanel"}, std::pair{&gm->BrackPanel, "BrackPanel"},
                               std::pair{&gm->LeftRightPanel, "LeftRightPanel"}, std::pair{&gm->JumpPanel, "JumpPanel"}})
      *field = Ref<Object>(&engine.CreateObject(name));
    Object& sounds = engine.CreateObject("Sounds");
    engineSound = sounds.AddComponent<AudioSource>();
    sounds.AddComponent<SoundManger>();
    // The manager publishes its instance during this frame. The engine source is assigned
    // afterwards, so it replaces whatever the manager's own lookup stored.
    Frames(1);
    ASSERT_NE(SoundManger::instance.Get(), nullptr);
    SoundManger::instance->engineSound = Ref<AudioSource>(engineSound);
    // Course 0 is the tutorial; on course 4 the last test expects the hooks to do nothing.
    GlobalVariable::SelectedLevel = 0;
  }

  GameManager* gm = nullptr;
  AudioSource* engineSound = nullptr;
};

TEST_F(TutorialHooksTest, EachHookResumesTheGameOnlyWhenNoOtherPromptHoldsIt) {
  const struct {
    const char* hook;
    bool brakeShown, jumpShown;
    bool resumes;
  } cases[] = {
      {"TutorialAccelerate", false, false, false},  // the throttle prompt never resumes
      {"TutorialBrake", false, false, true},
      {"TutorialBrake", true, false, true},  // its own prompt: hidden first
      {"TutorialBrake", false, true, false},
      {"TutorialLeftRight", false, false, true},
      {"TutorialLeftRight", true, false, false},
      {"TutorialLeftRight", false, true, false},
      {"TutorialJump", false, false, true},
      {"TutorialJump", false, true, true},  // its own prompt
      {"TutorialJump", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hook) + (c.brakeShown ? " brake prompt" : "") + (c.jumpShown ? " jump prompt" : ""));
    // The throttle and lean prompts show in every row, yet the brake and jump hooks still resume
    // in some of them. This proves that those two prompts don't hold the game.
    for (Object* panel : {gm->AccePanel.Get(), gm->LeftRightPanel.Get()}) panel->SetActive(true);
    gm->BrackPanel->SetActive(c.brakeShown);
    gm->JumpPanel->SetActive(c.jumpShown);
    engine.time().timeScale = 0;  // as the tutorial zone left it
    // Rows share one engine, so the sound a resuming row started is stopped before the next hook
    // runs.
    engineSound->Stop();
    const std::string hook = c.hook;
    if (hook == "TutorialAccelerate") inputSystem->TutorialAccelerate();
    if (hook == "TutorialBrake") inputSystem->TutorialBrake();
    if (hook == "TutorialLeftRight") inputSystem->TutorialLeftRight();
    if (hook == "TutorialJump") inputSystem->TutorialJump();
    // The lean prompt is the fallback of this chain, so a hook added to the table needs its own
    // branch here.
    const Object* own = hook == "TutorialAccelerate" ? gm->AccePanel.Get()
                        : hook == "TutorialBrake"    ? gm->BrackPanel.Get()
                        : hook == "TutorialJump"     ? gm->JumpPanel.Get()
                                                     : gm->LeftRightPanel.Get();
    EXPECT_FALSE(own->activeSelf()) << "its own prompt is hidden";
    EXPECT_EQ(engine.time().timeScale, c.resumes ? 1.0f : 0.0f);
    EXPECT_EQ(engineSound->isPlaying(), c.resumes) << "the engine starts again with the game";
  }
}

TEST_F(TutorialHooksTest, WithTheSoundOffTheGameResumesSilently) {
  prefs->SetInt("Sound", 0);
  // Both prompts that can hold the game are put away, so the lean hook must resume it and the
  // setting affects only the sound.
  gm->BrackPanel->SetActive(false);
  gm->JumpPanel->SetActive(false);
  engine.time().timeScale = 0;
  inputSystem->TutorialLeftRight();
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_FALSE(engineSound->isPlaying());
}

TEST_F(TutorialHooksTest, OnAnyOtherCourseTheHooksDoNothing) {
  GlobalVariable::SelectedLevel = 4;
  // On the tutorial course these same prompts would let the brake hook resume the game, so the
  // course number alone makes the difference here.
  gm->BrackPanel->SetActive(true);
  gm->JumpPanel->SetActive(false);
  engine.time().timeScale = 0;
  inputSystem->TutorialBrake();
  EXPECT_TRUE(gm->BrackPanel->activeSelf());
  EXPECT_EQ(engine.time().timeScale, 0.0f);
}

}  // namespace
}  // namespace stuntline::test
