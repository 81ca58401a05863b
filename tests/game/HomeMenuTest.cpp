// The home menu as the player meets it: the saved settings on their controls,
// the control choice, the back key's cases in their order, the camera's ease
// between the home view and a showroom, the labels' number format, and the
// achievements announced once each, one message after another.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "MenuTestKit.h"
#include "bike/BGSound.h"
#include "bike/CameraRotation.h"
#include "menu/AchievementBoard.h"
#include "menu/MessagePanel.h"
#include "menu/UIManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ScriptAction.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "services/GoogleAds.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline::test {
namespace {

// The chosen control option has a black caption and the other one a white caption.
const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};

// Only the path is filled in. The tests tell pictures apart by path, so short made-up names such
// as "chosen" will do.
AssetRef<Sprite> SpriteNamed(const std::string& path) {
  AssetRef<Sprite> s;
  s.path = path;
  return s;
}

class HomeMenuTest : public MenuFixture {
 protected:
  // Without a window or real devices, the key presses come only from the script actions that Back
  // feeds in.
  HomeMenuTest() { input = &engine->AddService<Input>(InputConfig{.headless = true, .openDevices = false}); }

  Object& Make(const std::string& name, Object* parent = nullptr, bool active = true) {
    Object& o = engine->CreateObject(name, parent);
    o.SetActive(active);
    return o;
  }
  Object& Pictured(const std::string& name, Object* parent, const std::string& sprite) {
    Object& o = Make(name, parent);
    o.AddComponent<UiImage>()->sprite = SpriteNamed(sprite);
    return o;
  }
  // An option or toggle: an image, and a caption label as child 0.
  Object& Option(const std::string& name, Object* parent, const std::string& sprite, Color caption) {
    // The caption has to be the first child, because CaptionOf reads child 0.
    Object& o = Pictured(name, parent, sprite);
    Make("Caption", &o).AddComponent<Text>()->color = caption;
    return o;
  }
  Text* Label(const std::string& name, Object& parent) { return Make(name, &parent).AddComponent<Text>(); }

