#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <tuple>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/TextureGenerator.h"

namespace stuntline {
namespace {

// GoogleTest constructs the fixture anew for each test, so every test has its own engine and a
// material repainted in one isn't carried over through it. Registration happens in the
// constructor, before any test body loads a scene or adds a component.
class MaterialTest : public ::testing::Test {
 protected:
  MaterialTest() : engine(ProjectSettings::Load(STUNTLINE_TEST_DATA).value()) {
    RegisterRenderClasses(engine.registry());
    RegisterRenderAssets(engine);
  }
  // Gives null both when no object has the name and when the object has no MeshRenderer, so
  // callers assert the result before using it.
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
  // Refers to the material itself and not to the renderer, since paint is still used after the
  // next scene has loaded and Bike is gone. The material has to outlive the renderer that led to
  // it.
  Material& paint = *bike->material.get();
  EXPECT_EQ(paint.name, "Paint");
  EXPECT_FLOAT_EQ(paint.color.b, 0xcc / 255.0f);
  ASSERT_TRUE(paint.mainTexture);
  EXPECT_EQ(paint.mainTexture->width(), 16);
  EXPECT_FLOAT_EQ(paint.specular, 0.3f);

  // The shop paints the bike while the home scene runs...
  paint.color = Color{0.9f, 0.1f, 0.1f, 1};
  // Eight pixels wide where the first texture was 16, so the width alone tells later which one the
  // showroom has.
  paint.mainTexture = engine.LoadAsset<Texture>("generated:stripes?size=8&count=2");

  // ...and the showroom in the next scene sees the new paint and texture.
  ASSERT_TRUE(engine.scenes().LoadSceneNow("MaterialsB"));
  EXPECT_EQ(engine.Find("Bike"), nullptr);
  MeshRenderer* showroom = RendererOn("Showroom Bike");
  ASSERT_TRUE(showroom && showroom->material);
  // Compares addresses: an equal copy of the material would pass the colour check but miss later
  // changes.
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
  // The size was changed after the component was added, so the mesh has to be built again; a and b
  // already have theirs from being added.
  mc->Rebuild();
  ASSERT_TRUE(ma->mesh && mb->mesh && mc->mesh);
  EXPECT_EQ(ma->mesh.get(), mb->mesh.get());
  EXPECT_NE(ma->mesh.get(), mc->mesh.get());
  EXPECT_NEAR(mc->mesh->bounds().size().x, 2.0f, 1e-5f);

