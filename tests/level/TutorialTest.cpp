// The tutorial course: the throttle prompt a second into the ride, the zones
// that freeze the ride and leave only their control to press, once a run, and
// the pause button and back key held off while a prompt is up.
#include <set>
#include <string>

#include "LevelTestKit.h"
#include "bike/SoundManger.h"
#include "level/CanvasManager.h"
#include "level/GameManager.h"
#include "level/TutorialScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "state/GameText.h"
#include "state/GlobalVariable.h"

namespace stuntline::test {
namespace {

// Rides the tutorial course in a small hand-built scene, stepping frames and reading back which
// prompts and buttons show. MakeManager has to come first in a test, since Prompts and Buttons
// read through the manager it stores. Zones are set off either by calling their trigger handler
// directly or by rolling a wheel into them. The engine's time scale is shared state: a zone's
// prompt sets it to 0, and the tests put it back to 1 themselves, standing in for the player's
// answer.
class TutorialCourse : public LevelFixture {
 protected:
  TutorialCourse() {
    input = &engine->AddService<Input>(InputConfig{.headless = true, .openDevices = false});
    // The selected level is global and outlives a test, so each test sets it afresh.
    GlobalVariable::SelectedLevel = 0;
    GameText::Load(std::filesystem::path(STUNTLINE_ASSET_DIR) / "strings", {"en"});
  }
  // The course manager with its five buttons and four prompts, each with its line; made live last.
  GameManager& MakeManager() {
    // The holder is created dormant so that the buttons, prompts and timer are all wired before
    // Announce brings the manager to life.
    Object& holder = engine->CreateDormant("GameManager", nullptr);
    gm = holder.AddComponent<GameManager>();
    for (auto [field, name] : {std::pair{&gm->JumpButton, "Jump"}, std::pair{&gm->LeftButton, "LeanBack"},
                               std::pair{&gm->RightButton, "LeanForward"}, std::pair{&gm->AcceButton, "Accelerate"},
                               std::pair{&gm->BrackButton, "Brake"}})
      *field = Ref<Button>(&MakeButton(name));
    for (auto [field, name] : {std::pair{&gm->AccePanel, "AccePanel"}, std::pair{&gm->BrackPanel, "BrackPanel"},
                               std::pair{&gm->LeftRightPanel, "LeftRightPanel"}, std::pair{&gm->JumpPanel, "JumpPanel"}}) {
      Object& prompt = Make(name);
      // The text goes on a child, where the string table test looks for it, and the prompt is
      // hidden afterwards so that a ride begins with no prompt up.
      Make("Text", &prompt).AddComponent<Text>();
      prompt.SetActive(false);
      *field = Ref<Object>(&prompt);
    }
    gm->TimeText = Ref<Object>(&Make("Timer"));
    engine->Announce(holder);
    return *gm;
  }
  // A zone: a trigger box across the track with the zone's script.
  Object& MakeZone(const std::string& name, float x = 0) {
    Object& zone = Make(name);
    zone.SetPosition(Vec3(x, 1, 0));
    auto* box = zone.AddComponent<BoxCollider>();
    box->SetSize(Vec3(1, 2, 4));
    box->SetTrigger(true);
    zone.AddComponent<TutorialScript>();
    return zone;
  }
  // Runs one frame itself before wiring the source, so a test that calls this is one frame further
  // into its ride than its own Frames calls add up to.
  AudioSource& MakeEngineSound() {
    Object& holder = Make("SoundManager");
    auto* sounds = holder.AddComponent<SoundManger>();
    auto* source = Make("EngineSound").AddComponent<AudioSource>();
    Frames(1);
    sounds->engineSound = Ref<AudioSource>(source);
    return *source;
  }
  // The buttons that show and the ones that can be pressed, by name.
  std::string Buttons(bool clickable) const {
    std::string out;
    // The order of this list fixes the order of names in the result, and the expected strings
    // follow it. A hidden button is left out even if it is still interactable.
    for (const Ref<Button>* b : {&gm->AcceButton, &gm->BrackButton, &gm->LeftButton, &gm->RightButton, &gm->JumpButton})
      if ((*b)->object().activeSelf() && (!clickable || (*b)->interactable)) out += (out.empty() ? "" : " ") + (*b)->object().name();
    return out;
  }
  std::string Prompts() const {
    std::string out;
    for (const Ref<Object>* p : {&gm->AccePanel, &gm->BrackPanel, &gm->LeftRightPanel, &gm->JumpPanel})
      if ((*p)->activeSelf()) out += (out.empty() ? "" : " ") + (*p)->name();
    return out;
  }

