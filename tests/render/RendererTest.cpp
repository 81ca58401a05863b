#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/Renderer.h"

namespace stuntline {
namespace {

// Mesa hands some of a context's memory back only by unloading its driver when
// the last context goes; kept loaded, LeakSanitizer sees that memory as still
// reachable instead of reporting it from an unknown module.
[[maybe_unused]] const bool kDriverKeptLoaded = [] {
  dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
  return true;
}();

constexpr int kWidth = 160;
constexpr int kHeight = 120;

bool IsRed(const Image& image, int x, int y) {
  const std::uint8_t* p = image.At(x, y);
  return p[0] > 200 && p[1] < 40 && p[2] < 40;
}
bool IsBlue(const Image& image, int x, int y) {
  const std::uint8_t* p = image.At(x, y);
  return p[0] < 40 && p[1] < 40 && p[2] > 200;
}
int RedPixels(const Image& image) {
  int red = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) red += IsRed(image, x, y);
  return red;
}
// A viewport point (0..1 from bottom-left) as a pixel of an image stored top row first.
std::pair<int, int> Pixel(Vec3 viewport) {
  return {static_cast<int>(viewport.x * kWidth), static_cast<int>((1.0f - viewport.y) * kHeight)};
}

// One engine with a headless renderer on the red-cube scene, per context kind.
class RendererTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    MakeEngine();
    AddRenderer();
    ASSERT_TRUE(renderer->ready()) << "no offscreen GL context";
    ASSERT_TRUE(engine->scenes().LoadSceneNow("RedCube"));
    cube = engine->Find("Cube");
    ASSERT_TRUE(cube);
  }
  void MakeEngine() {
    engine.reset();  // one GL context at a time
    engine = std::make_unique<Engine>(ProjectSettings::Load(STUNTLINE_TEST_DATA).value());
    RegisterRenderClasses(engine->registry());
    RegisterRenderAssets(*engine);
  }
  void AddRenderer() {
    RendererConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.headless = true;
    config.gles = GetParam();
    renderer = &engine->AddService<Renderer>(config);
  }
  // A lit, textured plane under the cube, filling the bottom of the picture.
  void AddGround() {
    Object& ground = engine->CreateObject("Ground");
    ground.SetPosition({0, -1, 0});
    auto* plane = ground.AddComponent<ProceduralMesh>();
    plane->shape = "plane";
    plane->size = {20, 1, 20};
    plane->Rebuild();
    ground.AddComponent<MeshRenderer>()->material = engine->LoadAsset<Material>("Paint");
  }
  // The cube over that ground in the sun's light and shadow, under the sky.
  void AddSunGroundAndSky() {
    Object& sun = engine->CreateObject("Sun");
    sun.SetRotation(LookRotation(glm::normalize(Vec3{0.3f, -1, -0.4f})));
    sun.AddComponent<Light>();
    AddGround();
    Camera::Current(*engine)->skybox = true;
  }
  Image Frame() {
    engine->Frame(1.0 / 60);
    return renderer->ReadFrame();
  }
  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
  Object* cube = nullptr;
};

TEST_P(RendererTest, RedCubeLandsWhereTheCameraSaysOnTheBlueBackground) {
  const Image frame = Frame();
  ASSERT_EQ(frame.width(), kWidth);
  ASSERT_EQ(frame.height(), kHeight);
  Camera* camera = Camera::Current(*engine);
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera, Camera::Main(*engine));
  const Vec3 centre = camera->WorldToViewportPoint(cube->position(), renderer->aspect());
  // The cube sits right of and above the middle of the picture, 6 m away.
  EXPECT_GT(centre.x, 0.5f);
  EXPECT_GT(centre.y, 0.5f);
  EXPECT_NEAR(centre.z, 6.0f, 1e-4f);
  auto [cx, cy] = Pixel(centre);
  EXPECT_TRUE(IsRed(frame, cx, cy)) << cx << "," << cy;
  // Its corners, just inside and just outside.
  for (Vec3 corner : {Vec3{-0.5f, -0.5f, -0.5f}, Vec3{0.5f, 0.5f, -0.5f}}) {  // the face towards the camera
    const Vec3 in = camera->WorldToViewportPoint(cube->position() + corner * 0.8f, renderer->aspect());
    const Vec3 out = camera->WorldToViewportPoint(cube->position() + corner * 1.25f, renderer->aspect());
    auto [ix, iy] = Pixel(in);
    auto [ox, oy] = Pixel(out);
    EXPECT_TRUE(IsRed(frame, ix, iy)) << ix << "," << iy;
    EXPECT_TRUE(IsBlue(frame, ox, oy)) << ox << "," << oy;
  }
  // The mirror image of the cube's place, the picture's corners: background.
  auto [mx, my] = Pixel({1.0f - centre.x, 1.0f - centre.y, 0});
  EXPECT_TRUE(IsBlue(frame, mx, my));
  for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
    EXPECT_TRUE(IsBlue(frame, x, y)) << x << "," << y;
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  EXPECT_EQ(renderer->stats().triangles, 12);
}

