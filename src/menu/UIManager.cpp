/*
 * Drives the home menu: its panels, settings, camera, course list, shop entry, tutorial offer and
 * outside services. Start reads the preferences into the labels and buttons, counts the stars and
 * launches the delayed achievement check; after that Update handles the back key and eases the
 * camera towards the view chosen by camPos. Button operations do the rest, and those that start a
 * course set GlobalVariable and the preferences before the load, because the course scene reads
 * them. Panels are reached by child index from the root, so the order of the scene's objects
 * matters.
 */
#include "menu/UIManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bike/BGSound.h"
#include "bike/CameraRotation.h"
#include "menu/Achievement.h"
#include "menu/AchievementBoard.h"
#include "menu/BikeColorPicker.h"
#include "menu/BikeDecoration.h"
#include "menu/ManDecoration.h"
#include "menu/MessagePanel.h"
#include "menu/ShopSlot.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ServiceSettings.h"
#include "platform/input/Input.h"
#include "platform/net/ShareSheet.h"
#include "platform/net/UrlOpener.h"
#include "platform/store/Preferences.h"
#include "platform/tutorial/TutorialTracker.h"
#include "platform/ui/UiSystem.h"
#include "services/GoogleAds.h"
#include "services/ReadJson.h"
#include "state/GameText.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {

Ref<UIManager> UIManager::Instance;
// 0 is the home view, 1 the bike showroom and 2 the rider showroom; CameraStep treats other values
// as home.
int UIManager::camPos = 0;

namespace {

constexpr int kCourses = 20;
// Children 1 to 3 of a course entry are its stars, and child 4 is its lock.
constexpr int kLockChild = 4;
constexpr int kShowrooms[] = {3, 4};  // the bike and the rider showroom panels
constexpr double kGiftSeconds = 0.5;
constexpr double kAchievementDelay = 5;
const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};

int StoredInt(const Engine& engine, const std::string& key, int def = 0) {
  const Preferences* prefs = engine.Service<Preferences>();
  // Without a preference store the default is returned, so the menu still works with its initial
  // settings.
  return prefs ? prefs->GetInt(key, def) : def;
}

// A missing object counts as hidden, which lets BackKey test optional panels and then use them
// directly.
bool Active(const Ref<Object>& o) { return o && o->activeSelf(); }

void SetCaption(const Ref<Object>& option, Color color) {
  Object* caption = option ? option->GetChild(0) : nullptr;
  if (Text* text = caption ? caption->GetComponent<Text>() : nullptr) text->color = color;
}

}  // namespace

void UIManager::Start() {
  Instance = Ref<UIManager>(this);
  // The static outlives the scene, so a menu loaded again would otherwise open on the last
  // showroom view.
  camPos = 0;
  // A scene left while paused could hand over a time scale of 0, which would hold up the menu's
  // timed steps.
  engine().time().timeScale = 1;
  if (Object* gift = Gift.Get()) gift_anim = Ref<Animator>(gift->GetComponent<Animator>());
  ShowCoin();
  cam = Ref<Object>(engine().Find("Main Camera"));
  if (Object* camera = cam.Get()) {
    // The camera's place in the scene becomes the home view, so it must be read before the first
    // CameraStep moves it.
    TemPos = camera->position();
    TemRot = camera->rotation();
  }
  SetAll();
  if (Text* t = BFText.Get()) t->SetText(std::to_string(StoredInt(engine(), PrefKeys::kTotalBackFlip)));
  if (Text* t = FFText.Get()) t->SetText(std::to_string(StoredInt(engine(), PrefKeys::kTotalFrontFlip)));
  if (Text* t = AirText.Get()) {
    const Preferences* prefs = engine().Service<Preferences>();
    t->SetText(TwoDigits(prefs ? prefs->GetFloat(PrefKeys::kBestAirTime, 0) : 0));
  }
  // Must come before the achievement check, which reads the TotalStar computed here.
  StarSet();
  StartCoroutine(AchievementUnlock());
  Gift_open_Flag = true;
  // Last, so that the stars and labels are ready when the list opens.
  OpenCourseListIfAsked();
}

