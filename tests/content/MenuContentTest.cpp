// The menu scenes as the engine reads them: the first start-up screen holds the
// four persistent objects, the message panel has the hierarchy its class walks
// by child index, and the home menu's course list has its twenty entries, each
// bound to its own course.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "menu/AchievementBoard.h"
#include "menu/LevelStars.h"
#include "menu/Load_Home_Scene.h"
#include "menu/MessagePanel.h"
#include "menu/Temp.h"
#include "menu/UIManager.h"
#include "bike/BGSound.h"
#include "bike/CameraRotation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "services/GoogleAds.h"
#include "services/ReadJson.h"
#include "state/GlobalVariable.h"

namespace stuntline {
namespace {

// Reads scenes the way the engine does but never runs a frame, so every check here is about the
// state a scene file stores, before any game code has had a turn. Each test gets its own fixture
// and with it its own engine.
class MenuContent : public ::testing::Test {
 protected:
  MenuContent() {
    // A failed load is recorded but does not stop the constructor, where gtest's fatal assertions
    // cannot be used. The defaults taken below then still give the tests an engine to work with,
    // and the failure stays on the test.
    auto settings = ProjectSettings::Load(STUNTLINE_ASSET_DIR);
    EXPECT_TRUE(settings);
    // Statics belong to the process and not to an engine, so without this the values left by one
    // test would reach the next.
    ResetGameStatics();
    engine = std::make_unique<Engine>(std::move(settings.value_or(ProjectSettings::Defaults(STUNTLINE_ASSET_DIR))));
    // Has to come before any Build, which passes the engine's registry to the scene parser.
    RegisterGameClasses(*engine);
  }
  // The scene's roots, built dormant; empty (with a failure) when it does not build.
  std::vector<Object*> Build(const std::string& scene) {
    // Both steps write to the same string, so one failure line serves either of them. When parsing
    // yields no data, Build is not tried.
    std::string error;
    auto data = SceneFile::Parse(engine->settings().ScenePath(scene), engine->registry(), engine->settings(),
                                 engine->prefabs(), error);
    std::vector<Object*> roots;
    if (!data || !SceneFile::Build(*data, *engine, roots, error)) ADD_FAILURE() << scene << ": " << error;
    return roots;
  }
  // Goes through the roots in order and returns the first match, or null when none of them holds a
  // T. Callers have to check for null before they use the result.
  template <class T>
  static T* FindIn(const std::vector<Object*>& roots) {
    for (Object* r : roots)
      if (T* t = r->GetComponentInChildren<T>(true)) return t;
    return nullptr;
  }

