#pragma once
// Hooks the rendering module into an engine: its component classes for scene
// files and its asset loaders. Neither needs a GL context, so headless runs can
// register both and still read and change materials.
namespace stuntline {

class Engine;
class Registry;

/// Register Camera, Light, RenderSettings, MeshFilter, ProceduralMesh, MeshRenderer and
/// ParticleSystem (the dump adds playing and particles).
void RegisterRenderClasses(Registry& registry);
/// Register the loaders for AssetRef<Texture> (a file or "generated:..."),
/// AssetRef<Material> (a name) and AssetRef<Mesh> (a "primitive:" name such as
/// "primitive:box"). A broken file logs one line and draws a stand-in.
void RegisterRenderAssets(Engine& engine);

}  // namespace stuntline