  // The message panel (root / dialog / box / label, OK, Close) and the home menu
  // with the children the back key walks: 0 home, 1 and 2 closable panels, 3 and
  // 4 the showrooms; then the rate-us panel, the overlays and the settings.
  UIManager& MakeMenu() {
    // Objects are found by child index here and in the tests, so the order of creation matters.
    // The label comes first in the box, which puts the OK button at path 0/0/1 from the message
    // root.
    Object& messageRoot = Make("MessagePanel");
    Object& dialog = Make("Dialog", &messageRoot, false);
    Object& dialogBox = Make("Box", &dialog);
    Label("Message", dialogBox);
    for (const char* name : {"Okay", "Close"}) {
      Object& b = Make(name, &dialogBox);
      b.AddComponent<RectTransform>();
      b.AddComponent<Button>();
      Label("Caption", b);
    }
    messageRoot.AddComponent<MessagePanel>();

    Object& camera = Make("Main Camera");
    // The camera starts six units from BikePos along x alone, which gives the easing test a plain
    // distance to measure.
    camera.SetPosition(Vec3(0, 2, -6));
    camera.AddComponent<CameraRotation>();
    Object& music = Make("Music");
    music.AddComponent<AudioSource>();
    music.AddComponent<BGSound>();

    Object& root = Make("HomeCanvas");
    Object& home = Make("HomePanel", &root);
    // These start hidden, so a back press on a fresh menu finds nothing to close until a test
    // opens something.
    for (const char* name : {"LevelPanel", "Panels", "BikeShowroom", "ManShowroom"}) Make(name, &root, false);
    // Inside this panel the star row is child 1 and the review message child 3. The track takes
    // place 0 in the row, so star k is child k. The stars start with their chosen pictures, so
    // that a reset to the idle ones can be seen.
    Object& rate = Make("RateUsPanel", &root, false);
    Make("Box", &rate);
    Object& row = Make("Stars", &rate);
    Make("Track", &row);
    for (int k = 1; k <= 5; ++k) Pictured("Star" + std::to_string(k), &row, "chosen" + std::to_string(k));
    Make("Later", &rate);
    Make("Review", &rate).AddComponent<Animator>();
    // This source plays the click sound; the toggle test reads it from the menu's own object.
    root.AddComponent<AudioSource>();

    // The component is added first and its references filled in afterwards, so a test must run a
    // frame before it looks at what the menu set up. A test may add further references before that
    // frame, as the gift test does.
    menu = root.AddComponent<UIManager>();
    // Only the first entry spells out std::pair; it fixes the type that the braced entries after
    // it are converted to.
    for (auto [field, name] : {std::pair{&menu->Loader, "Loader"}, {&menu->ApPanel, "ApPanel"},
                               {&menu->Tutorial_panel, "Tutorial"}, {&menu->LoadingScreen, "LoadingScreen"}})
      *field = Ref<Object>(&Make(name, &root, false));
    menu->RateauPanel = Ref<Object>(&rate);
    menu->BikePos = Ref<Object>(&Make("BikePos"));
    menu->BikePos->SetPosition(Vec3(6, 2, -6));
    menu->ManPos = Ref<Object>(&Make("ManPos"));
    menu->Coin = Ref<Text>(Label("Coin", home));
    menu->BFText = Ref<Text>(Label("BFText", home));
    menu->FFText = Ref<Text>(Label("FFText", home));
    menu->AirText = Ref<Text>(Label("AirText", home));
    // The five chosen pictures must come before the five idle ones: star k has its chosen picture
    // at index k - 1 and its idle one at k + 4, so star 1 uses 0 and 5.
    for (int k = 1; k <= 5; ++k) menu->RateasSprite.push_back(SpriteNamed("chosen" + std::to_string(k)));
    for (int k = 1; k <= 5; ++k) menu->RateasSprite.push_back(SpriteNamed("idle" + std::to_string(k)));
    // Index 0 is the chosen look and index 1 the other; in the next list, index 0 is on and index
    // 1 off.
    menu->control_bg = {SpriteNamed("chosen"), SpriteNamed("other")};
    menu->OnOffSprite = {SpriteNamed("on"), SpriteNamed("off")};
    menu->ByButton = Ref<Object>(&Option("ByButton", &home, "chosen", kBlack));
    menu->TiltButton = Ref<Object>(&Option("TiltButton", &home, "other", kWhite));
    menu->MusicButton = Ref<Object>(&Pictured("MusicButton", &home, "on"));
    menu->SoundButton = Ref<Object>(&Pictured("SoundButton", &home, "on"));
    return *menu;
  }

  // The press is queued first and the frame then handles it, so one call is exactly one step of
  // the back key.
  void Back() {
    input->TakeScriptAction(ScriptAction{0, "back", {}, 1});
    Frames(1);
  }
  Object& Child(int i) { return *menu->object().GetChild(i); }
  static std::string SpriteOf(const Ref<Object>& o) { return o->GetComponent<UiImage>()->sprite.path; }
  static Color CaptionOf(const Ref<Object>& o) { return o->GetChild(0)->GetComponent<Text>()->color; }
  bool MusicPlaying() { return engine->Find("Music")->GetComponent<AudioSource>()->isPlaying(); }
  // The instance is a static pointer and may be null when no panel exists, so it is tested before
  // use.
  bool MessageShown() { return MessagePanel::Instance && MessagePanel::Instance->Active(); }

  Input* input = nullptr;
  UIManager* menu = nullptr;
};

