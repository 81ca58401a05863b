#pragma once
// What the renderer draws from, kept up to date by the components themselves:
// each MeshRenderer, Camera, Light, RenderSettings and ParticleSystem joins the
// list of its engine's renderer when it becomes active and enabled and leaves
// when it stops being so (switched off, its object made inactive, destroyed).
// Each kind is kept in its objects' creation order, so "the first light" is the
// earliest made, as a scan of the scene would find it.
#include <vector>

namespace stuntline {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;

class RenderList {
 public:
  /// The list of the engine's renderer, or null in a run that draws nothing.
  static RenderList* Of(const Engine& engine);

  /// Join the list (the component became active and enabled) and leave it again.
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(RenderSettings& settings);
  void Remove(RenderSettings& settings);
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  /// Take in what is live already (a renderer added to an engine that has a scene).
  void AddLive(const Engine& engine);

  /// Each kind's live components, in their objects' creation order.
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<RenderSettings*>& settings() const { return settings_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }

 private:
  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<RenderSettings*> settings_;
  std::vector<ParticleSystem*> particleSystems_;
};

}  // namespace stuntline