std::string UIManager::TwoDigits(double value) {
  // A damaged store can hold a value no label can show: it shows as 00.
  if (!std::isfinite(value)) value = 0;
  // Half of the integer range leaves room for the rounding of the double, so llround cannot
  // overflow and the result can be negated.
  constexpr double kLimit = static_cast<double>(std::numeric_limits<long long>::max() / 2);
  const long long whole = std::llround(std::clamp(value, -kLimit, kLimit));
  // The sign is taken off before padding and put back after it: 7 gives 07, -3 gives -03, 2.5
  // rounds to 03 and 250 stays as it is.
  std::string digits = std::to_string(whole < 0 ? -whole : whole);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return whole < 0 ? "-" + digits : digits;
}

void UIManager::ShowCoin() {
  shownCoin_ = GlobalVariable::Coin;
  if (Text* label = Coin.Get()) label->SetText(TwoDigits(shownCoin_));
}

void UIManager::Update() {
  // The balance can change under the menu (a purchase, an install reward):
  // the label follows it.
  if (GlobalVariable::Coin != shownCoin_) ShowCoin();
  // A press that BackKey has used up skips the camera for this frame only.
  if (BackKey()) return;
  CameraStep();
}

// Tries the layers from the top down and handles one per press: message, Loader, showroom or other
// view over a hidden home, then the side panels, and the rating panel last. True means the press
// is used up; false lets Update go on to the camera.
bool UIManager::BackKey() {
  const Input* input = engine().Service<Input>();
  if (!input || !input->BackDown()) return false;
  Object& root = object();
  MessagePanel* message = MessagePanel::Instance.Get();
  if (message && message->Active()) {
    message->Close();
    return true;
  }
  if (Active(Loader)) {
    Loader->SetActive(false);
    return true;
  }
  Object* home = root.GetChild(0);
  // A hidden home object means that another view has taken its place, so back restores it and
  // resets the camera and the looks.
  if (home && !home->activeSelf()) {
    home->SetActive(true);
    BackToHome();
    return true;
  }
  for (int child : {1, 2}) {
    if (Object* panel = root.GetChild(child); panel && panel->activeSelf()) {
      panel->SetActive(false);
      return true;
    }
  }
  // Those panels are left by their own buttons only.
  if (Active(ApPanel) || Active(Tutorial_panel) || Active(LoadingScreen)) return true;
  // At the bare home menu the first press opens the rating panel and the next one closes it.
  if (Active(RateauPanel)) {
    RateauPanel->SetActive(false);
    return false;
  }
  if (Object* rate = RateauPanel.Get()) {
    rate->SetActive(true);
    Object* row = rate->GetChild(1);
    // Resets the row to its unchosen look: buttons 1 to 5 take sprites 5 to 9, while 0 to 4 are
    // the chosen ones set by Rateas.
    for (int k = 1; k <= 5; ++k) SetImage(row ? row->GetChild(k) : nullptr, RateasSprite, 4 + k);
    if (Object* review = rate->GetChild(3)) {
      // The review message starts hidden with its animator off; Rateas turns both on for a low
      // rating.
      review->SetActive(false);
      if (Animator* anim = review->GetComponent<Animator>()) anim->SetEnabled(false);
    }
  }
  return false;
}

void UIManager::CameraStep() {
  Object* camera = cam.Get();
  if (!camera) return;
  const float dt = engine().time().deltaTime();
  Vec3 position = TemPos;
  Quat rotation = TemRot;
  // Each frame covers a fraction of the distance left, so the move slows as it nears its goal.
  // With a frame time of 0.02 the way home covers 0.2 of it and the way to a showroom 0.02. The
  // clamp stops a long frame from overshooting.
  float t = Clamp01(10 * dt);
  if (camPos == 1 || camPos == 2) {
    const Object* pose = (camPos == 1 ? BikePos : ManPos).Get();
    // Without a pose object the camera stays where it is rather than heading for a default
    // position.
    if (!pose) return;
    position = pose->position();
    rotation = pose->rotation();
    t = Clamp01(dt);
  }
  const Vec3 p = camera->position();
  camera->SetPosition(p + (position - p) * t);
  camera->SetRotation(Nlerp(camera->rotation(), rotation, t));
}