  // Scene files may also name a primitive directly on a MeshFilter.
  EXPECT_TRUE(engine.LoadAsset<Mesh>("primitive:torus"));
  std::string error;
  // An unknown primitive must fail and repeat the requested name in the error.
  EXPECT_FALSE(engine.LoadAsset(typeid(Mesh), "primitive:cube", error));
  EXPECT_NE(error.find("primitive:cube"), std::string::npos) << error;
}

// How far a point lies inside each round shape's true surface (negative outside).
TEST_F(MaterialTest, RoundProceduralMeshesCarryAStandInWithFewerFacetsWithinItsStatedError) {
  struct Case {
    const char* shape;
    // Distance inward from the surface, positive inside. The capsule measures from the nearest
    // point of its middle segment, y from -0.5 to 0.5: the point (0, 0.9, 0) is 0.4 from the
    // segment's end, so its depth is 0.1.
    std::function<float(Vec3)> depth;  // radius 0.5, height 2, torus ring 0.5 with a 0.15 tube
  };
  const Case cases[] = {
      {"sphere", [](Vec3 p) { return 0.5f - glm::length(p); }},
      {"capsule", [](Vec3 p) { return 0.5f - glm::length(Vec3(p.x, p.y - glm::clamp(p.y, -0.5f, 0.5f), p.z)); }},
      {"cylinder", [](Vec3 p) { return std::min(0.5f - glm::length(Vec2(p.x, p.z)), 1.0f - std::abs(p.y)); }},
      {"torus", [](Vec3 p) { return 0.15f - glm::length(Vec2(glm::length(Vec2(p.x, p.z)) - 0.5f, p.y)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    auto* shape = engine.CreateObject(c.shape).AddComponent<ProceduralMesh>();
    shape->shape = c.shape;
    shape->Rebuild();
    ASSERT_TRUE(shape->mesh);
    const Mesh* coarse = shape->mesh->coarse();
    ASSERT_TRUE(coarse);
    EXPECT_LE(coarse->triangleCount() * 2, shape->mesh->triangleCount());
    const float error = shape->mesh->coarseError();
    // The deepest points of flat facets are on their edges' middles or inside them.
    float deepest = 0;
    const auto& v = coarse->vertices();
    const auto& idx = coarse->indices();
    // Each three indices make a facet. Corners aren't sampled, since a facet sinks between them:
    // two points 60 degrees apart on a circle of radius 0.5 have their middle 0.433 from the
    // centre, 0.067 deep.
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      const Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, d = v[idx[t + 2]].position;
      for (Vec3 p : {(a + b) * 0.5f, (b + d) * 0.5f, (d + a) * 0.5f, (a + b + d) / 3.0f})
        deepest = std::max(deepest, c.depth(p));
    }
    EXPECT_LE(deepest, error + 1e-5f) << "the stand-in strays further than it says";
    // Together with the check above this bounds the stated error from both sides: a stated 0.02
    // needs a deepest point between 0.01 and just over 0.02.
    EXPECT_GE(deepest, error * 0.5f) << "an error stated far too large keeps the stand-in from being used";
  }
  auto* box = engine.CreateObject("Box").AddComponent<ProceduralMesh>();
  ASSERT_TRUE(box->mesh);
  EXPECT_FALSE(box->mesh->coarse()) << "flat shapes have nothing to drop";
  Mesh replaced;
  replaced.SetCoarse(std::make_shared<Mesh>(), 0.1f);
  replaced.Set({{}, {}, {}}, {0, 1, 2});
  EXPECT_FALSE(replaced.coarse()) << "a stand-in of geometry that was replaced";
}

// The sun's map draws only the sun-facing half of a mesh marked closed, which
// is right only if every edge of it has a face on each side.
TEST_F(MaterialTest, ProceduralMeshesMarkedClosedHaveAFaceOnEachSideOfEveryEdge) {
  struct Case {
    const char* name;
    std::function<void(ProceduralMesh&)> set;
    bool closed;
  };
  // Four corners joined into a loop give the ramp a solid cross-section, while the road below uses
  // two points with closedProfile off and so is an open strip.
  const std::vector<Vec2> outline{{-1, 0}, {1, 0}, {1, 0.5f}, {-1, 0.5f}};
  const std::vector<Vec3> path{{0, 0, 0}, {4, 0, 0}, {8, 2, 0}};
  const Case cases[] = {
      {"box", [](ProceduralMesh& m) { m.shape = "box"; }, true},
      {"sphere", [](ProceduralMesh& m) { m.shape = "sphere"; }, true},
      {"capsule", [](ProceduralMesh& m) { m.shape = "capsule"; }, true},
      {"cylinder", [](ProceduralMesh& m) { m.shape = "cylinder"; }, true},
      {"torus", [](ProceduralMesh& m) { m.shape = "torus"; }, true},
      {"ramp", [&](ProceduralMesh& m) { m.shape = "extrusion"; m.profile = outline; m.path = path; }, true},
      {"plane", [](ProceduralMesh& m) { m.shape = "plane"; }, false},
      {"hill", [](ProceduralMesh& m) { m.shape = "sphere"; m.cutBelow = 0.6f; }, false},
      {"road", [&](ProceduralMesh& m) {
         m.shape = "extrusion"; m.profile = {{2, 0}, {-2, 0}}; m.path = path; m.closedProfile = false;
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* shape = engine.CreateObject(c.name).AddComponent<ProceduralMesh>();
    c.set(*shape);
    shape->Rebuild();
    ASSERT_TRUE(shape->mesh);
    EXPECT_EQ(shape->mesh->closed(), c.closed);
    // Open shapes have only their flag checked, as edges without a partner are expected there.
    if (!c.closed) continue;
    for (const Mesh* m : {static_cast<const Mesh*>(shape->mesh.get()), shape->mesh->coarse()}) {
      if (!m) continue;
      EXPECT_TRUE(m->closed());
      // Corners by place (seams repeat a place with other texture coordinates); each
      // edge walked one way by a face is walked back by another.
      auto place = [&](std::uint32_t i) {
        // Rounds to a ten-thousandth of a unit so corners computed along different routes still
        // meet: 0.50001 and 0.49998 both become 5000.
        const Vec3 p = glm::round(m->vertices()[i].position * 1e4f);
        return std::tuple(p.x, p.y, p.z);
      };
      // Counts how many faces walk each edge in each direction, keyed by start and end place.
      std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> edges;
      const auto& idx = m->indices();
      for (std::size_t t = 0; t < idx.size(); t += 3)
        for (int k = 0; k < 3; ++k) ++edges[{place(idx[t + k]), place(idx[t + (k + 1) % 3])}];
      int open = 0;
      for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        // An edge is open when its reverse is missing or walked a different number of times. An
        // edge whose two ends share a place is its own reverse, so it passes.
        if (back == edges.end() || back->second != count) ++open;
      }
      EXPECT_EQ(open, 0);
    }
  }
}

TEST(TextureGenerator, DescriptionsBuildPicturesAndRejectBadValues) {
  // Starts as Linear so that finding Nearest afterwards proves the description's filter was
  // written back.
  TextureFilter filter = TextureFilter::Linear;
  std::string error;
  auto checker = TextureGenerator::FromDescription("generated:checker?size=8&cells=2&a=#ff0000&b=#0000ff&filter=nearest",
                                                   filter, error);
  ASSERT_TRUE(checker) << error;
  EXPECT_EQ(filter, TextureFilter::Nearest);
  // Two cells across 8 pixels are 4 pixels each, so x = 4 starts the second colour, and moving
  // down 4 as well returns to the first.
  EXPECT_EQ(checker->GetPixel(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(checker->GetPixel(4, 0), (Color{0, 0, 1, 1}));
  EXPECT_EQ(checker->GetPixel(4, 4), (Color{1, 0, 0, 1}));

  auto stripes = TextureGenerator::FromDescription("generated:stripes?size=8&count=2&vertical=1", filter, error);
  ASSERT_TRUE(stripes) << error;
  EXPECT_EQ(stripes->GetPixel(0, 0), stripes->GetPixel(0, 7));
  EXPECT_NE(stripes->GetPixel(0, 0), stripes->GetPixel(2, 0));

  // Equal arguments must give equal pixels on every call, and changing only the third from 7 to 8
  // must change the picture.
  auto noise = TextureGenerator::Noise(32, 4, 7, Color{0, 0, 0, 1}, Color{1, 1, 1, 1});
  EXPECT_EQ(noise.pixels(), TextureGenerator::Noise(32, 4, 7, Color{0, 0, 0, 1}, Color{1, 1, 1, 1}).pixels());
  EXPECT_NE(noise.pixels(), TextureGenerator::Noise(32, 4, 8, Color{0, 0, 0, 1}, Color{1, 1, 1, 1}).pixels());

  // In order: an unknown pattern, a size too small and one too large, a colour not in hex form, a
  // key without a value, a seed that isn't a number, and an unknown filter.
  const char* bad[] = {"generated:plaid", "generated:checker?size=0", "generated:checker?size=99999",
                       "generated:checker?a=red", "generated:checker?cells", "generated:noise?seed=x",
                       "generated:gradient?filter=blurry"};
  for (const char* d : bad) {
    error.clear();
    EXPECT_FALSE(TextureGenerator::FromDescription(d, filter, error)) << d;
    // The message must quote the whole description, so a bad one can be found in the file that
    // holds it.
    EXPECT_NE(error.find(d), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace stuntline