TEST_F(HomeMenuTest, TheSavedSettingsShowOnTheirControlsAtSetUp) {
  // A setting marked as not stored is left out of the store, so the case shows the default: music
  // and sound on, buttons chosen. An unknown stored mode also shows as buttons.
  const struct {
    const char* what;
    int music, sound;  // -1: not stored
    const char* controlBy;  // null: not stored
    const char* musicLook;
    bool playing;
    const char* soundLook;
    const char* byLook;
    const char* tiltLook;
    Color byCaption, tiltCaption;
  } cases[] = {
      {"first start", -1, -1, nullptr, "on", true, "on", "chosen", "other", kBlack, kWhite},
      {"tilt chosen", 1, 0, "TILT", "on", true, "off", "other", "chosen", kWhite, kBlack},
      {"music off", 0, 1, "BUTTON", "off", false, "on", "chosen", "other", kBlack, kWhite},
      {"an unknown mode", -1, -1, "SIDEWAYS", "on", true, "on", "chosen", "other", kBlack, kWhite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.music >= 0) prefs->SetInt(PrefKeys::kMusic, c.music);
    if (c.sound >= 0) prefs->SetInt(PrefKeys::kSound, c.sound);
    if (c.controlBy) prefs->SetString(PrefKeys::kControlBy, c.controlBy);
    MakeMenu();
    // The saved settings are read from the controls after this first frame, not straight after
    // building the menu.
    Frames(1);
    EXPECT_EQ(SpriteOf(menu->MusicButton), c.musicLook);
    EXPECT_EQ(MusicPlaying(), c.playing);
    EXPECT_EQ(SpriteOf(menu->SoundButton), c.soundLook);
    EXPECT_EQ(SpriteOf(menu->ByButton), c.byLook);
    EXPECT_EQ(SpriteOf(menu->TiltButton), c.tiltLook);
    EXPECT_EQ(CaptionOf(menu->ByButton), c.byCaption);
    EXPECT_EQ(CaptionOf(menu->TiltButton), c.tiltCaption);
    // The old menu has to go before the next one is built, or objects with the same names would
    // exist twice and Find("Music") could meet the wrong one.
    engine->scenes().LoadSceneNow("Temp");  // a fresh scene and a fresh store for the next case
    prefs->DeleteAll();
  }
}

// The match is exact: lower case, an empty name and "BUTTON " with a trailing space all choose
// tilt. This differs from set-up, where an unknown stored mode shows as buttons.
TEST_F(HomeMenuTest, ControlChoosesButtonsOnlyByThatNameAndTiltByAnyOther) {
  MakeMenu();
  Frames(1);
  for (const char* name : {"TILT", "BUTTON", "tilt", "", "button", "BUTTON "}) {
    SCOPED_TRACE(std::string("\"") + name + "\"");
    menu->Control(name);
    const bool buttons = std::string(name) == "BUTTON";
    const std::string mode = buttons ? "BUTTON" : "TILT";
    // The fallback "?" equals neither mode, so a key that was never written fails the check. The
    // choice must be stored under both keys.
    EXPECT_EQ(prefs->GetString(PrefKeys::kControl, "?"), mode);
    EXPECT_EQ(prefs->GetString(PrefKeys::kControlBy, "?"), mode);
    EXPECT_EQ(SpriteOf(menu->ByButton), buttons ? "chosen" : "other");
    EXPECT_EQ(SpriteOf(menu->TiltButton), buttons ? "other" : "chosen");
    EXPECT_EQ(CaptionOf(buttons ? menu->ByButton : menu->TiltButton), kBlack);
    EXPECT_EQ(CaptionOf(buttons ? menu->TiltButton : menu->ByButton), kWhite);
  }
}

TEST_F(HomeMenuTest, TheTogglesSwitchTheStoredSettingAndTheMusic) {
  MakeMenu();
  Frames(1);
  Object* musicButton = menu->MusicButton.Get();
  menu->Music(musicButton);
  // The fallback of -1 tells a stored 0 from a missing value. Nothing was stored before, which
  // counts as on, so the first press switches the music off.
  EXPECT_EQ(prefs->GetInt(PrefKeys::kMusic, -1), 0);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(SpriteOf(menu->MusicButton), "off");
  menu->Music(musicButton);
  EXPECT_EQ(prefs->GetInt(PrefKeys::kMusic, -1), 1);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(SpriteOf(menu->MusicButton), "on");
  AudioSource& click = *menu->object().GetComponent<AudioSource>();
  menu->Sound(menu->SoundButton.Get());
  EXPECT_EQ(prefs->GetInt(PrefKeys::kSound, -1), 0);
  EXPECT_EQ(SpriteOf(menu->SoundButton), "off");
  // ClickPlay follows the setting stored by the toggle: silent after the first press, heard after
  // the second.
  menu->ClickPlay();
  EXPECT_FALSE(click.isPlaying()) << "no click with sound off";
  menu->Sound(menu->SoundButton.Get());
  menu->ClickPlay();
  EXPECT_TRUE(click.isPlaying());
}