  Input* input = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(TutorialCourse, TheThrottlePromptComesASecondIntoTheRideWithItsLineFromTheStringTable) {
  MakeManager();
  // Thirty frames stop short of the one-second mark, and the 35 after them go past it with some to
  // spare, so the exact frame of the prompt is not pinned down.
  Frames(30);
  EXPECT_EQ(Prompts(), "");
  EXPECT_EQ(Buttons(false), "Accelerate");
  EXPECT_EQ(Buttons(true), "") << "the throttle waits for its prompt";
  Frames(35);
  EXPECT_EQ(Prompts(), "AccePanel");
  EXPECT_EQ(Buttons(true), "Accelerate");
  // Unlike a zone's prompt, the throttle prompt leaves time running.
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  for (auto [prompt, key] : {std::pair{&gm->AccePanel, "promptThrottle"}, std::pair{&gm->BrackPanel, "promptBrake"},
                             std::pair{&gm->LeftRightPanel, "promptLean"}, std::pair{&gm->JumpPanel, "promptJump"}}) {
    // Three of the four prompts are still hidden here, so the search has to include inactive
    // objects.
    const std::string line = (*prompt)->GetComponentInChildren<Text>(true)->GetText();
    EXPECT_EQ(line, GameText::Get(key));
    // A lookup that handed back the key for a missing line would pass the equality above, so the
    // key itself is ruled out too.
    EXPECT_NE(line, key) << "the shipped table has the prompt's line";
  }
}

TEST_F(TutorialCourse, EachZoneFreezesTheRideAndLeavesOnlyItsControlToPress) {
  const struct {
    const char* zone;
    const char* prompt;
    const char* shown;
    const char* clickable;
  } cases[] = {
      {"BrakePoint", "BrackPanel", "Accelerate Brake", "Brake"},
      // Lean forward shows, but only lean back answers the prompt.
      {"LeftRightPoint", "LeftRightPanel", "Accelerate LeanBack LeanForward", "LeanBack"},
      {"JumpPoint", "JumpPanel", "Accelerate Jump", "Jump"},
      {"Checkpoint", "", "Accelerate", "Accelerate"},  // a zone of another name does nothing
  };
  MakeManager();
  AudioSource& engineSound = MakeEngineSound();
  Frames(65);  // past the throttle prompt
  gm->AccePanel->SetActive(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    // As the ride reaches the zone: the first controls handed over, the rest hidden, the engine running.
    for (const Ref<Button>* b : {&gm->JumpButton, &gm->LeftButton, &gm->RightButton, &gm->BrackButton})
      (*b)->object().SetActive(false);
    // Every button starts out pressable, so any that cannot be pressed afterwards was locked by
    // the zone.
    for (const Ref<Button>* b : {&gm->AcceButton, &gm->BrackButton, &gm->LeftButton, &gm->RightButton, &gm->JumpButton})
      (*b)->interactable = true;
    engineSound.Play();
    // An empty prompt name marks the case where time, sound and trigger must all stay as they
    // were.
    const bool prompts = *c.prompt != '\0';
    Object& zone = MakeZone(c.zone);
    // The rider touches the same zone first, which also shows that a refused touch does not use
    // the zone up.
    zone.GetComponent<TutorialScript>()->OnTriggerEnter(Toucher("BikeMan"));
    EXPECT_EQ(Prompts(), "") << "only a wheel sets a zone off";
    zone.GetComponent<TutorialScript>()->OnTriggerEnter(Toucher("Wheel"));
    EXPECT_EQ(Prompts(), c.prompt);
    EXPECT_EQ(Buttons(false), c.shown);
    EXPECT_EQ(Buttons(true), c.clickable);
    EXPECT_EQ(engine->time().timeScale, prompts ? 0.0f : 1.0f);
    EXPECT_EQ(engineSound.isPlaying(), !prompts) << "the engine falls silent with the ride";
    Frames(1);
    EXPECT_EQ(zone.GetComponent<Collider>() == nullptr, prompts) << "a zone that prompted loses its trigger";
    // Undo what the zone did, so the next case starts with no prompt, running time and no old
    // zone.
    for (const Ref<Object>* p : {&gm->BrackPanel, &gm->LeftRightPanel, &gm->JumpPanel}) (*p)->SetActive(false);
    engine->time().timeScale = 1;
    engine->Destroy(zone);
    Frames(1);
  }
}

TEST_F(TutorialCourse, AZonePromptsOnceARunAndNotWhenTheBikeCrossesItAgainAfterARespawn) {
  MakeManager();
  Frames(65);
  gm->AccePanel->SetActive(false);
  // The box is 1 wide and centred on 5, so it spans 4.5 to 5.5 along the track, and a wheel past 7
  // has left it behind.
  MakeZone("BrakePoint", 5);
  Object& wheel = Make("Wheel");
  wheel.SetTag("Wheel");
  wheel.AddComponent<SphereCollider>();
  auto* body = wheel.AddComponent<RigidBody>();
  // Without gravity the wheel keeps its height of 1 and crosses the middle of the zone.
  body->SetUseGravity(false);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first pass" : "after a respawn");
    wheel.SetPosition(Vec3(0, 1, 0));
    body->SetVelocity(Vec3(10, 0, 0));
    bool prompted = false;
    // The first pass leaves this loop at the prompt. The second has to run all 90 frames without
    // one, long enough for the wheel to cross the zone at 10 units a second.
    for (int f = 0; f < 90 && !prompted; ++f) {
      Frames(1);
      prompted = gm->BrackPanel->activeSelf();
    }
    EXPECT_EQ(prompted, pass == 0);
    // The brake answers the prompt.
    gm->BrackPanel->SetActive(false);
    engine->time().timeScale = 1;
    // Checked on the first pass alone, because on the second the wheel has already rolled through
    // by now.
    if (pass == 0) {
      EXPECT_LT(wheel.position().x, 7.0f) << "the ride froze at the zone";
    }
    Frames(60);
    EXPECT_GT(wheel.position().x, 7.0f) << "the wheel went through the zone";
  }
}

TEST_F(TutorialCourse, ThePauseButtonAndTheBackKeyDoNothingWhileAPromptIsUp) {
  MakeManager();
  Object& canvasObject = Make("Canvas");
  auto* canvas = canvasObject.AddComponent<CanvasManager>();
  Object& pause = Make("PlayPanel", &canvasObject);
  pause.SetActive(false);
  canvas->PlayPanel = Ref<Object>(&pause);
  Frames(65);
  gm->AccePanel->SetActive(false);
  MakeZone("JumpPoint").GetComponent<TutorialScript>()->OnTriggerEnter(Toucher("Wheel"));
  ASSERT_EQ(Prompts(), "JumpPanel");
  canvas->PlayPause(false);
  // The back key comes in as a scripted action, and the frame after it lets the action take
  // effect.
  input->TakeScriptAction(ScriptAction{0, "back", {}, 1});
  Frames(1);
  // A time scale of 0 would fit a pause as well as a prompt, so the hidden pause panel is what
  // tells the two apart.
  EXPECT_FALSE(pause.activeSelf());
  EXPECT_EQ(engine->time().timeScale, 0.0f) << "still frozen for the prompt, not paused or resumed";
  canvas->PlayPause(true);
  EXPECT_EQ(engine->time().timeScale, 0.0f) << "resume does not lift the prompt's freeze";
}

}  // namespace
}  // namespace stuntline::test