void UIManager::SetImage(Object* target, const std::vector<AssetRef<Sprite>>& sprites, std::size_t index) {
  UiImage* image = target ? target->GetComponent<UiImage>() : nullptr;
  if (!image) return;
  if (index < sprites.size()) {
    image->sprite = sprites[index];
  } else if (!spritesReported_) {
    // One flag serves every sprite list, so only the first missing entry of this menu is logged.
    spritesReported_ = true;
    LogError("menu", "{}: a sprite list of {} has no entry {}", object().Path(), sprites.size(), index);
  }
}

void UIManager::PlayMusic(bool play) {
  BGSound* music = engine().FindObjectOfType<BGSound>(true);
  AudioSource* source = music ? music->object().GetComponent<AudioSource>() : nullptr;
  if (!source) return;
  if (!play) {
    // A track that is already playing is left alone, so coming back to the menu does not restart
    // it.
    source->Stop();
  } else if (!source->isPlaying()) {
    source->Play();
  }
}

void UIManager::SetAll() {
  // Nothing saved counts as on, for music and sound alike; sprite 0 of OnOffSprite is the on look
  // and 1 the off look.
  const bool music = StoredInt(engine(), PrefKeys::kMusic, 1) == 1;
  SetImage(MusicButton.Get(), OnOffSprite, music ? 0 : 1);
  if (music) PlayMusic(true);
  SetImage(SoundButton.Get(), OnOffSprite, StoredInt(engine(), PrefKeys::kSound, 1) == 1 ? 0 : 1);
  const Preferences* prefs = engine().Service<Preferences>();
  // The scene is laid out with button control chosen, so only a saved tilt setting needs the two
  // backgrounds swapped and the captions recoloured.
  if (prefs && prefs->GetString(PrefKeys::kControlBy, PrefKeys::kButton) == PrefKeys::kTilt) {
    UiImage* by = ByButton ? ByButton->GetComponent<UiImage>() : nullptr;
    UiImage* tilt = TiltButton ? TiltButton->GetComponent<UiImage>() : nullptr;
    if (by && tilt) std::swap(by->sprite, tilt->sprite);
    SetCaption(ByButton, kWhite);
    SetCaption(TiltButton, kBlack);
  }
}

void UIManager::Control(const std::string& name) {
  // Any name other than kButton selects tilt. The chosen option gets background 0 and a black
  // caption, the other background 1 and a white one.
  const bool buttons = name == PrefKeys::kButton;
  SetImage(ByButton.Get(), control_bg, buttons ? 0 : 1);
  SetImage(TiltButton.Get(), control_bg, buttons ? 1 : 0);
  if (Preferences* prefs = engine().Service<Preferences>()) {
    const char* mode = buttons ? PrefKeys::kButton : PrefKeys::kTilt;
    prefs->SetString(PrefKeys::kControlBy, mode);
    // kControl keeps the player's own choice, while PrepareTutorial may override kControlBy; both
    // must be written here or the two drift apart.
    prefs->SetString(PrefKeys::kControl, mode);
  }
  SetCaption(buttons ? ByButton : TiltButton, kBlack);
  SetCaption(buttons ? TiltButton : ByButton, kWhite);
}

void UIManager::Music(Object* button) {
  Preferences* prefs = engine().Service<Preferences>();
  const bool on = StoredInt(engine(), PrefKeys::kMusic, 1) == 1;
  // The old value is read first and its opposite stored: a first press with nothing saved writes
  // 0, stops the music and shows sprite 1.
  if (prefs) prefs->SetInt(PrefKeys::kMusic, on ? 0 : 1);
  PlayMusic(!on);
  SetImage(button, OnOffSprite, on ? 1 : 0);
}