TEST_P(RendererTest, SwitchedOffRendererAndMovedCubeShowInTheNextFrame) {
  MeshRenderer* mr = cube->GetComponent<MeshRenderer>();
  mr->SetEnabled(false);
  Image frame = Frame();
  EXPECT_EQ(RedPixels(frame), 0);
  EXPECT_EQ(renderer->stats().drawCalls, 0);

  mr->SetEnabled(true);
  cube->SetPosition({-1.2f, -0.6f, 0});
  frame = Frame();
  const Vec3 at = Camera::Current(*engine)->WorldToViewportPoint(cube->position(), renderer->aspect());
  EXPECT_LT(at.x, 0.5f);
  auto [x, y] = Pixel(at);
  EXPECT_TRUE(IsRed(frame, x, y));
}

TEST_P(RendererTest, HighestDepthCameraDraws) {
  // A second camera looking away from the cube at a green background.
  Object& other = engine->CreateObject("Finish Camera");
  other.SetPosition({0, 0, 6});
  auto* finish = other.AddComponent<Camera>();
  finish->skybox = false;
  finish->backgroundColor = Color{0, 1, 0, 1};
  finish->depth = 1;
  Image frame = Frame();
  EXPECT_EQ(Camera::Current(*engine), finish);
  EXPECT_GT(frame.At(kWidth / 2, kHeight / 2)[1], 200);
  finish->SetEnabled(false);
  frame = Frame();
  EXPECT_TRUE(IsBlue(frame, 0, 0));
}

