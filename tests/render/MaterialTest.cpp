#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/TextureGenerator.h"

namespace stuntline {
namespace {

class MaterialTest : public ::testing::Test {
 protected:
  MaterialTest() : engine(ProjectSettings::Load(STUNTLINE_TEST_DATA).value()) {
    RegisterRenderClasses(engine.registry());
    RegisterRenderAssets(engine);
  }
  MeshRenderer* RendererOn(const char* name) {
    Object* o = engine.Find(name);
    return o ? o->GetComponent<MeshRenderer>() : nullptr;
  }
  Engine engine;
};

TEST_F(MaterialTest, OneChangeShowsOnEveryUserInEveryScene) {
  ASSERT_TRUE(engine.scenes().LoadSceneNow("MaterialsA"));
  MeshRenderer* bike = RendererOn("Bike");
  ASSERT_TRUE(bike && bike->material);
  Material& paint = *bike->material.get();
  EXPECT_EQ(paint.name, "Paint");
  EXPECT_FLOAT_EQ(paint.color.b, 0xcc / 255.0f);
  ASSERT_TRUE(paint.mainTexture);
  EXPECT_EQ(paint.mainTexture->width(), 16);
  EXPECT_FLOAT_EQ(paint.specular, 0.3f);

  // The shop paints the bike while the home scene runs...
  paint.color = Color{0.9f, 0.1f, 0.1f, 1};
  paint.mainTexture = engine.LoadAsset<Texture>("generated:stripes?size=8&count=2");

  // ...and the showroom in the next scene sees the new paint and texture.
  ASSERT_TRUE(engine.scenes().LoadSceneNow("MaterialsB"));
  EXPECT_EQ(engine.Find("Bike"), nullptr);
  MeshRenderer* showroom = RendererOn("Showroom Bike");
  ASSERT_TRUE(showroom && showroom->material);
  EXPECT_EQ(showroom->material.get(), &paint);
  EXPECT_EQ(showroom->material->color, (Color{0.9f, 0.1f, 0.1f, 1}));
  EXPECT_EQ(showroom->material->mainTexture->width(), 8);
  EXPECT_EQ(Material::Get(engine, "Paint").get(), &paint);
}

TEST_F(MaterialTest, BrokenMaterialsAndTexturesDrawStandInsAndKeepTheSceneLoading) {
  ASSERT_TRUE(engine.scenes().LoadSceneNow("MaterialsA"));
  MeshRenderer* crate = RendererOn("Crate");
  ASSERT_TRUE(crate && crate->material);
  EXPECT_EQ(crate->material->name, "Broken");
  EXPECT_EQ(crate->material->color, Color{});  // plain white
  std::string error;
  EXPECT_FALSE(Material::Load(engine, "Broken", error));
  EXPECT_NE(error.find("materials/Broken.material.json: color"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(Material::Load(engine, "NoSuchMaterial", error));
  EXPECT_NE(error.find("no such material file"), std::string::npos) << error;

  ASSERT_TRUE(engine.scenes().LoadSceneNow("MaterialsB"));
  MeshRenderer* poster = RendererOn("Poster");
  ASSERT_TRUE(poster && poster->material && poster->material->mainTexture);
  EXPECT_EQ(poster->material->mainTexture->width(), 16);  // the stand-in checker
  EXPECT_NE(poster->material->mainTexture->image().GetPixel(0, 0), (Color{1, 1, 1, 1}));
}

TEST_F(MaterialTest, ProceduralMeshesWithEqualParametersShareOneMesh) {
  Object& a = engine.CreateObject("A");
  Object& b = engine.CreateObject("B");
  Object& c = engine.CreateObject("C");
  auto* ma = a.AddComponent<ProceduralMesh>();
  auto* mb = b.AddComponent<ProceduralMesh>();
  auto* mc = c.AddComponent<ProceduralMesh>();
  mc->size = {2, 2, 2};
  mc->Rebuild();
  ASSERT_TRUE(ma->mesh && mb->mesh && mc->mesh);
  EXPECT_EQ(ma->mesh.get(), mb->mesh.get());
  EXPECT_NE(ma->mesh.get(), mc->mesh.get());
  EXPECT_NEAR(mc->mesh->bounds().size().x, 2.0f, 1e-5f);

  // Scene files may also name a primitive directly on a MeshFilter.
  EXPECT_TRUE(engine.LoadAsset<Mesh>("primitive:torus"));
  std::string error;
  EXPECT_FALSE(engine.LoadAsset(typeid(Mesh), "primitive:cube", error));
  EXPECT_NE(error.find("primitive:cube"), std::string::npos) << error;
}

TEST(TextureGenerator, DescriptionsBuildPicturesAndRejectBadValues) {
  TextureFilter filter = TextureFilter::Linear;
  std::string error;
  auto checker = TextureGenerator::FromDescription("generated:checker?size=8&cells=2&a=#ff0000&b=#0000ff&filter=nearest",
                                                   filter, error);
  ASSERT_TRUE(checker) << error;
  EXPECT_EQ(filter, TextureFilter::Nearest);
  EXPECT_EQ(checker->GetPixel(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(checker->GetPixel(4, 0), (Color{0, 0, 1, 1}));
  EXPECT_EQ(checker->GetPixel(4, 4), (Color{1, 0, 0, 1}));

  auto stripes = TextureGenerator::FromDescription("generated:stripes?size=8&count=2&vertical=1", filter, error);
  ASSERT_TRUE(stripes) << error;
  EXPECT_EQ(stripes->GetPixel(0, 0), stripes->GetPixel(0, 7));
  EXPECT_NE(stripes->GetPixel(0, 0), stripes->GetPixel(2, 0));

  auto noise = TextureGenerator::Noise(32, 4, 7, Color{0, 0, 0, 1}, Color{1, 1, 1, 1});
  EXPECT_EQ(noise.pixels(), TextureGenerator::Noise(32, 4, 7, Color{0, 0, 0, 1}, Color{1, 1, 1, 1}).pixels());
  EXPECT_NE(noise.pixels(), TextureGenerator::Noise(32, 4, 8, Color{0, 0, 0, 1}, Color{1, 1, 1, 1}).pixels());

  const char* bad[] = {"generated:plaid", "generated:checker?size=0", "generated:checker?size=99999",
                       "generated:checker?a=red", "generated:checker?cells", "generated:noise?seed=x",
                       "generated:gradient?filter=blurry"};
  for (const char* d : bad) {
    error.clear();
    EXPECT_FALSE(TextureGenerator::FromDescription(d, filter, error)) << d;
    EXPECT_NE(error.find(d), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace stuntline