void UIManager::Sound(Object* button) {
  Preferences* prefs = engine().Service<Preferences>();
  const bool on = StoredInt(engine(), PrefKeys::kSound, 1) == 1;
  if (prefs) prefs->SetInt(PrefKeys::kSound, on ? 0 : 1);
  SetImage(button, OnOffSprite, on ? 1 : 0);
}

void UIManager::ClickPlay() {
  // The setting is read at every click, so the Sound button takes effect without further notice to
  // this method.
  if (StoredInt(engine(), PrefKeys::kSound, 1) != 1) return;
  if (AudioSource* click = object().GetComponent<AudioSource>()) click->Play();
}

void UIManager::SetCameraRotation(bool enabled) {
  CameraRotation* sway = cam ? cam->GetComponent<CameraRotation>() : nullptr;
  if (sway) sway->SetEnabled(enabled);
}

void UIManager::BackToHome() {
  camPos = 0;
  SetCameraRotation(true);
  for (int child : kShowrooms)
    if (Object* panel = object().GetChild(child)) panel->SetActive(false);
  // Textures that were only previewed in the showroom are replaced by the saved ones on the way
  // out.
  PutBackSavedLooks();
}

void UIManager::clickonGift() {
  if (Animator* anim = gift_anim.Get()) anim->Play("GiftIconDestroyAnim");
  // The icon is hidden by a routine half a second later, which leaves the animation time to be
  // seen.
  StartCoroutine(wait_disable_gift());
  if (GoogleAds* ads = GoogleAds::Instance.Get()) ads->ShowInterstitial();
}

Routine UIManager::wait_disable_gift() {
  co_await WaitForSeconds(kGiftSeconds);
  if (Object* gift = Gift.Get()) gift->SetActive(false);
}

void UIManager::SetTrue(Object* obj) {
  // The object's name decides the route, so renaming LevelPanel in the scene would bypass the
  // tutorial check.
  if (!obj) return;
  // The course list is reached through the tutorial offer.
  if (obj->name() == "LevelPanel") return Tutorial(obj);
  obj->SetActive(true);
}

void UIManager::SetFalse(Object* obj) {
  if (obj) obj->SetActive(false);
}

void UIManager::CloseApp() {
  // With an advert object present, quitting is left to it, and this method does nothing more.
  if (GoogleAds* ads = GoogleAds::Instance.Get()) return ads->ShowInterstitialATThankyou();
  // Without the advert object there is no one to run the farewell on.
  if (Object* farewell = thankyouPanel.Get()) farewell->SetActive(true);
  engine().Quit();
}

void UIManager::Earn(Object* entry, int slot) {
  Object* star = entry ? entry->GetChild(slot) : nullptr;
  if (UiImage* image = star ? star->GetComponent<UiImage>() : nullptr) {
    image->sprite = StarSprite;
    image->color = Color{1, 1, 1, 1};
  }
  // Counted even when the entry or its image is missing, so the total depends on the preferences
  // and not on the scene's list.
  ++StarCount;
}

// Counts the stars from the saved flags and draws them in the same pass. A course that was not
// finished earns nothing, whatever its other flags say, so 20 courses add at most 60 stars.
void UIManager::StarSet() {
  Object* list = LevelMain.Get();
  if ((!list || list->childCount() < kCourses) && !reported_) {
    reported_ = true;
    LogError("menu", "{}: the course list has {} of its {} entries", object().Path(), list ? list->childCount() : 0,
             kCourses);
  }
  for (int n = 1; n <= kCourses; ++n) {
    // Slots fill from the left: the finish first, then the pickups, then the time.
    if (StoredInt(engine(), PrefKeys::LevelPass(n)) != 1) continue;
    Object* entry = list ? list->GetChild(n - 1) : nullptr;
    Earn(entry, 1);
    // The time star takes the first free slot: finish and time alone fill slots 1 and 2, and with
    // the pickups the time star moves to slot 3.
    int next = 2;
    if (StoredInt(engine(), PrefKeys::LevelCoinpik(n)) == 1) {
      Earn(entry, 2);
      next = 3;
    }
    if (StoredInt(engine(), PrefKeys::LevelTimePass(n)) == 1) Earn(entry, next);
  }
  if (Text* total = StarText.Get()) total->SetText(std::to_string(StarCount));
  GlobalVariable::TotalStar = StarCount;
  // Back to 0 so that the next call, such as the one from Tutorial, does not add to this total.
  StarCount = 0;
  for (int n = 1; list && n <= kCourses; ++n) {
    Object* entry = list->GetChild(n - 1);
    if (!entry) break;
    for (int slot = 1; slot <= 3; ++slot)
      if (Object* star = entry->GetChild(slot)) star->SetActive(true);
    // The lock is hidden on every entry regardless of progress, so all the listed courses can be
    // chosen.
    if (Object* lock = entry->GetChild(kLockChild)) lock->SetActive(false);
  }
}