// Each press must close just one thing: the message, the loader, the showroom, panel 1, panel 2.
// Only with all of those closed does a press open the rate-us panel, and one more closes it.
TEST_F(HomeMenuTest, TheBackKeyTakesOneStepAPressInItsOrder) {
  MakeMenu();
  Frames(1);
  // Everything the back key knows of at once: a message, the video loader, a
  // showroom over a hidden home panel, and both closable panels.
  MessagePanel::Instance->Show("hello", "Ok", [] {});
  menu->Loader->SetActive(true);
  // A showroom is open exactly as in play: home panel hidden, camPos set and the camera's own
  // rotation switched off. Leaving it must undo all three.
  Child(0).SetActive(false);
  Child(3).SetActive(true);
  UIManager::camPos = 1;
  menu->cam->GetComponent<CameraRotation>()->SetEnabled(false);
  Child(1).SetActive(true);
  Child(2).SetActive(true);
  // Left from an earlier opening: a chosen star and the review message.
  Object& rate = *menu->RateauPanel;
  rate.GetChild(3)->SetActive(true);

  Back();
  EXPECT_FALSE(MessageShown());
  // The things beneath the message are checked too, since a press that fell through would close
  // one of them in the same frame.
  EXPECT_TRUE(menu->Loader->activeSelf() && Child(3).activeSelf() && Child(1).activeSelf());
  Back();
  EXPECT_FALSE(menu->Loader->activeSelf());
  // The home panel is still hidden, so closing the loader did not leave the showroom as well.
  EXPECT_FALSE(Child(0).activeSelf());
  Back();
  EXPECT_TRUE(Child(0).activeSelf());
  EXPECT_FALSE(Child(3).activeSelf());
  EXPECT_EQ(UIManager::camPos, 0);
  EXPECT_TRUE(menu->cam->GetComponent<CameraRotation>()->enabled());
  EXPECT_TRUE(Child(1).activeSelf());
  Back();
  EXPECT_FALSE(Child(1).activeSelf());
  EXPECT_TRUE(Child(2).activeSelf());
  Back();
  EXPECT_FALSE(Child(2).activeSelf());
  // The press that closes the last panel must not open the rate-us panel in the same go.
  EXPECT_FALSE(rate.activeSelf());
  Back();
  ASSERT_TRUE(rate.activeSelf()) << "the top level opens the rate-us panel";
  // Opening the panel clears what an earlier visit left: all five stars go back to idle, and the
  // review message is hidden with its animator off.
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(rate.GetChild(1)->GetChild(k)->GetComponent<UiImage>()->sprite.path, "idle" + std::to_string(k));
  EXPECT_FALSE(rate.GetChild(3)->activeSelf());
  EXPECT_FALSE(rate.GetChild(3)->GetComponent<Animator>()->enabled());
  Back();
  EXPECT_FALSE(rate.activeSelf()) << "a second press closes it";
}

TEST_F(HomeMenuTest, TheBackKeyLeavesTheCoveringPanelsAndTheCameraAlone) {
  MakeMenu();
  Frames(1);
  // Each cover is tried alone and hidden again afterwards, so the three rounds do not affect each
  // other.
  for (Ref<Object>* cover : {&menu->ApPanel, &menu->Tutorial_panel, &menu->LoadingScreen}) {
    SCOPED_TRACE((*cover)->name());
    (*cover)->SetActive(true);
    // The camera is moved away from home on purpose. If the easing ran in this frame it would
    // start back, and the position check below would see it.
    menu->cam->SetPosition(Vec3(0, 5, 0));
    Back();
    EXPECT_TRUE((*cover)->activeSelf());
    EXPECT_FALSE(menu->RateauPanel->activeSelf());
    EXPECT_EQ(menu->cam->position(), Vec3(0, 5, 0)) << "the camera step is skipped in that frame";
    (*cover)->SetActive(false);
  }
}

