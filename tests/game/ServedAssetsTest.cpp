// A game with no asset folder on disk: the project settings, a scene, its
// prefab, material, texture, sound, font and the string table are all served
// from memory through the asset reader, as a phone's package serves them.
// A loader that opened its file by itself would find nothing and fall back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/GameClasses.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetReader.h"
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "state/GameText.h"

namespace stuntline {
namespace {

namespace fs = std::filesystem;

// Builds an asset folder in memory, hands it to the asset reader, and runs the engine on it from
// project settings through one frame. SetUp writes most JSON files inline and uses Bytes to copy
// the picture, sound, font and course catalogue from disk before serving starts. The test body
// creates the engine, and TearDown releases it before the serving ends. The checks look for values
// that a fallback would not show, such as the served wording, the material's colour and the
// picture's width.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A fatal assertion cannot be used in a function that returns a value, so a missing file is
  // reported here and an empty string goes back.
  EXPECT_TRUE(in) << file;
  return {std::istreambuf_iterator<char>(in), {}};
}

class ServedAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path shipped = STUNTLINE_ASSET_DIR;
    // The font is taken from the built asset folder, while the other copied files come from the
    // shipped one.
    const fs::path built = ProjectSettings::Defaults(shipped).builtAssetDir;
    auto files = std::make_shared<AssetReader::Files>();
    auto& f = *files;
    f[root / "project.json"] = R"({"version": 1, "fixedDeltaTime": 0.025, "scenes": ["Served"]})";
    // The crate starts a chain of reads: scene, prefab, material, texture. Each file names the
    // next, so a break at one link shows up in the crate's checks.
    f[root / "scenes/Served.scene.json"] = R"({"version": 1, "name": "Served", "objects": [
      {"prefab": "Crate", "name": "Crate"},
      {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "sounds/click.ogg", "playOnAwake": true}]},
      {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
       "children": [{"name": "Label", "layer": "UI", "components": [
         {"type": "RectTransform", "sizeDelta": [400, 60]}, {"type": "Text", "text": "Served", "fontSize": 30}]}]}]})";
    f[root / "prefabs/Crate.prefab.json"] = R"({"version": 1, "root": {"name": "Crate", "components": [
      {"type": "ProceduralMesh", "shape": "box", "size": [1, 1, 1]}, {"type": "MeshRenderer", "material": "Served"}]}})";
    f[root / "materials/Served.material.json"] = R"({"version": 1, "color": "#204080", "mainTexture": "ui/Tick.png"})";
    f[root / "ui/Tick.png"] = Bytes(shipped / "ui/Tick.png");
    f[root / "sounds/click.ogg"] = Bytes(shipped / "sounds/click.ogg");
    f[root / "fonts/DejaVuSans.ttf"] = Bytes(built / "fonts/DejaVuSans.ttf");
    f[root / "courses/catalogue.json"] = Bytes(shipped / "courses/catalogue.json");
    f[root / "strings/en.json"] = R"({"version": 1, "strings": {"airTime": "Served air {0}"}})";
    AssetReader::ServeFrom(files);
  }
  void TearDown() override {
    // The engine goes while its files are still served. Passing null afterwards ends the serving,
    // which is shared state and would otherwise reach later tests in the same process.
    engine.reset();
    AssetReader::ServeFrom(nullptr);
  }

  const fs::path root = "/nowhere/served-assets";
  std::unique_ptr<Engine> engine;
};

TEST_F(ServedAssetsTest, ASceneAndEverythingItNeedsLoadFromMemoryAndRunAFrame) {
  // A real folder at this path could satisfy a loader that bypasses the reader, and the test would
  // then prove nothing.
  ASSERT_FALSE(fs::exists(root));
  auto settings = ProjectSettings::Load(root);
  ASSERT_TRUE(settings);
  EXPECT_FLOAT_EQ(settings->fixedDeltaTime, 0.025f);
  settings->builtAssetDir.clear();  // the fonts too come from memory
  ResetGameStatics();
  engine = std::make_unique<Engine>(std::move(*settings));
  RegisterGameClasses(*engine);
  engine->AddService<UiSystem>();
  engine->AddService<AudioSystem>(AudioConfig{.headless = true});
  // The argument replaces {0}, and the word "Served" shows that the text came from the table in
  // memory.
  EXPECT_EQ(GameText::Get("airTime", {"2.5"}), "Served air 2.5");

  ASSERT_TRUE(engine->scenes().LoadSceneNow("Served"));
  engine->Frame(0.025);
  EXPECT_EQ(engine->scenes().ActiveSceneName(), "Served");

  const Object* crate = engine->Find("Crate");
  ASSERT_NE(crate, nullptr);
  const MeshRenderer* mesh = crate->GetComponent<MeshRenderer>();
  ASSERT_TRUE(mesh && mesh->material.asset);
  // The blue part of #204080 is 0x80, or 128/255, about 0.502. One colour step is about 0.004, so
  // the tolerance of 0.001 rejects even the neighbouring values.
  EXPECT_NEAR(mesh->material.asset->color.b, 0x80 / 255.0f, 1e-3f);
  ASSERT_TRUE(mesh->material.asset->mainTexture.asset);
  EXPECT_GT(mesh->material.asset->mainTexture.asset->width(), 2);  // the picture, not the 2x2 stand-in

  const AudioSource* speaker = engine->Find("Speaker")->GetComponent<AudioSource>();
  ASSERT_TRUE(speaker && speaker->clip.asset);
  EXPECT_GT(speaker->clip.asset->frames(), 0u);  // the sound, not silence
  EXPECT_TRUE(speaker->isPlaying());

  Text* label = engine->Find("Canvas/Label")->GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_GT(label->PreferredSize().x, 0.0f);  // shaped with the served face
}

}  // namespace
}  // namespace stuntline