void UIManager::PrepareCourse(Engine& engine, int LNo) {
  // A number outside 1 to 20 keeps the previous target time and coin count, though it is still
  // stored as the selected level.
  if (LNo >= 1 && LNo <= kCourses) {
    GlobalVariable::LevelPassTime = GlobalVariable::CourseTargetTime(LNo);
    GlobalVariable::LevelPassCoin = 3;
  }
  GlobalVariable::SelectedLevel = LNo;
  if (Preferences* prefs = engine.Service<Preferences>()) prefs->SetInt(PrefKeys::kSavePoint, 0);
  GlobalVariable::PlayerLife = 3;
}

void UIManager::PrepareTutorial(Engine& engine) {
  GlobalVariable::LevelPassTime = GlobalVariable::CourseTargetTime(0);
  GlobalVariable::LevelPassCoin = 3;
  GlobalVariable::SelectedLevel = 0;
  Preferences* prefs = engine.Service<Preferences>();
  if (!prefs) return;
  prefs->SetInt(PrefKeys::kSavePoint, 0);
  // Written before the course scene's set-up reads it: the tutorial is ridden with buttons.
  if (prefs->GetString(PrefKeys::kControl, PrefKeys::kButton) == PrefKeys::kTilt)
    prefs->SetString(PrefKeys::kControlBy, PrefKeys::kButton);
}

// Courses 1 to 10 and the tutorial, which is course 0, share build index 2; course 11 onwards uses
// 3.
int UIManager::CourseSceneIndex(int LNo) { return LNo <= 10 ? 2 : 3; }

void UIManager::LevelSelection(int LNo) {
  // A second tap before the scene changes would start a second load and could
  // select another course than the one loading.
  if (engine().scenes().loading()) return;
  PrepareCourse(engine(), LNo);
  if (Object* screen = LoadingScreen.Get()) screen->SetActive(true);
  engine().time().timeScale = 1;
  // Stored before the routine starts, because CoverWhileLoading finds the load through this
  // member.
  courseLoad_ = engine().scenes().LoadSceneAsync(CourseSceneIndex(LNo));
  StartCoroutine(CoverWhileLoading());
}

// The load is a member, not a parameter: the routine outlives the call that
// started it, and a by-value parameter of a routine is not safe to rely on here.
Routine UIManager::CoverWhileLoading() {
  // A course scene that loads replaces the menu, and this routine with it. One
  // that fails (its file broken or missing) leaves the menu running: uncover it
  // so the player can choose again.
  co_await WaitUntil([this] { return !courseLoad_ || courseLoad_->isDone(); });
  // Only a failed load needs work here; a successful one ends the routine and leaves the cover up.
  if (!courseLoad_ || !courseLoad_->failed()) co_return;
  LogError("menu", "course scene {} did not load; back to the course list", courseLoad_->sceneName());
  courseLoad_.reset();
  if (Object* screen = LoadingScreen.Get()) screen->SetActive(false);
}


// ---------------------------------------------------------------- achievements