TEST_P(RendererTest, LitSceneWithShadowsSkyAndOverlayDrawsAndSavesAScreenshot) {
  AddSunGroundAndSky();
  int lines = 0;
  renderer->SetDebugLineSource([&](std::vector<DebugLine>& out) {
    ++lines;
    out.push_back({{-1, 1, 0}, {1, 1, 0}, {0, 1, 0, 1}});
  });
  const Image frame = Frame();
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(renderer->stats().drawCalls, 3);  // cube, ground, debug lines
  EXPECT_EQ(renderer->stats().shadowDrawCalls, 2);
  // The sky is not the flat blue background any more, the cube is still red (unlit).
  EXPECT_FALSE(IsBlue(frame, kWidth - 1, 0));
  const Vec3 at = Camera::Current(*engine)->WorldToViewportPoint(cube->position(), renderer->aspect());
  auto [x, y] = Pixel(at);
  EXPECT_TRUE(IsRed(frame, x, y));

  // The overlay writes over the top-left corner.
  renderer->SetOverlayVisible(true);
  const Image withOverlay = Frame();
  int changed = 0;
  for (int py = 0; py < 20; ++py)
    for (int px = 0; px < 60; ++px) changed += std::memcmp(frame.At(px, py), withOverlay.At(px, py), 3) != 0;
  EXPECT_GT(changed, 100);

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("stuntline_shot_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(renderer->SaveScreenshot(file, error)) << error;
  auto saved = Image::Load(file, error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->pixels(), renderer->ReadFrame().pixels());
  std::filesystem::remove(file);
}

TEST_P(RendererTest, CastersNarrowerThanAShadowTexelStayOutOfTheSunsMap) {
  Object& sun = engine->CreateObject("Sun");
  sun.SetRotation(LookRotation(glm::normalize(Vec3{0.3f, -1, -0.4f})));
  sun.AddComponent<Light>();
  // Every one stands beside the cube, well inside the sun's box; 2 mm is far under a texel.
  struct Case {
    const char* name;
    Vec3 size;
    Vec3 scale;
    bool casts;
  };
  const Case cases[] = {
      {"rod", {0.002f, 1, 0.002f}, {1, 1, 1}, false},
      {"plate on its edge", {0.002f, 1, 1}, {1, 1, 1}, true},
      {"plate lying flat", {1, 0.002f, 1}, {1, 1, 1}, true},
      {"cube shrunk by its object", {1, 1, 1}, {0.002f, 0.002f, 0.002f}, false},
      {"rod stretched by its object", {0.002f, 1, 0.002f}, {500, 1, 500}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& caster = engine->CreateObject(c.name);
    caster.SetPosition(cube->position() + Vec3{1.5f, 0, 0});
    caster.SetLocalScale(c.scale);
    auto* shape = caster.AddComponent<ProceduralMesh>();
    shape->shape = "box";
    shape->size = c.size;
    shape->Rebuild();
    caster.AddComponent<MeshRenderer>()->material = engine->LoadAsset<Material>("Paint");
    Frame();
    EXPECT_EQ(renderer->stats().shadowDrawCalls, c.casts ? 2 : 1);  // with the cube
    engine->Destroy(caster);
    Frame();
  }
}

TEST_P(RendererTest, ScreenQuadsDrawOverTheSceneWithTextureClipAndOrder) {
  Image picture(1, 2);
  picture.SetPixel(0, 0, {1, 0, 0, 1});  // top row red
  picture.SetPixel(0, 1, {0, 0, 1, 1});  // bottom row blue
  auto texture = std::make_shared<Texture>(std::move(picture), TextureFilter::Nearest);
  renderer->SetScreenQuadSource([&](std::vector<ScreenQuad>& out) {
    ScreenQuad green;
    green.min = {0, 0};
    green.max = {80, 60};
    green.color = {0, 1, 0, 1};
    out.push_back(green);
    ScreenQuad half = green;  // drawn later, so on top; half transparent white over green
    half.min = {40, 0};
    half.color = {1, 1, 1, 0.5f};
    out.push_back(half);
    ScreenQuad pictured;
    pictured.min = {80, 0};
    pictured.max = {160, 60};
    pictured.texture = texture;
    out.push_back(pictured);
    ScreenQuad clipped;
    clipped.min = {0, 60};
    clipped.max = {160, 120};
    clipped.color = {1, 1, 0, 1};
    clipped.clip = {100, 60, 60, 60};
    out.push_back(clipped);
  });
  const Image frame = Frame();
  auto rgb = [&](int x, int y) {
    const std::uint8_t* p = frame.At(x, y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(rgb(10, 30), (std::array<int, 3>{0, 255, 0}));
  EXPECT_NEAR(rgb(60, 30)[0], 128, 2);
  EXPECT_EQ(rgb(60, 30)[1], 255);
  EXPECT_TRUE(IsRed(frame, 120, 5));    // the picture's top row at the top
  EXPECT_TRUE(IsBlue(frame, 120, 55));
  EXPECT_TRUE(IsBlue(frame, 50, 100));  // clipped away: the background shows
  EXPECT_EQ(rgb(130, 100), (std::array<int, 3>{255, 255, 0}));
}

// Each frame readies one more way of drawing a surface (lit, shadowed, fogged,
// blended...) by a draw that covers nothing: a still scene's frames stay the
// same to the bit while that goes on, and counted draws are the scene's own.
TEST_P(RendererTest, GettingTheDrawsReadyLeavesTheFramesAsTheyAre) {
  AddSunGroundAndSky();
  const Image first = Frame();
  for (int frame = 1; frame < 30; ++frame) {
    const Image later = Frame();
    ASSERT_EQ(later.pixels(), first.pixels()) << "frame " << frame;
    EXPECT_EQ(renderer->stats().drawCalls, 2) << "frame " << frame;  // cube and ground
  }
}

// Drawn far smaller than they are, pictures of every shape show the mean of their
// pixels: each has a full chain of smaller levels (a missing level would draw black).
TEST_P(RendererTest, PicturesDrawnSmallShowTheirMeanColour) {
  std::vector<std::shared_ptr<Texture>> textures;
  for (auto [w, h] : {std::pair{64, 64}, {48, 20}, {7, 3}, {1, 32}}) {
    Image stripes(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) stripes.SetPixel(x, y, (w > 1 ? x : y) % 2 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
    textures.push_back(std::make_shared<Texture>(std::move(stripes)));
  }
  renderer->SetScreenQuadSource([&](std::vector<ScreenQuad>& out) {
    for (std::size_t i = 0; i < textures.size(); ++i) {
      ScreenQuad small;
      small.min = {10.0f + 20.0f * i, 10};
      small.max = {12.0f + 20.0f * i, 12};
      small.texture = textures[i];
      out.push_back(small);
    }
  });
  const Image frame = Frame();
  for (std::size_t i = 0; i < textures.size(); ++i) {
    const std::uint8_t* p = frame.At(10 + 20 * static_cast<int>(i), 10);
    for (int c = 0; c < 3; ++c) {
      EXPECT_GT(p[c], 90) << "picture " << i;
      EXPECT_LT(p[c], 170) << "picture " << i;
    }
  }
}

// Pixels right of the UI's line that are neither the cube's red nor the background's blue: its edges' blends.
int BlendedPixels(const Image& image) {
  int blended = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 20; x < kWidth; ++x) blended += !IsRed(image, x, y) && !IsBlue(image, x, y);
  return blended;
}

// The test project's levels: low draws the 3D view at a quarter of the picture's
// size, high with four samples a pixel; the UI stays at full size on every level.
TEST_P(RendererTest, QualityLevelsScaleOrSmoothTheSceneAndLeaveTheUiSharp) {
  renderer->SetScreenQuadSource([](std::vector<ScreenQuad>& out) {
    ScreenQuad line;  // one pixel wide, white
    line.min = {10, 0};
    line.max = {11, float(kHeight)};
    out.push_back(line);
  });
  auto lineIsSharp = [](const Image& frame) {
    const std::uint8_t* on = frame.At(10, 5);
    const std::uint8_t* left = frame.At(9, 5);
    const std::uint8_t* right = frame.At(11, 5);
    return on[0] == 255 && on[1] == 255 && on[2] == 255 && left[0] < 40 && right[0] < 40;
  };
  ASSERT_EQ(renderer->quality(), Quality::Medium);
  const Image medium = Frame();
  EXPECT_TRUE(lineIsSharp(medium));
  EXPECT_EQ(BlendedPixels(medium), 0) << "one sample a pixel: each pixel is the cube or the background";
  const int redAtMedium = RedPixels(medium);

  renderer->SetQuality(Quality::High);
  const Image high = Frame();
  ASSERT_EQ(high.width(), kWidth);
  EXPECT_EQ(renderer->quality(), Quality::High);
  EXPECT_GT(BlendedPixels(high), 10) << "multisampled edges blend the cube into the background";
  EXPECT_TRUE(lineIsSharp(high));

  renderer->SetQuality(Quality::Low);
  const Image low = Frame();
  ASSERT_EQ(low.width(), kWidth);
  ASSERT_EQ(low.height(), kHeight);
  EXPECT_GT(BlendedPixels(low), 10) << "a 40x30 view stretched over the picture blurs the cube's edges";
  EXPECT_NEAR(RedPixels(low), redAtMedium, redAtMedium * 0.35) << "the cube keeps its place and size";
  EXPECT_TRUE(lineIsSharp(low));

  renderer->SetQuality(Quality::Medium);
  EXPECT_EQ(Frame().pixels(), medium.pixels()) << "back at medium, the picture is as before";
}

// The test project's medium level draws a round part's stand-in where its
// facets move the surface by half a pixel or less: a sphere of radius 0.5 seen
// at fifty degrees over 120 pixels needs about 9 m between the camera and its
// bounding sphere, and four times as much when its object makes it four times
// as big.
TEST_P(RendererTest, RoundPartsDrawTheirStandInOnlyWhereItsFacetsCannotShow) {
  cube->GetComponent<MeshRenderer>()->SetEnabled(false);
  Object& ball = engine->CreateObject("Ball");
  auto* shape = ball.AddComponent<ProceduralMesh>();
  shape->shape = "sphere";
  shape->Rebuild();
  ball.AddComponent<MeshRenderer>()->material = engine->LoadAsset<Material>("RedUnlit");
  ASSERT_TRUE(shape->mesh && shape->mesh->coarse());
  const int full = shape->mesh->triangleCount(), coarse = shape->mesh->coarse()->triangleCount();
  struct Case {
    float distance, scale;
    bool standIn;
  };
  for (const Case& c : {Case{3, 1, false}, Case{12, 1, true}, Case{14, 4, false}, Case{40, 4, true}}) {
    SCOPED_TRACE(testing::Message() << c.distance << " m, scale " << c.scale);
    ball.SetPosition(Camera::Current(*engine)->object().position() + Vec3{0, 0, c.distance});
    ball.SetLocalScale(Vec3(c.scale));
    const Image frame = Frame();
    EXPECT_EQ(renderer->stats().triangles, c.standIn ? coarse : full);
    EXPECT_GT(RedPixels(frame), 0) << "the ball is drawn";
  }
}

// Children are drawn through their parents' poses, each chain worked out once
// a frame and shared by the objects below it: a cube under a moved parent, and
// its cousin under the same grandparent, each lands where its own chain puts it.
TEST_P(RendererTest, NestedCubesLandWhereTheirParentsPutThem) {
  Object& grand = engine->CreateObject("Grandparent");
  grand.SetPosition({-0.4f, -0.3f, 1});
  grand.SetRotation(AngleAxisDegrees(20, kUp));
  Object& parent = engine->CreateObject("Parent", &grand);
  parent.SetLocalPosition({0.6f, 0.9f, 0});
  parent.SetLocalScale(Vec3(0.5f));
  cube->SetParent(&parent, false);
  cube->SetLocalPosition({0, 0, 0});
  Object& cousin = engine->Instantiate(*cube, &grand);
  cousin.SetLocalPosition({-1.4f, -0.6f, 0});
  cousin.SetLocalScale(Vec3(0.5f));
  const Image frame = Frame();
  EXPECT_EQ(renderer->stats().drawCalls, 2);
  const Camera* camera = Camera::Current(*engine);
  for (const Object* o : {cube, &cousin}) {
    SCOPED_TRACE(o->name());
    auto [x, y] = Pixel(camera->WorldToViewportPoint(o->position(), renderer->aspect()));
    EXPECT_TRUE(IsRed(frame, x, y)) << x << "," << y;
  }
  // Halfway between them is background.
  auto [mx, my] = Pixel(camera->WorldToViewportPoint((cube->position() + cousin.position()) * 0.5f, renderer->aspect()));
  EXPECT_TRUE(IsBlue(frame, mx, my)) << mx << "," << my;
}

// The renderer draws from a list the components keep, not from a scan of the
// scene: every way a mesh comes and goes must reach that list.
TEST_P(RendererTest, DrawnMeshesFollowTheirComponentsComingAndGoing) {
  auto newBox = [](Engine& e, const char* name, bool filterFirst) {
    Object& o = e.CreateObject(name);
    o.SetPosition({-1.2f, -0.6f, 0});
    if (!filterFirst) o.AddComponent<MeshRenderer>()->material = e.LoadAsset<Material>("RedUnlit");
    o.AddComponent<ProceduralMesh>()->Rebuild();
    if (filterFirst) o.AddComponent<MeshRenderer>()->material = e.LoadAsset<Material>("RedUnlit");
  };
  // A destroyed component goes at the end of the frame and is drawn until then;
  // a destroyed object is left out at once.
  struct Case {
    const char* name;
    std::function<void(Engine&, Object& cube)> change;
    int drawn;
    bool atOnce;
  } cases[] = {
      {"untouched", [](Engine&, Object&) {}, 1, true},
      {"renderer switched off", [](Engine&, Object& c) { c.GetComponent<MeshRenderer>()->SetEnabled(false); }, 0, true},
      {"object made inactive", [](Engine&, Object& c) { c.SetActive(false); }, 0, true},
      {"object made inactive and active again",
       [](Engine&, Object& c) {
         c.SetActive(false);
         c.SetActive(true);
       },
       1, true},
      {"parent made inactive",
       [](Engine& e, Object& c) {
         Object& parent = e.CreateObject("Parent");
         c.SetParent(&parent);
         parent.SetActive(false);
       },
       0, true},
      {"object destroyed", [](Engine& e, Object& c) { e.Destroy(c); }, 0, true},
      {"renderer destroyed", [](Engine& e, Object& c) { e.Destroy(*c.GetComponent<MeshRenderer>()); }, 0, false},
      {"mesh filter destroyed", [](Engine& e, Object& c) { e.Destroy(*c.GetComponent<ProceduralMesh>()); }, 0, false},
      {"a copy made", [](Engine& e, Object& c) { e.Instantiate(c, Vec3{-1.2f, -0.6f, 0}, Quat{1, 0, 0, 0}); }, 2, true},
      {"a box made at run time", [&](Engine& e, Object&) { newBox(e, "Box", true); }, 2, true},
      {"a box whose mesh comes after its renderer", [&](Engine& e, Object&) { newBox(e, "Box", false); }, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(engine->scenes().LoadSceneNow("RedCube"));
    cube = engine->Find("Cube");
    ASSERT_TRUE(cube);
    c.change(*engine, *cube);
    Image frame = Frame();
    if (c.atOnce) {
      EXPECT_EQ(renderer->stats().drawCalls, c.drawn);
    }
    frame = Frame();
    EXPECT_EQ(renderer->stats().drawCalls, c.drawn);
    EXPECT_EQ(RedPixels(frame) > 0, c.drawn > 0);
  }
}

TEST_P(RendererTest, RendererAddedToARunningSceneDrawsWhatIsThere) {
  MakeEngine();
  ASSERT_TRUE(engine->scenes().LoadSceneNow("RedCube"));
  AddRenderer();
  ASSERT_TRUE(renderer->ready());
  const Image frame = Frame();
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  EXPECT_GT(RedPixels(frame), 0);
  EXPECT_TRUE(IsBlue(frame, 0, 0));  // the scene's camera drew it
}

// The camera that draws: highest depth, ties to the main camera's tag (not the
// object's name), then to the earliest made. The renderer and Camera::Current
// must agree.
TEST_P(RendererTest, CameraThatDrawsByDepthThenTagThenAge) {
  struct Case {
    const char* name;
    bool sceneCameraTagged;
    bool otherTagged;
    float otherDepth;
    bool otherEnabled;
    bool otherDraws;
  } cases[] = {
      {"tie, the scene's camera tagged", true, false, 0, true, false},
      {"tie, only the later camera tagged", false, true, 0, true, true},
      {"tie, neither tagged: the earliest", false, false, 0, true, false},
      {"tie, both tagged: the earliest", true, true, 0, true, false},
      {"higher depth beats the tag", true, false, 1, true, true},
      {"lower depth loses with the tag", false, true, -1, true, false},
      {"switched off never draws", true, false, 5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(engine->scenes().LoadSceneNow("RedCube"));
    Object* sceneCamera = engine->Find("Main Camera");
    ASSERT_TRUE(sceneCamera);
    sceneCamera->SetTag(c.sceneCameraTagged ? Camera::kMainCameraTag : "Untagged");
    Object& other = engine->CreateObject("Other Camera");
    other.SetTag(c.otherTagged ? Camera::kMainCameraTag : "Untagged");
    other.SetPosition({0, 0, -6});
    auto* camera = other.AddComponent<Camera>();
    camera->skybox = false;
    camera->backgroundColor = Color{0, 1, 0, 1};
    camera->depth = c.otherDepth;
    camera->SetEnabled(c.otherEnabled);
    const Image frame = Frame();
    const bool green = frame.At(0, 0)[1] > 200 && frame.At(0, 0)[2] < 40;
    EXPECT_EQ(green, c.otherDraws);
    EXPECT_EQ(Camera::Current(*engine) == camera, c.otherDraws);
    Camera* tagged = c.sceneCameraTagged ? sceneCamera->GetComponent<Camera>()
                                         : (c.otherTagged && c.otherEnabled ? camera : nullptr);
    EXPECT_EQ(Camera::Main(*engine), tagged);
  }
}

TEST_P(RendererTest, EarliestMadeLightLightsTheSceneAfterBeingSwitchedOffAndOn) {
  AddGround();
  auto makeSun = [&](const char* name, Color colour) {
    Object& o = engine->CreateObject(name);
    o.SetRotation(LookRotation(Vec3{0, -1, 0.1f}));
    auto* light = o.AddComponent<Light>();
    light->color = colour;
    light->shadows = false;
    return light;
  };
  Light* red = makeSun("Red Sun", {1, 0, 0, 1});
  makeSun("Green Sun", {0, 1, 0, 1});
  auto groundPixel = [&] {
    const Image frame = Frame();
    const std::uint8_t* p = frame.At(kWidth / 2, kHeight - 4);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto first = groundPixel();
  red->SetEnabled(false);
  const auto greenOnly = groundPixel();
  EXPECT_NE(first, greenOnly);  // the other sun lights it now
  red->SetEnabled(true);
  EXPECT_EQ(groundPixel(), first);
}

// The window turns what the player does into requests; the frame acts on the
// overlay key, and a close is left to whoever runs the engine.
TEST_P(RendererTest, WindowEventsBecomeRequestsAndACloseDoesNotStopTheEngine) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_F3;
  SDL_PushEvent(&key);
  Frame();
  EXPECT_TRUE(renderer->overlayVisible());
  EXPECT_FALSE(renderer->quitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Frame();
  EXPECT_TRUE(renderer->quitRequested());
  EXPECT_FALSE(engine->quitRequested());
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

INSTANTIATE_TEST_SUITE_P(Contexts, RendererTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "GLES3" : "GL33"; });

}  // namespace
}  // namespace stuntline