// With the gap of 6 units, the first frame towards the showroom covers 6 / 60 = 0.1, and the first
// frame home covers ten times that, 1 unit.
TEST_F(HomeMenuTest, TheCameraEasesHomeTenTimesFasterThanIntoAShowroom) {
  MakeMenu();
  Frames(1);
  // The home pose comes from the menu itself and is read after the first frame.
  const Vec3 home = menu->TemPos, bike = menu->BikePos->position();
  const float gap = glm::length(bike - home);
  UIManager::camPos = 1;
  Frames(1);
  const float into = glm::length(menu->cam->position() - home);
  EXPECT_NEAR(into / gap, 1.0f / 60, 1e-4f);
  // The camera is put right at the showroom so that the way home starts from the full gap and the
  // two shares can be compared.
  menu->cam->SetPosition(bike);
  menu->BackToHome();
  Frames(1);
  const float back = glm::length(menu->cam->position() - bike);
  EXPECT_NEAR(back / gap, 10.0f / 60, 1e-4f);
  // An ease closes in on its goal without having to land on it, so the check allows a small
  // distance after many frames instead of asking for equality.
  for (int i = 0; i < 600; ++i) Frames(1);
  EXPECT_LT(glm::length(menu->cam->position() - home), 1e-3f) << "it settles at the home pose";
}

// Values are rounded first and then padded: 3.6 becomes 4 and shows as 04, 9.5 becomes 10. The
// minus sign is not counted as a digit, and a value that is not a number shows as 00.
TEST_F(HomeMenuTest, LabelsShowWholeNumbersWithAtLeastTwoDigits) {
  const struct {
    double value;
    const char* shown;
  } numbers[] = {{3.6, "04"}, {7, "07"}, {1250, "1250"}, {0, "00"}, {0.4, "00"}, {9.5, "10"},
                 {-3, "-03"}, {std::numeric_limits<double>::quiet_NaN(), "00"}};
  for (const auto& n : numbers) EXPECT_EQ(UIManager::TwoDigits(n.value), n.shown) << n.value;

  // The records are stored before the menu is built, because their labels are filled at set-up.
  // The flip totals are shown plainly, 7 and not 07; only the air time and the coins are padded.
  prefs->SetFloat(PrefKeys::kBestAirTime, 3.6f);
  prefs->SetInt(PrefKeys::kTotalBackFlip, 7);
  GlobalVariable::Coin = 7;
  MakeMenu();
  Frames(1);
  EXPECT_EQ(menu->AirText->text, "04");
  EXPECT_EQ(menu->BFText->text, "7");
  EXPECT_EQ(menu->FFText->text, "0");
  EXPECT_EQ(menu->Coin->text, "07");
  GlobalVariable::Coin = 1250;  // a purchase or a reward while the menu runs
  // One frame is enough for the coin label to follow the balance, with no call to the menu.
  Frames(1);
  EXPECT_EQ(menu->Coin->text, "1250");
}

TEST_F(HomeMenuTest, TheGiftPlaysItsClosingAnimationHidesHalfASecondLaterAndAsksForAnInterstitial) {
  Make("Ads").AddComponent<GoogleAds>();
  MakeMenu();
  // GetChild returns a pointer, so [0] is just the home panel itself; the gift becomes its last
  // child.
  Object& gift = Make("Gift", &menu->object().GetChild(0)[0]);
  std::string error;
  gift.AddComponent<Animator>()->controller.asset = AnimationController::Load(
      std::filesystem::path(STUNTLINE_ASSET_DIR) / "animations" / "GiftIcon.anim.json", &engine->registry(), error);
  // A controller that fails to load stops the test here with its error, since no state could be
  // reached without it.
  ASSERT_TRUE(gift.GetComponent<Animator>()->controller.asset) << error;
  // This must be set before the first frame, during which the menu picks up the gift's animator as
  // gift_anim.
  menu->Gift = Ref<Object>(&gift);
  Frames(1);
  ASSERT_EQ(menu->gift_anim.Get(), gift.GetComponent<Animator>());
  // The list of calls is static and may hold earlier requests; once it is cleared, exactly one
  // entry can be blamed on the click.
  GoogleAds::hookCalls.clear();
  menu->clickonGift();
  EXPECT_EQ(gift.GetComponent<Animator>()->currentState(), "GiftIconDestroyAnim");
  ASSERT_EQ(GoogleAds::hookCalls.size(), 1u);
  EXPECT_EQ(GoogleAds::hookCalls[0].hook, "ShowInterstitial");
  // Nine frames make 0.45 s, just short of the half second, and two more make 0.55 s. Staying off
  // the exact moment keeps rounding of the summed time out of the result.
  Frames(9, 0.05);
  EXPECT_TRUE(gift.activeSelf());
  Frames(2, 0.05);
  EXPECT_FALSE(gift.activeSelf());
}