Routine UIManager::AchievementUnlock() {
  co_await WaitForSeconds(kAchievementDelay);
  Preferences* prefs = engine().Service<Preferences>();
  if (!prefs) co_return;
  if (!MessagePanel::Instance) {
    // Announcing into nothing would mark them announced unseen: they wait for a check that can show them.
    LogError("menu", "no message panel to announce achievements with");
    co_return;
  }
  // Every flag is written in this one check; the messages then follow one
  // another, each once the one before is closed (its OK or the back key).
  achievementQueue_.clear();
  for (const Achievement& a : Achievement::All()) {
    // Skips what is not earned yet and what was announced before; a flag other than 0 means
    // announced.
    if (!a.Earned(*prefs, GlobalVariable::TotalStar) || prefs->GetInt(a.flag, 0) != 0) continue;
    achievementQueue_.push_back(GameText::Get(a.messageKey));
    prefs->SetInt(a.flag, 1);
  }
  // An open trophies panel shows them unlocked at once.
  if (AchievementBoard* board = engine().FindObjectOfType<AchievementBoard>()) board->Fill();
  for (std::size_t next = 0; next < achievementQueue_.size(); ++next) {
    // A vanished panel also counts as free, otherwise the wait would never end; the null check
    // below then stops the routine.
    const auto free = [] { return !MessagePanel::Instance || !MessagePanel::Instance->Active(); };
    // Waits only when a message is open, so the first announcement appears without delay if the
    // panel is idle.
    if (!free()) co_await WaitUntil(free);
    MessagePanel* panel = MessagePanel::Instance.Get();
    if (!panel) co_return;
    // Showing makes the panel active again, which is what holds back the next pass of the loop
    // until this message is closed.
    panel->Show(achievementQueue_[next], GameText::Get("buttonOk"), [] {
      if (MessagePanel* p = MessagePanel::Instance.Get()) p->Close();
    });
  }
  achievementQueue_.clear();
}

// ---------------------------------------------------------------- the shop

namespace {

constexpr int kPaintPrice = 250;

}  // namespace

void UIManager::BikeSelection() {
  // Only the target is set here; CameraStep then glides to it. The camera's own sway is turned off
  // because it would move the camera as well.
  camPos = 1;
  SetCameraRotation(false);
}

void UIManager::Man() {
  camPos = 2;
  SetCameraRotation(false);
}

void UIManager::SetBikeColor() {
  // The price may use up the whole balance: 250 coins buy the colour and leave 0, while 249 bring
  // up the message.
  if (GlobalVariable::Coin >= kPaintPrice) {
    GlobalVariable::Coin -= kPaintPrice;
    if (Preferences* prefs = engine().Service<Preferences>())
      prefs->SetString(PrefKeys::kBikeColor, BikeColorPicker::ColorText(BikeColorPicker::GetColorName));
    ShopSlot::ShowBalance();
    return;
  }
  // The colour the picker painted stays on the bike until the home scene loads again.
  if (MessagePanel* panel = MessagePanel::Instance.Get())
    panel->Show(GameText::Get("shopNoCoinsColor"), GameText::Get("buttonOk"), [panel] { panel->Close(); });
}

void UIManager::PutBackSavedLooks() {
  if (ManDecoration* man = ManDecoration::Instance.Get()) man->ApplySaved();
  if (BikeDecoration* bike = BikeDecoration::Instance.Get()) bike->ApplySaved();
}

// ---- The tutorial offer.

bool UIManager::openCourseList = false;

void UIManager::Tutorial(Object* Panel) {
  // Once the tutorial is settled the stars are counted again before the list opens, so it shows
  // the latest results.
  if (StoredInt(engine(), PrefKeys::kTutorial) == 1) {
    StarSet();
    if (Panel) Panel->SetActive(true);
    return;
  }
  GlobalVariable::PlayerLife = 3;
  next_tutorail();
}

