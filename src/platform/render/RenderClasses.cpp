#include "platform/render/RenderClasses.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshGenerator.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureGenerator.h"

namespace stuntline {

namespace {

// The engine hands loaders assetDir / name; names here are single path parts
// ("generated:...", a material name), so the last part is the name itself.
std::string NameFromPath(const Engine& engine, const std::filesystem::path& path) {
  // Works on the text alone, so nothing of that name need exist on disk: with assetDir "assets",
  // "assets/primitive:box" gives "primitive:box". The generic form uses forward slashes on Windows
  // too, so names with folders read the same everywhere.
  return path.lexically_relative(engine.settings().assetDir).generic_string();
}

}  // namespace

// The strings are what scene files contain: a member can be renamed freely in C++, but changing
// its key breaks the scenes that set it. A new member needs its own Field line here before a scene
// file can set it.
void RegisterRenderClasses(Registry& registry) {
  registry.Class<Camera>("Camera")
      .OnePerObject()
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("skybox", &Camera::skybox)
      .Field("backgroundColor", &Camera::backgroundColor);
  registry.Class<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength);
  registry.Class<RenderSettings>("RenderSettings")
      .Field("ambientSkyColor", &RenderSettings::ambientSkyColor)
      .Field("ambientGroundColor", &RenderSettings::ambientGroundColor)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd)
      .Field("skyTopColor", &RenderSettings::skyTopColor)
      .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
      .Field("skyBottomColor", &RenderSettings::skyBottomColor)
      .Field("shadowDistance", &RenderSettings::shadowDistance);
  registry.Class<MeshFilter>("MeshFilter").OnePerObject().Field("mesh", &MeshFilter::mesh);
  // MeshFilter is given as the base, as in the C++ class, and its mesh field is not listed again.
  // Three segments are the fewest that enclose an area, and cutBelow counts in radii from the
  // centre, so -1 to 1 reaches from pole to pole.
  registry.Class<ProceduralMesh, MeshFilter>("ProceduralMesh")
      .Field("shape", &ProceduralMesh::shape)
      .Field("size", &ProceduralMesh::size)
      .Field("radius", &ProceduralMesh::radius)
      .Field("height", &ProceduralMesh::height)
      .Field("tubeRadius", &ProceduralMesh::tubeRadius)
      // Far above any shape in the game, and small enough to build in a frame.
      .Field("segments", &ProceduralMesh::segments).Range(3, 512)
      .Field("rings", &ProceduralMesh::rings).Range(2, 512)
      .Field("cutBelow", &ProceduralMesh::cutBelow).Range(-1.0f, 1.0f)
      .Field("profile", &ProceduralMesh::profile)
      .Field("path", &ProceduralMesh::path)
      .Field("closedProfile", &ProceduralMesh::closedProfile)
      .Field("capEnds", &ProceduralMesh::capEnds)
      .Field("pathSubdivisions", &ProceduralMesh::pathSubdivisions).Range(0, 64)
      .Field("up", &ProceduralMesh::up)
      .Field("side", &ProceduralMesh::side)
      .Field("uvScale", &ProceduralMesh::uvScale);
  registry.Class<MeshRenderer>("MeshRenderer")
      .OnePerObject()
      .Field("material", &MeshRenderer::material)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
  // playing and particles have no member pointer behind them: State takes a function that works
  // the value out from the system's const accessors.
  registry.Class<ParticleSystem>("ParticleSystem")
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("loop", &ParticleSystem::loop)
      .Field("duration", &ParticleSystem::duration)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("spread", &ParticleSystem::spread)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("worldSpace", &ParticleSystem::worldSpace)
      .Field("additive", &ParticleSystem::additive)
      .Field("texture", &ParticleSystem::texture)
      .Field("seed", &ParticleSystem::seed)
      .State("playing", [](const ParticleSystem& p) { return p.isPlaying(); })
      .State("particles", [](const ParticleSystem& p) { return p.particleCount(); });
}

void RegisterRenderAssets(Engine& engine) {
  // The engine's error text is left unset: a failed load is logged here and the caller still gets
  // a texture.
  engine.RegisterAssetLoader<Texture>([](Engine& e, const std::filesystem::path& path, std::string&) {
    const std::string name = NameFromPath(e, path);
    std::string error;
    if (auto texture = Texture::Load(name, e.settings().assetDir, error)) return texture;
    // A broken picture must not take its scene down: draw a loud stand-in.
    LogError("render", "{}", error);
    return std::make_shared<Texture>(
        TextureGenerator::Checker(16, 4, Color{1, 0, 1, 1}, Color{0.1f, 0.1f, 0.1f, 1}), TextureFilter::Nearest);
  });
  engine.RegisterAssetLoader<Material>([](Engine& e, const std::filesystem::path& path, std::string&) {
    const std::string name = NameFromPath(e, path);
    std::string error;
    if (auto material = Material::Load(e, name, error)) return material;
    LogError("render", "{}; drawing it plain white", error);
    auto fallback = std::make_shared<Material>();
    fallback->name = name;
    return fallback;
  }, Engine::AssetKeep::ForTheRun);  // a look put on in one scene is worn in the next
  // The return type is spelled out because the branches return shared pointers and nullptr, from
  // which a lambda cannot deduce one type.
  engine.RegisterAssetLoader<Mesh>(
      [](Engine& e, const std::filesystem::path& path, std::string& error) -> std::shared_ptr<Mesh> {
        const std::string name = NameFromPath(e, path);
        // Names must match exactly, case included. Apart from the plane, at 10 by 10, the
        // dimensions equal ProceduralMesh's defaults, for example radius 0.5, height 2 and 24
        // segments for the cylinder; changing one side alone makes the two differ.
        if (name == "primitive:box") return MeshGenerator::Box({1, 1, 1});
        if (name == "primitive:plane") return MeshGenerator::Plane({10, 10});
        if (name == "primitive:cylinder") return MeshGenerator::Cylinder(0.5f, 2.0f, 24);
        if (name == "primitive:sphere") return MeshGenerator::Sphere(0.5f, 24, 12);
        if (name == "primitive:capsule") return MeshGenerator::Capsule(0.5f, 2.0f, 24, 12);
        if (name == "primitive:torus") return MeshGenerator::Torus(0.5f, 0.15f, 24, 12);
        error = fmt::format("mesh \"{}\": meshes are primitive:box, plane, cylinder, sphere, capsule or torus; "
                            "use ProceduralMesh for other shapes",
                            name);
        return nullptr;
      });
}

}  // namespace stuntline