  std::unique_ptr<Engine> engine;
};

// Compares only the head of the build list, so further scenes may follow Home. The order matters
// because the index is the position: Levels has to be 2 and Levels1 has to be 3.
TEST_F(MenuContent, TheSceneListPutsTheStartUpScreensFirstAndTheCoursesAtTwoAndThree) {
  const std::vector<std::string> expected{"Temp", "Load_Home_Scene", "Levels", "Levels1", "Home"};
  ASSERT_GE(engine->settings().buildList.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(engine->settings().buildList[i], expected[i]) << i;
}

TEST_F(MenuContent, TheFirstStartUpScreenHoldsThePersistentObjectsAtItsTop) {
  const auto roots = Build("Temp");
  EXPECT_NE(FindIn<Temp>(roots), nullptr);
  // A missing component gives false just as a nested one does, so each check below covers both
  // that the object exists and that it has no parent.
  const auto root = [&](auto* component) { return component && component->object().parent() == nullptr; };
  EXPECT_TRUE(root(FindIn<GlobalVariable>(roots)));
  EXPECT_TRUE(root(FindIn<MessagePanel>(roots)));
  EXPECT_TRUE(root(FindIn<ReadJson>(roots)));
  EXPECT_TRUE(root(FindIn<GoogleAds>(roots)));
  // A second scene built in the same engine. Its component only has to exist; its place in the
  // hierarchy is not checked.
  EXPECT_NE(FindIn<Load_Home_Scene>(Build("Load_Home_Scene")), nullptr);
}

TEST_F(MenuContent, TheMessagePanelHasItsDialogBoxLabelAndTwoCaptionedButtons) {
  // The vector of roots is gone after this statement, but it holds plain pointers, so its end
  // destroys no object and the panel can still be used below.
  MessagePanel* panel = FindIn<MessagePanel>(Build("Temp"));
  ASSERT_NE(panel, nullptr);
  const Object& root = panel->object();
  const Object* dialog = root.GetChild(0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->activeSelf()) << "the panel starts hidden";
  EXPECT_TRUE(root.activeSelf());
  const struct {
    const char* path;
    bool text, button;
  } parts[] = {{"0/0/0", true, false}, {"0/0/1", false, true}, {"0/0/1/0", true, false},
               {"0/0/2", false, true}, {"0/0/2/0", true, false}};
  // Each path is a chain of child indices from the panel's root. "0/0/1/0" goes to the dialog (0),
  // its first child (0), that one's second child (1), which is a button, and the button's first
  // child (0), its caption. Inserting a sibling before any of these shifts the indices and breaks
  // the walk.
  for (const auto& p : parts) {
    SCOPED_TRACE(p.path);
    const Object* o = root.ChildByIndexPath(p.path);
    ASSERT_NE(o, nullptr);
    if (p.text) {
      EXPECT_NE(o->GetComponent<Text>(), nullptr);
    }
    if (p.button) {
      EXPECT_NE(o->GetComponent<Button>(), nullptr);
      EXPECT_NE(o->GetComponent<RectTransform>(), nullptr);
    }
  }
  // The Close button hides the panel through a binding of the scene.
  const Button& close = *root.ChildByIndexPath("0/0/2")->GetComponent<Button>();
  // Fatal because the next lines read calls[0]. Asking for exactly one also catches a second
  // binding added to the same button.
  ASSERT_EQ(close.onClick.calls.size(), 1u);
  EXPECT_EQ(close.onClick.calls[0].operation->name, "Close");
  EXPECT_EQ(close.onClick.calls[0].target.Get(), panel);
}

// Walks each entry by child index: the button is found at or under child 0, and children 1 to 3
// are the star images. The lock is covered only by the count of at least five children.
TEST_F(MenuContent, EachCourseEntryStartsItsOwnCourseAndHasThreeStarSlotsAndALock) {
  const auto roots = Build("Home");
  UIManager* menu = FindIn<UIManager>(roots);
  ASSERT_NE(menu, nullptr);
  // The scene fills these references. They are dereferenced below, so an unset one has to end the
  // test here.
  ASSERT_TRUE(menu->LevelMain && menu->LoadingScreen && menu->StarText && menu->Level_panel);
  EXPECT_EQ(menu->Level_panel->name(), "LevelPanel");
  EXPECT_FALSE(menu->LoadingScreen->activeSelf());
  EXPECT_FALSE(menu->StarSprite.path.empty());
  const Object& list = *menu->LevelMain;
  ASSERT_EQ(list.childCount(), 20);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const Object& entry = *list.GetChild(i);
    ASSERT_GE(entry.childCount(), 5);
    EXPECT_NE(entry.GetComponent<LevelStars>(), nullptr);
    const Button* button = entry.GetChild(0)->GetComponentInChildren<Button>(true);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.calls.size(), 1u);
    const EventCall& call = button->onClick.calls[0];
    EXPECT_EQ(call.operation->name, "LevelSelection");
    EXPECT_EQ(call.target.Get(), menu);
    // std::get throws when the variant holds another type, so the type is settled first and a
    // wrong binding fails as a plain assertion.
    ASSERT_TRUE(std::holds_alternative<int>(call.argument));
    // Courses count from 1 and children from 0: entry 0 must pass 1 and entry 19 must pass 20. An
    // entry copied without changing its argument fails here.
    EXPECT_EQ(std::get<int>(call.argument), i + 1);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_NE(entry.GetChild(slot)->GetComponent<UiImage>(), nullptr);
  }
  // The course-list button opens the list.
  bool opens = false;
  // Only the last root is searched, so the opening button has to be under it. One matching binding
  // is enough. The get_if test comes before std::get because other SetTrue or unrelated calls may
  // carry a different kind of argument.
  for (Button* b : roots.back()->GetComponentsInChildren<Button>(true))
    for (const EventCall& c : b->onClick.calls)
      if (c.operation->name == "SetTrue" && std::get_if<Ref<Object>>(&c.argument) &&
          std::get<Ref<Object>>(c.argument).Get() == menu->Level_panel.Get())
        opens = true;
  EXPECT_TRUE(opens);
}

TEST_F(MenuContent, TheHomeMenuHoldsEveryControlItsClassReachesByFieldAndByChildIndex) {
  const auto roots = Build("Home");
  UIManager* menu = FindIn<UIManager>(roots);
  ASSERT_NE(menu, nullptr);
  const Object& root = menu->object();
  // The back key and BackToHome walk these by index.
  const char* const kChildren[] = {"HomePanel", "LevelPanel", "Panels", "BikeShowroom", "ManShowroom"};
  // Only the first five positions are fixed, and more children may follow them. A new panel
  // therefore belongs after these, not between them.
  ASSERT_GE(root.childCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(root.GetChild(i)->name(), kChildren[i]) << i;
  EXPECT_TRUE(root.GetChild(0)->activeSelf());
  // Of the five, the home panel alone starts active.
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(root.GetChild(i)->activeSelf()) << i;
  EXPECT_NE(root.GetComponent<AudioSource>(), nullptr) << "the click sound";

  for (const Ref<Text>* label : {&menu->Coin, &menu->BFText, &menu->FFText, &menu->AirText, &menu->StarText})
    EXPECT_TRUE(*label);
  // Fatal, unlike the label checks above, because the lines below dereference these buttons and
  // their images without looking again.
  for (const Ref<Object>* image : {&menu->MusicButton, &menu->SoundButton, &menu->ByButton, &menu->TiltButton})
    ASSERT_TRUE(*image && (*image)->GetComponent<UiImage>() && (*image)->GetComponent<Button>());
  for (const Ref<Object>* option : {&menu->ByButton, &menu->TiltButton})
    EXPECT_NE((*option)->GetChild(0)->GetComponent<Text>(), nullptr) << "the option's caption";
  EXPECT_EQ(menu->control_bg.size(), 2u);
  EXPECT_EQ(menu->OnOffSprite.size(), 2u);
  ASSERT_EQ(menu->RateasSprite.size(), 10u);
  // The scene shows the buttons option chosen, as SetAll expects.
  EXPECT_EQ(menu->ByButton->GetComponent<UiImage>()->sprite.path, menu->control_bg[0].path);
  EXPECT_EQ(menu->TiltButton->GetComponent<UiImage>()->sprite.path, menu->control_bg[1].path);
  // The chosen option has an opaque black caption and the other a white one, matching the
  // backgrounds: control_bg[0] for the chosen option, control_bg[1] for the other.
  EXPECT_EQ(menu->ByButton->GetChild(0)->GetComponent<Text>()->color, (Color{0, 0, 0, 1}));
  EXPECT_EQ(menu->TiltButton->GetChild(0)->GetComponent<Text>()->color, (Color{1, 1, 1, 1}));

  ASSERT_TRUE(menu->Gift && menu->Gift->GetComponent<Animator>() && menu->Gift->GetComponent<Button>());
  ASSERT_TRUE(menu->BikePos && menu->ManPos);
  EXPECT_EQ(menu->BikePos->name(), "BikePos") << "the camera's CameraMotion looks it up by name";
  EXPECT_NE(FindIn<BGSound>(roots), nullptr);
  // Name and component must be on the same object, and that object must be a root; a camera moved
  // under a parent would not be found.
  bool swaying = false;
  for (Object* r : roots) swaying = swaying || (r->name() == "Main Camera" && r->GetComponent<CameraRotation>());
  EXPECT_TRUE(swaying);

  ASSERT_TRUE(menu->RateauPanel);
  EXPECT_FALSE(menu->RateauPanel->activeSelf());
  // The stars are children 1 to 5 of the panel's second child, reached as "1/1" to "1/5". Child 0
  // there is not checked.
  for (int k = 1; k <= 5; ++k) {
    const Object* star = menu->RateauPanel->ChildByIndexPath("1/" + std::to_string(k));
    ASSERT_NE(star, nullptr) << k;
    EXPECT_NE(star->GetComponent<UiImage>(), nullptr);
    EXPECT_NE(star->GetComponent<Button>(), nullptr);
  }
  // Reached by position as well: the panel's fourth child, which has an Animator and starts
  // hidden.
  const Object* review = menu->RateauPanel->GetChild(3);
  ASSERT_NE(review, nullptr);
  ASSERT_NE(review->GetComponent<Animator>(), nullptr);
  EXPECT_FALSE(review->activeSelf());

  const AchievementBoard* board = FindIn<AchievementBoard>(roots);
  ASSERT_TRUE(board && board->Rows);
  // Exactly eight, which also keeps the loop's GetChild calls within range.
  ASSERT_EQ(board->Rows->childCount(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("achievement " + std::to_string(i));
    const Object& row = *board->Rows->GetChild(i);
    ASSERT_GE(row.childCount(), 6);
    EXPECT_NE(row.GetChild(0)->GetComponent<UiImage>(), nullptr);
    // The labels skip index 4, which is a holder: its first child is the image that fills
    // horizontally. A label inserted before it would move both the holder and the last label.
    for (int label : {1, 2, 3, 5}) EXPECT_NE(row.GetChild(label)->GetComponent<Text>(), nullptr) << label;
    ASSERT_NE(row.GetChild(4)->GetChild(0), nullptr);
    EXPECT_EQ(row.GetChild(4)->GetChild(0)->GetComponent<UiImage>()->method(), FillMethod::Horizontal);
  }
}

}  // namespace
}  // namespace stuntline
