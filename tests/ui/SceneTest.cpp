// UI elements read from a scene file: fields, sprites from pictures, button
// bindings with a fixed argument, and what --dump shows of each element.
#include <nlohmann/json.hpp>

#include "UiTestKit.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneFile.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"

namespace stuntline::test {
namespace {

// Records the arguments it is called with in order of arrival, so a test can check the number and
// the sequence of calls together.
class Probe : public Behaviour {
 public:
  std::vector<int> seen;
  void Add(int n) { seen.push_back(n); }
};

// The base fixture has already made a root named Canvas, so this scene adds a second one; only
// this one holds Box and the Probe that the Close button's binding targets. The picture of the Ok
// button is missing on purpose.
constexpr const char* kScene = R"({"version": 1, "name": "Dialog", "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Probe"}], "children": [
    {"name": "Box", "components": [
       {"type": "RectTransform", "sizeDelta": [600, 300]},
       {"type": "Image", "color": [0.1, 0.1, 0.1, 0.9],
        "sprite": "generated:checker?size=4&cells=2&a=#ff0000&b=#00ff00#2,0,2,2"}],
     "children": [
       {"name": "Message", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0.3], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "Your internet connection is slow ", "fontSize": 28, "alignment": 4,
           "color": [1, 1, 1, 1]}]},
       {"name": "Ok", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [20, 20], "sizeDelta": [200, 60]},
          {"type": "Image", "sprite": "missing/button.png"},
          {"type": "Button", "interactable": false}]},
       {"name": "Close", "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [0, 0],
           "anchoredPosition": [-220, 20], "sizeDelta": [200, 60]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Canvas", "type": "Probe", "call": "Add", "arg": 3}]}]},
       {"name": "Bar", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [400, 20]},
          {"type": "Slider", "min": 0, "max": 400, "value": 100, "interactable": false}]}]}]}]})";

class SceneTest : public UiFixture {
 protected:
  SceneTest() {
    // Registration has to precede parsing, since the scene refers to Probe and Add by name. The
    // UI's own classes are already registered by the base constructor, which runs first.
    engine.registry().Class<Probe>("Probe").Operation("Add", &Probe::Add);
    RegisterUiAssets(engine);
    std::string error;
    auto data =
        SceneFile::ParseText(kScene, "dialog.scene.json", engine.registry(), engine.settings(), engine.prefabs(), error);
    EXPECT_TRUE(data) << error;
    std::vector<Object*> roots;
    // A constructor can't use the ASSERT macros, because they return a value expression, so a
    // failed parse is reported by EXPECT and the build is skipped by hand. The roots then stay
    // empty and nothing is announced.
    if (data) {
      EXPECT_TRUE(SceneFile::Build(*data, engine, roots, error)) << error;
    }
    for (Object* r : roots) engine.Announce(*r);
  }
  // Gives the dumped fields of the first component of that type, or a null value when the object
  // or the component isn't there.
  nlohmann::json Dump(const char* path, const char* type) {
    Object* o = engine.Find(path);
    if (!o) return {};
    // The dump needs a name of its own: looping directly over a member of the temporary would
    // leave the loop reading destroyed data.
    const nlohmann::json dumped = SceneFile::DumpObject(*o);
    for (const auto& c : dumped["components"])
      if (c["type"] == type) return c;
    return {};
  }
};

TEST_F(SceneTest, ElementsComeFromTheFileAndShowInTheDump) {
  ASSERT_NE(engine.Find("Canvas/Box/Close"), nullptr);
  const nlohmann::json rect = Dump("Canvas/Box/Close", "RectTransform");
  EXPECT_EQ(rect["anchorMin"], nlohmann::json::parse("[1.0, 0.0]"));
  EXPECT_EQ(rect["anchorMax"], nlohmann::json::parse("[1.0, 0.0]"));
  EXPECT_EQ(rect["pivot"], nlohmann::json::parse("[0.0, 0.0]"));
  EXPECT_EQ(rect["anchoredPosition"], nlohmann::json::parse("[-220.0, 20.0]"));
  EXPECT_EQ(rect["size"], nlohmann::json::parse("[200.0, 60.0]"));
  // Box is 600x300 centred on a 1280x720 screen, so its right edge is at 940 and its bottom at
  // 510. Close then starts at 940 - 220 = 720 and 510 - 20 - 60 = 430.
  EXPECT_EQ(rect["screenRect"], nlohmann::json::parse("[720.0, 430.0, 200.0, 60.0]"));
  const nlohmann::json text = Dump("Canvas/Box/Message", "Text");
  EXPECT_EQ(text["text"], "Your internet connection is slow ");
  EXPECT_EQ(text["color"], nlohmann::json::parse("[1.0, 1.0, 1.0, 1.0]"));
  EXPECT_EQ(Dump("Canvas/Box/Ok", "Button")["interactable"], false);
  // The dump keeps the name the scene asked for, even though no such picture was found.
  EXPECT_EQ(Dump("Canvas/Box/Ok", "Image")["sprite"], "missing/button.png");
  const nlohmann::json bar = Dump("Canvas/Box/Bar", "Slider");
  EXPECT_EQ(bar["min"], 0.0);
  EXPECT_EQ(bar["max"], 400.0);
  EXPECT_EQ(bar["value"], 100.0);

  // The sprite took the right half of its generated sheet; the missing picture got a stand-in.
  const Sprite* sheet = engine.Find("Canvas/Box")->GetComponent<UiImage>()->sprite.get();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->rect(), Vec4(2, 0, 2, 2));
  // The rectangle starts at texel 2 of a sheet 4 wide, hence 2 / 4 = 0.5.
  EXPECT_EQ(sheet->uvMin(), Vec2(0.5f, 0.0f));
  EXPECT_NE(engine.Find("Canvas/Box/Ok")->GetComponent<UiImage>()->sprite.get(), nullptr);
}

TEST_F(SceneTest, BoundClickRunsWithItsArgumentOnceAndCodeListenersAfterIt) {
  auto* probe = engine.FindObjectOfType<Probe>();
  ASSERT_NE(probe, nullptr);
  auto* close = engine.Find("Canvas/Box/Close")->GetComponent<Button>();
  // The marker -1 can't be confused with the binding's argument 3, so the recorded order tells
  // which ran first.
  close->onClick.AddListener([&] { probe->seen.push_back(-1); });
  EXPECT_TRUE(Script("click Canvas/Box/Close"));
  // Checking after several frames rather than one also gives an unwanted second call time to show
  // up.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(probe->seen, (std::vector<int>{3, -1}));
  // Removing the code's listeners keeps the scene's binding.
  close->onClick.RemoveAllListeners();
  EXPECT_TRUE(Script("click Canvas/Box/Close"));
  for (int i = 0; i < 3; ++i) Frame();
  // Only one more 3 and no further -1: the binding survived and the code's listener is gone.
  EXPECT_EQ(probe->seen, (std::vector<int>{3, -1, 3}));
  // The OK button is not interactable: its click does nothing, and it still blocks.
  EXPECT_TRUE(Script("click Canvas/Box/Ok"));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(probe->seen.size(), 3u);
}

}  // namespace
}  // namespace stuntline::test