// Decides between the course list and the tutorial offer. Without a current tutorial, a missing
// tracker, a decision against it or a stored answer opens the list and stores 1, so the question
// is not asked again. Otherwise the tutorial is started and offered. With a current one, the list
// opens if it is complete and the offer appears if it is not.
void UIManager::next_tutorail() {
  TutorialTracker* tracker = engine().Service<TutorialTracker>();
  Preferences* prefs = engine().Service<Preferences>();
  // A run without a tracker offers no tutorial, as a decision against it would.
  if (!tracker || tracker->CurrentTutorialId().empty()) {
    if (!tracker || !tracker->Decision() || StoredInt(engine(), PrefKeys::kTutorial) != 0) {
      if (prefs) prefs->SetInt(PrefKeys::kTutorial, 1);
      if (Object* list = Level_panel.Get()) list->SetActive(true);
      return;
    }
    tracker->Start(m_TutorialToStart, true);
    if (tracker->CurrentTutorialId().empty()) {
      // A scene without the tutorial's id cannot offer it; the list stays within reach.
      LogError("menu", "{}: no tutorial id to start; the course list opens instead", object().Path());
      if (Object* list = Level_panel.Get()) list->SetActive(true);
      return;
    }
    // Our tracker's start makes the player Offered at once, and an Offered
    // player's press shows the offer: shown now rather than at a second press.
  } else if (tracker->IsComplete()) {
    if (Object* list = Level_panel.Get()) list->SetActive(true);
    return;
  }
  ShowTutorialOffer();
}

void UIManager::ShowTutorialOffer() {
  Object* panel = Tutorial_panel.Get();
  if (!panel) return;
  panel->SetActive(true);
  if (Object* content = panel->GetChild(0)) content->SetActive(true);
}

void UIManager::tutorialStepsreset() {
  if (Object* panel = Tutorial_panel.Get()) panel->SetActive(false);
  if (TutorialTracker* tracker = engine().Service<TutorialTracker>()) {
    // Reset comes first so that Start begins from a clean state; the panel is hidden and the
    // course itself is not loaded here.
    tracker->Reset();
    tracker->Start(m_TutorialToStart, true);
  }
}

void UIManager::click_on_start() {
  // A second tap while the course loads does nothing: no second click, no load begun afresh.
  if (engine().scenes().loading()) return;
  // Course 0 is prepared before the load begins, since the course scene reads these values during
  // its set-up.
  PrepareTutorial(engine());
  ClickPlay();
  if (Object* screen = LoadingScreen.Get()) screen->SetActive(true);
  if (Object* panel = Tutorial_panel.Get()) panel->SetActive(false);
  engine().time().timeScale = 1;
  courseLoad_ = engine().scenes().LoadSceneAsync(CourseSceneIndex(0));
  StartCoroutine(CoverWhileLoading());
}

void UIManager::OpenCourseListIfAsked() {
  if (!openCourseList) return;
  // Cleared before use, so the request holds for one menu start only.
  openCourseList = false;
  SetTrue(Level_panel.Get());
}

// ---- Outside services.

namespace {

constexpr int kRatingButtons = 5;
constexpr int kReviewMessageChild = 3;

}  // namespace

std::string UIManager::StorePage(const Engine& engine) {
  const ServiceSettings* s = engine.Service<ServiceSettings>();
  // Empty without service settings; Rateas and Share both build on this address.
  return s ? s->storeBase + "/store/apps/details?id=" + s->packageId : std::string();
}

void UIManager::Video() {
  MessagePanel* panel = MessagePanel::Instance.Get();
  if (!panel) return;
  // The message panel outlives the menu's scene, so the action holds a handle and looks it up at
  // the click instead of capturing this.
  Ref<UIManager> menu(this);
  panel->Show("watch video & get 500 Coin ", "Watch", [menu] {
    // Watch while a series is still running starts nothing new.
    GoogleAds* ads = GoogleAds::Instance.Get();
    if (UIManager* self = menu.Get(); ads && self) ads->StartSeries(*self);
    if (MessagePanel* p = MessagePanel::Instance.Get()) p->Close();
  });
}

void UIManager::ShowAd() {
  if (Object* panel = ApPanel.Get()) panel->SetActive(true);
  if (ReadJson* feed = ReadJson::Instance.Get()) feed->ShowOfflineAdsHome(iconTex.Get(), imageLandscape.Get());
}