// ---------------------------------------------------------------- achievements

TEST_F(HomeMenuTest, AchievementsAreAnnouncedOnceEachAtTheirThresholds) {
  const char* const kAir = "Congratulations! \n you have unlocked BestAirTime Achivement";
  const char* const kBack = "Congratulations! \nyou have unlocked Skilled Back Flipper Achivement";
  const char* const kKing = "Congratulations! \nyou have unlocked King of Flip Achivement";
  const char* const kWheelie = "Congratulations! \nyou have unlocked Novice Wheelie Achivement";
  // The cases sit on both sides of a threshold: 10.0 s of air earns the flag and 9.99 s does not;
  // 15 s on one wheel does and 14 s does not. In the last case one check earns two achievements,
  // so their messages have to queue.
  const struct {
    const char* what;
    float air;
    int back, front, wheelie;
    std::vector<std::string> announced;  // flags written, in order
    std::vector<std::string> messages;   // in the order shown
  } cases[] = {
      {"air 10.0 s", 10.0f, 0, 0, 0, {"FlyingAir"}, {kAir}},
      {"air 9.99 s", 9.99f, 0, 0, 0, {}, {}},
      {"one wheel 14 s", 0, 0, 0, 14, {}, {}},
      {"one wheel 15 s", 0, 0, 0, 15, {"noviceWheelie"}, {kWheelie}},
      {"3000 back and 2000 front flips", 0, 3000, 2000, 0, {"SkilledBackFlipper", "KingOfFlip"}, {kBack, kKing}},
  };
  // All eight flags are looked at, so one written by mistake shows up as well. The result is
  // gathered in this list's order, and the expected flags must be given in the same order.
  const char* const kFlags[] = {"FlyingAir", "SkilledBackFlipper", "SkilledFrontFlipper", "GetJackpot",
                                "KingOfFlip", "noviceWheelie", "DoubleJackpot", "MasterAchievementsShow"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The store and the static list of shown messages both outlast a scene, so each case has to
    // empty them itself.
    prefs->DeleteAll();
    MessagePanel::shownMessages.clear();
    prefs->SetFloat(PrefKeys::kBestAirTime, c.air);
    prefs->SetInt(PrefKeys::kTotalBackFlip, c.back);
    prefs->SetInt(PrefKeys::kTotalFrontFlip, c.front);
    prefs->SetInt(PrefKeys::kOneWheelDriveTime, c.wheelie);
    MakeMenu();
    Frames(98, 0.05);  // 4.9 s: not yet
    EXPECT_TRUE(MessagePanel::shownMessages.empty());
    // The total is now 102 frames of 0.05 s, or 5.1 s, so the check has to happen between 4.9 and
    // 5.1 s after the menu opens.
    Frames(4, 0.05);
    std::vector<std::string> written;
    for (const char* flag : kFlags)
      if (prefs->GetInt(flag, 0) == 1) written.push_back(flag);
    // Both flags are already stored while only the first message is on screen: writing them does
    // not wait for the player.
    EXPECT_EQ(written, c.announced) << "every flag is written in the one check";
    // Each message waits for the one before to close: by its OK, or by the back key.
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
      ASSERT_EQ(MessagePanel::shownMessages.size(), i + 1);
      EXPECT_EQ(MessagePanel::shownMessages.back().message, c.messages[i]);
      EXPECT_EQ(MessagePanel::shownMessages.back().okayText, "Ok");
      Frames(3);
      EXPECT_EQ(MessagePanel::shownMessages.size(), i + 1) << "the next waits";
      // Messages at even places are closed by OK and those at odd places by the back key, so the
      // case with two messages covers both ways.
      if (i % 2 == 0) {
        MessagePanel::Instance->object().ChildByIndexPath("0/0/1")->GetComponent<Button>()->onClick.Invoke();
        Frames(1);
      } else {
        Back();
      }
      EXPECT_FALSE(menu->RateauPanel->activeSelf()) << "the back key closed only the message";
      // The extra frame gives the next queued message time to appear before the count is checked
      // again.
      Frames(1);
    }
    EXPECT_EQ(MessagePanel::shownMessages.size(), c.messages.size());
    EXPECT_FALSE(MessageShown());
    // The next visit of the menu announces nothing again.
    engine->scenes().LoadSceneNow("Temp");
    MessagePanel::shownMessages.clear();
    MakeMenu();
    Frames(110, 0.05);
    EXPECT_TRUE(MessagePanel::shownMessages.empty());
    engine->scenes().LoadSceneNow("Temp");
  }
}

