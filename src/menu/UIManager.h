#pragma once
// The home menu: every home panel, the settings (music, sound effects, control
// mode), the lifetime counters, the gift icon, the camera's moves between the
// home view and the shop's two showroom views, and the back key while the home
// scene runs. The shop, the tutorial offer and the outside services add their
// own operations to this class, each in its own block below.
//
// Children of the menu's root object by index, as the back key and BackToHome
// use them: 0 the main home panel (inactive while a showroom is open), 1 and 2
// panels that the back key closes (child 1 first), 3 the bike showroom panel,
// 4 the rider showroom panel. The root also carries the click sound's audio
// source.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace stuntline {

class Animator;
class LoadOperation;

class UIManager : public Behaviour {
 public:
  // ---- Fields, in declaration order. "scene": set in the scene file, never by code.
  static Ref<UIManager> Instance;  // the running home menu
  Ref<Object> BikePos;             // scene: the camera's pose in the bike showroom (mode 1)
  Ref<Object> ManPos;              // scene: the camera's pose in the rider showroom (mode 2)
  // scene: the rate-us panel; child 1 holds the five rating buttons as its
  // children 1 to 5, child 3 is the review message with its own animator.
  Ref<Object> RateauPanel;
  Vec3 TemPos{0, 0, 0};            // the main camera's position at set-up: the home view
  Quat TemRot{1, 0, 0, 0};         // the main camera's rotation at set-up
  Ref<Object> cam;                 // the object named "Main Camera"
  static int camPos;               // camera mode: 0 home view, 1 bike view, 2 rider view
  Ref<Object> LoadingScreen;       // scene: covers the menu while a course scene loads
  Ref<Object> Loader;              // scene: the waiting overlay of the rewarded video
  Ref<Text> Coin;                  // scene: the coin balance
  Ref<Text> BFText;                // scene: lifetime back flips
  Ref<Text> FFText;                // scene: lifetime front flips
  Ref<Text> AirText;               // scene: the best air time
  Ref<Text> StarText;              // scene: the stars earned over all courses
  Ref<Object> MoregameCoun;        // scene: the container of the more-games list
  Ref<Object> Gift;                // scene: the gift icon, with the "GiftIconDestroyAnim" state
  Ref<UiImage> iconTex;            // scene: icon of the home cross-promotion panel
  Ref<UiImage> imageLandscape;     // scene: banner of the home cross-promotion panel
  Ref<Object> ApPanel;             // scene: the home cross-promotion panel
  Ref<Object> Tutorial_panel;      // scene: the tutorial prompt
  Ref<Object> Level_panel;         // scene: the course list panel
  Ref<Object> thankyouPanel;       // scene: the farewell panel shown while the app quits
  std::vector<AssetRef<Sprite>> control_bg;  // scene: [0] the chosen control option, [1] the other
  Ref<Animator> gift_anim;         // the animator of Gift
  bool Gift_open_Flag = false;     // true once set up; nothing reads it
  // scene: [0]-[4] rating buttons 1-5 chosen, [5]-[9] buttons 1-5 idle.
  std::vector<AssetRef<Sprite>> RateasSprite;
  std::string m_TutorialToStart;   // scene: the id of the tutorial to start
  Ref<Object> LevelMain;           // scene: parent of the 20 course entries; child i is course i + 1
  AssetRef<Sprite> StarSprite;     // scene: the look of an earned star
  int StarCount = 0;               // running count while the list is filled; 0 otherwise
  Ref<Object> TiltButton;          // scene: the tilt option; an image, its caption as child 0
  Ref<Object> ByButton;            // scene: the buttons option; an image, its caption as child 0
  std::vector<AssetRef<Sprite>> OnOffSprite;  // scene: [0] on, [1] off
  Ref<Object> MusicButton;         // scene: the music toggle, with an image
  Ref<Object> SoundButton;         // scene: the sound-effects toggle, with an image

  // ---- The home menu itself.
  void Start() override;
  /// The back key, then one step of the camera's ease towards the current mode's pose.
  void Update() override;
  /// Show the saved music, sound and control settings on their controls; music
  /// that is on starts playing.
  void SetAll();
  /// Leave a showroom for the home view, putting back the saved textures.
  void BackToHome();
  /// The gift icon: its closing animation, then it hides, then an interstitial.
  void clickonGift();
  /// Hide the gift icon half a second of game time after its animation started.
  Routine wait_disable_gift();
  /// Show a home panel; the course list goes through the tutorial offer.
  void SetTrue(Object* obj);
  /// Hide a home panel.
  void SetFalse(Object* obj);
  /// The exit button: the app's quit sequence.
  void CloseApp();
  /// The button click sound, when sound is on.
  void ClickPlay();
  /// Choose the control mode: "BUTTON", and any other name chooses tilt.
  void Control(const std::string& name);
  /// Switch the background music on or off; button is the toggle itself.
  void Music(Object* button);
  /// Switch the sound effects on or off; button is the toggle itself.
  void Sound(Object* button);
  /// "00": a whole number with at least two digits (3.6 shows as 04, 1250 as 1250).
  static std::string TwoDigits(double value);