Routine UIManager::Show_interAd_in_thankyoupanel() {
  // This menu may be gone by the time the wait ends; the engine is not.
  Engine& game = engine();
  if (AudioSystem* audio = game.Service<AudioSystem>()) audio->SetVolume(0);
  if (GoogleAds* ads = GoogleAds::Instance.Get()) ads->thankyouflag = false;
  if (Object* farewell = thankyouPanel.Get()) farewell->SetActive(true);
  co_await WaitForSeconds(2);
  game.Quit();
}

void UIManager::Rateas(int No) {
  // Keeps every sprite index in range: No - 1 runs from 0 to 4 and k + 4 from 5 to 9.
  if (No < 1 || No > kRatingButtons) return;
  Object* panel = RateauPanel.Get();
  // The button just clicked; pressed from code, the panel's own button No stands in for it.
  const UiSystem* ui = engine().Service<UiSystem>();
  Object* chosen = ui ? ui->selectedObject() : nullptr;
  Object* row = chosen ? chosen->parent() : nullptr;
  // The selected object is trusted only if it really is child No of its parent; any other
  // selection falls back to the panel's own row.
  if (!row || row->GetChild(No) != chosen) {
    row = panel ? panel->GetChild(1) : nullptr;
    chosen = row ? row->GetChild(No) : nullptr;
  }
  auto look = [this](Object* button, std::size_t entry) {
    UiImage* image = button ? button->GetComponent<UiImage>() : nullptr;
    if (image && entry < RateasSprite.size()) image->sprite = RateasSprite[entry];
  };
  // Ratings of 1 to 3 stay in the game and show the review message; 4 and 5 open the store page
  // and record that the rating is done.
  Object* review = No <= 3 && panel ? panel->GetChild(kReviewMessageChild) : nullptr;
  Animator* anim = review ? review->GetComponent<Animator>() : nullptr;
  if (review) {
    review->SetActive(true);
    if (anim) anim->SetEnabled(true);
  }
  for (int k = 1; k <= kRatingButtons; ++k) look(row ? row->GetChild(k) : nullptr, static_cast<std::size_t>(k + 4));
  // Must follow the loop, which has just given every button its unchosen look. For No = 4, button
  // 4 gets sprite 8 and then sprite 3.
  look(chosen, static_cast<std::size_t>(No - 1));
  if (No <= 3) {
    // Start time 0 plays the animation from its beginning, even when a second low rating comes
    // while it is still running.
    if (anim) anim->Play("ReviewAnim", -1, 0.0f);
    return;
  }
  if (UrlOpener* opener = engine().Service<UrlOpener>()) opener->Open(StorePage(engine()));
  if (Preferences* prefs = engine().Service<Preferences>()) prefs->SetInt(PrefKeys::kRateupDone, 1);
}

void UIManager::Share() {
  ShareSheet* sheet = engine().Service<ShareSheet>();
  const ServiceSettings* s = engine().Service<ServiceSettings>();
  if (!sheet || !s) return;
  sheet->Share(s->productName, "Download and enjoy this amazing game \n " + StorePage(engine()));
}

void UIManager::MoreApp() {
  const ServiceSettings* s = engine().Service<ServiceSettings>();
  UrlOpener* opener = engine().Service<UrlOpener>();
  if (s && opener) opener->Open(s->storeBase + "/store/apps/developer?id=" + s->developerId);
}

void UIManager::DownloadButton() {
  // The feed object knows which advert is on show, so the three advert buttons only pass the click
  // on and do nothing without it.
  if (ReadJson* feed = ReadJson::Instance.Get()) feed->ClickonDownloadButton();
}

void UIManager::adDownloadButton() {
  if (ReadJson* feed = ReadJson::Instance.Get()) feed->ClickonDownloadButton();
}

void UIManager::adCloseButton() {
  if (ReadJson* feed = ReadJson::Instance.Get()) feed->clickCloseButton();
}

}  // namespace stuntline