TEST_F(HomeMenuTest, TheTrophiesPanelShowsEachAchievementsProgressAndState) {
  // The values put the checked rows in each of the three states. A threshold met without its
  // stored flag reads EARNED, a stored flag reads UNLOCKED whatever the value is now, and the rest
  // read LOCKED.
  prefs->SetInt(PrefKeys::kTotalBackFlip, 1204);
  prefs->SetFloat(PrefKeys::kBestAirTime, 3.6f);
  prefs->SetInt(PrefKeys::kOneWheelDriveTime, 20);   // earned, not yet announced
  prefs->SetInt(PrefKeys::kCoin, 50);
  prefs->SetInt(PrefKeys::kDoubleJackpot, 1);         // announced, though the balance has fallen since
  prefs->SetInt(PrefKeys::kMasterAchievements, 35);
  // The panel is made inactive so that the board gets its Rows reference before it is switched on;
  // the texts are read after that.
  Object& panel = Make("Trophies", nullptr, false);
  Object& rows = Make("Rows", &panel);
  // The checks below use these places: medal 0, title 1, detail 2, progress 3, bar 4 with its fill
  // as child 0, and state 5.
  for (int i = 0; i < 8; ++i) {
    Object& row = Make("Row" + std::to_string(i), &rows);
    Make("Medal", &row).AddComponent<UiImage>();
    for (const char* name : {"Title", "Detail", "Progress"}) Label(name, row);
    Make("Fill", &Make("Bar", &row)).AddComponent<UiImage>();
    Label("State", row);
  }
  AchievementBoard& board = *panel.AddComponent<AchievementBoard>();
  board.Rows = Ref<Object>(&rows);
  panel.SetActive(true);
  // The bar is the share reached, capped at 1: 3.6 of 10 gives 0.36, while 20 of 15 gives 1.
  // Double Jackpot has a full bar at 50 of 10000 coins because it is already unlocked. The stored
  // 35 for Master shows as 7 of 20 courses.
  const struct {
    int row;
    const char* title;
    const char* progress;
    float bar;
    const char* state;
  } expected[] = {
      {0, "Best Air Time", "3.6 / 10 s in the air", 0.36f, "LOCKED"},
      {1, "Skilled Back Flipper", "1204 / 3000 back flips", 1204.0f / 3000, "LOCKED"},
      {5, "Novice Wheelie", "20 / 15 s on one wheel", 1, "EARNED"},
      {6, "Double Jackpot", "50 / 10000 coins", 1, "UNLOCKED"},
      {7, "Master", "7 / 20 courses", 0.35f, "LOCKED"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.title);
    Object& row = *rows.GetChild(e.row);
    EXPECT_EQ(row.GetChild(1)->GetComponent<Text>()->text, e.title);
    EXPECT_EQ(row.GetChild(3)->GetComponent<Text>()->text, e.progress);
    EXPECT_NEAR(row.GetChild(4)->GetChild(0)->GetComponent<UiImage>()->fillAmount, e.bar, 1e-4f);
    EXPECT_EQ(row.GetChild(5)->GetComponent<Text>()->text, e.state);
    // The medal has only two colours, so EARNED and UNLOCKED look alike on it and only the state
    // text tells them apart.
    EXPECT_EQ(row.GetChild(0)->GetComponent<UiImage>()->color,
              std::string(e.state) == "LOCKED" ? board.openColor : board.doneColor);
  }
}

}  // namespace
}  // namespace stuntline::test