  // ---- The course list.
  /// Fill the course list's star slots from the stored results, show the total
  /// and store it in GlobalVariable::TotalStar; every entry shows open.
  void StarSet();
  /// Start course LNo (1 to 20): its targets, three lives, checkpoint 0, and the
  /// course scene's load behind the loading screen. A tap while a load is
  /// already under way is ignored.
  void LevelSelection(int LNo);

  // ---- The shop.
  /// Camera to the bike showroom (mode 1), its turning off.
  void BikeSelection();
  /// Camera to the rider showroom (mode 2), its turning off.
  void Man();
  /// Buy the colour the picker shows, for 250 coins.
  void SetBikeColor();
  /// Put the saved shop textures back on the bike and rider, undoing a preview.
  static void PutBackSavedLooks();

  /// The values a run of course LNo starts from: the targets (for 1 to 20 only),
  /// the selected course, three lives and stored checkpoint 0.
  static void PrepareCourse(Engine& engine, int LNo);
  /// The values the tutorial course starts from, and buttons for a tilt player while it runs.
  static void PrepareTutorial(Engine& engine);
  /// Build index of the scene holding a course: "Levels" up to 10, "Levels1" from 11.
  static int CourseSceneIndex(int LNo);

  // ---- Outside services: the rewarded-video offer, the home promotion panel,
  // the quit sequence, rating, sharing and the store links.
  /// Offer the rewarded video; its Watch starts the probe cycles on this menu.
  void Video();
  /// Show the home promotion panel, filled from the promotion cache.
  void ShowAd();
  /// The quit sequence, run on the advert object: every sound muted, the
  /// thank-you screen, then 2 seconds of game time later the app quits. It
  /// touches this menu only before its wait.
  Routine Show_interAd_in_thankyoupanel();
  /// Rate the game No stars (1 to 5): 1 to 3 show the review message, 4 and 5 open the game's store page.
  void Rateas(int No);
  /// Share the game's store page.
  void Share();
  /// Open the maker's page in the store.
  void MoreApp();
  /// The promotion panels' download buttons: the store link of the app shown last.
  void DownloadButton();
  void adDownloadButton();
  /// The promotion image's close button.
  void adCloseButton();
  /// The address of the game's own page in the store.
  static std::string StorePage(const Engine& engine);

  // ---- Achievements.
  /// Five seconds of game time after the menu's set-up, announce every
  /// achievement earned and not yet announced, one message after another.
  Routine AchievementUnlock();

  // ---- The tutorial offer.
  /// The course-list button's way in: the course list for a player who has
  /// finished the tutorial or is not to be offered it, else the offer.
  void Tutorial(Object* Panel);
  /// Where the tutorial tracker sends the course-list button: a new player's
  /// press starts the tracker, and the offer shows in that same press.
  void next_tutorail();
  /// The offer's start button: the tutorial course loads behind the loading
  /// screen and is ridden with buttons. A tap while a load is under way is ignored.
  void click_on_start();
  /// Put the offer away and start the tracked tutorial again from its first step.
  void tutorialStepsreset();
  /// Set by the tutorial-end panel's way on: the next home menu opens on the course list.
  static bool openCourseList;

 private:
  void Earn(Object* entry, int slot);
  Routine CoverWhileLoading();
  // Back key cases that end the frame; true when the camera step is skipped.
  bool BackKey();
  void CameraStep();
  void ShowCoin();
  void ShowControl(bool buttons);
  void SetImage(Object* target, const std::vector<AssetRef<Sprite>>& sprites, std::size_t index);
  void PlayMusic(bool play);
  void SetCameraRotation(bool enabled);

  std::shared_ptr<LoadOperation> courseLoad_;  // the course scene being loaded
  bool reported_ = false;
  bool spritesReported_ = false;
  int shownCoin_ = 0;  // the balance the coin label shows
  std::vector<std::string> achievementQueue_;  // messages earned in the check, not shown yet

  // The tutorial offer.
  void OpenCourseListIfAsked();
  void ShowTutorialOffer();
};

}  // namespace stuntline
