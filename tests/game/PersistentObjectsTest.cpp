// The four objects that outlive every scene load: one of each, whatever scene
// is loaded again, and their static handles never point at a removed copy.
#include <gtest/gtest.h>

#include "MenuTestKit.h"
#include "menu/MessagePanel.h"
#include "services/GoogleAds.h"
#include "services/ReadJson.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline::test {
namespace {

// Loads a scene holding four long-lived objects, then loads scenes over it and checks that the
// first copies and their static handles survive. The constructor replaces the empty Temp scene
// that MenuFixture wrote, which works because no scene is loaded until a test body runs. Pointers
// taken after the first load are the reference for every later comparison.
class PersistentObjectsTest : public MenuFixture {
 protected:
  PersistentObjectsTest() {
    WriteScene("Temp", R"([{"name": "GlobalVariable", "components": [{"type": "GlobalVariable"}]},
                          {"name": "MessagePanel", "components": [{"type": "MessagePanel"}]},
                          {"name": "ReadJson", "components": [{"type": "ReadJson"}]},
                          {"name": "GoogleAds", "components": [{"type": "GoogleAds"}]}])");
  }
  template <class T>
  std::vector<T*> Alive() const {
    return engine->FindObjectsOfType<T>(true);
  }
};

TEST_F(PersistentObjectsTest, LoadingTheirSceneAgainLeavesOneOfEachAndKeepsTheRunsValues) {
  prefs->SetInt(PrefKeys::kCoin, 42);
  ASSERT_TRUE(engine->scenes().LoadSceneNow("Temp"));
  Frames(1);
  GlobalVariable* values = Alive<GlobalVariable>().at(0);
  MessagePanel* panel = MessagePanel::Instance.Get();
  GoogleAds* ads = GoogleAds::Instance.Get();
  ReadJson* reader = ReadJson::Instance.Get();
  ASSERT_TRUE(panel && ads && reader);
  // Deliberately unlike the stored 42: a second copy that read the preferences again would put the
  // balance back to 42 and be caught below.
  GlobalVariable::Coin = 500;
  GlobalVariable::SelectedLevel = 7;

  // Temp is loaded both directly over itself and again after Home, so duplicates arrive from
  // either starting point.
  for (const char* scene : {"Temp", "Home", "Temp", "Levels"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine->scenes().LoadSceneNow(scene));
    Frames(2);
    EXPECT_EQ(Alive<GlobalVariable>(), std::vector<GlobalVariable*>{values});
    EXPECT_EQ(Alive<MessagePanel>(), std::vector<MessagePanel*>{panel});
    EXPECT_EQ(Alive<GoogleAds>(), std::vector<GoogleAds*>{ads});
    EXPECT_EQ(MessagePanel::Instance.Get(), panel);
    EXPECT_EQ(GoogleAds::Instance.Get(), ads);
    EXPECT_EQ(ReadJson::Instance.Get(), reader);
    EXPECT_TRUE(reader->object().persistent());
    // A second reader lives with its scene only; the first stays the one.
    EXPECT_EQ(Alive<ReadJson>().size(), std::string(scene) == "Temp" ? 2u : 1u);
    EXPECT_EQ(GlobalVariable::SelectedLevel, 7) << "a second copy must not clear the selected course";
    EXPECT_EQ(GlobalVariable::Coin, 500) << "a second copy must not reload the balance";
  }
  // At the default step of 1/60 second, 61 frames last just over one second, enough for one save
  // to turn the stored 42 into 500.
  Frames(61);  // the first copy's once-a-second save still runs
  EXPECT_EQ(prefs->GetInt(PrefKeys::kCoin), 500);
}

TEST_F(PersistentObjectsTest, AHandleToARemovedObjectReadsEmpty) {
  ASSERT_TRUE(engine->scenes().LoadSceneNow("Temp"));
  Frames(1);
  ASSERT_TRUE(GoogleAds::Instance && ReadJson::Instance && MessagePanel::Instance);
  // Destroying the roots directly removes even the objects that a scene load would spare.
  for (Object* root : engine->RootObjects(true)) engine->Destroy(*root);
  Frames(1);
  EXPECT_FALSE(GoogleAds::Instance);
  EXPECT_FALSE(ReadJson::Instance);
  EXPECT_FALSE(MessagePanel::Instance);
}

}  // namespace
}  // namespace stuntline::test
