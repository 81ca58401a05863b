#pragma once
// The rendering service: draws the running scene through its camera into an
// offscreen picture that is then shown in the window; screenshots read that
// picture back. It runs the parts of a frame in order, each a class of its own:
//   Window        the SDL window and its GL context, F11 and F3, the close request
//   RenderList    the live renderers, cameras, lights, settings and particle
//                 systems, kept up to date by the components themselves
//   GpuUploads    the GPU copies of meshes and textures
//   ShadowPass    the sun's shadow map
//   ScenePass     the sky and the lit surfaces
//   ScreenPass    particle sprites, then the UI's rectangles
//   DebugOverlay  debug lines and the F3 panel
// Headless runs use SDL's offscreen driver and a hidden window.
//
// Closing the window does not stop the engine here: quitRequested() reports it
// and the runner ends the run.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/render/DebugLine.h"
#include "platform/render/DrawItem.h"
#include "platform/render/QualityTrial.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RendererConfig.h"
#include "platform/render/ScreenQuad.h"
#include "platform/render/image/Image.h"

namespace stuntline {

class Camera;
class Engine;
class Light;
class Object;
class ParticleSystem;
class RenderSettings;
class Window;

class Renderer : public EngineService {
 public:
  explicit Renderer(RendererConfig config = {});
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer() override;

  /// True once the window and context exist (false after a failed start; nothing draws then).
  bool ready() const { return ready_; }
  /// Frames stepped while this is off draw nothing (a page stepping a headless run faster than the
  /// display shows only the last frame of each display refresh).
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  const RendererConfig& config() const { return config_; }
  /// Size of the picture in pixels (the window's drawable size, high-DPI included).
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  /// Width over height of the picture.
  float aspect() const { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }
  /// "OpenGL 4.5 (Core Profile) Mesa ..." or similar.
  const std::string& contextDescription() const;
  /// The player closed the window: whoever runs the engine should end the run.
  bool quitRequested() const;

  /// What the components keep up to date for drawing.
  RenderList& renderList() { return list_; }

  /// The last drawn frame, top row first, fully opaque; empty when not ready.
  Image ReadFrame() const;
  /// Write the last drawn frame as PNG (or JPEG by extension); false with error set on failure.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

  /// Counters of the last frame.
  const RenderStats& stats() const { return stats_; }
  /// Show or hide the overlay of frame time, physics time and draw calls.
  void SetOverlayVisible(bool visible) { overlayVisible_ = visible; }
  bool overlayVisible() const { return overlayVisible_; }
  /// Where the overlay reads the physics time of the last frame, in ms.
  void SetPhysicsTimeSource(std::function<double()> source) { physicsTime_ = std::move(source); }
  /// Lines to draw over the scene each frame (collider outlines); called once per frame.
  void SetDebugLineSource(std::function<void(std::vector<DebugLine>&)> source) { lineSource_ = std::move(source); }
  /// Rectangles to draw over the scene each frame, in order (the UI); called once
  /// per frame after the scene, coordinates in pixelWidth() x pixelHeight().
  void SetScreenQuadSource(std::function<void(std::vector<ScreenQuad>&)> source) { quadSource_ = std::move(source); }
  /// Draw one line this frame only.
  void DrawLine(Vec3 from, Vec3 to, Color color) { lines_.push_back({from, to, color}); }
  /// The quality level drawn now (during a first start's trial, the level being timed).
  Quality quality() const { return quality_; }
  /// Draw at this level from the next frame on; ends a first start's trial.
  void SetQuality(Quality quality);
  /// A first start's trial is still timing frames.
  bool qualityTrialRunning() const { return trial_ && !trial_->settled(); }
  /// What each quality level draws.
  const RenderQuality& qualities() const { return qualities_; }
  /// Switch between windowed and fullscreen (F11).
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const;

  void Attach(Engine& engine) override;
  void BeginFrame(double unscaledDt) override;
  void Render(float alpha) override;
  void Shutdown() override;

 private:
  struct Passes;
  bool Start(std::string& error);
  void Gather();
  const Mat4& DrawnMatrix(const Object& object);
  // Culls and orders the items; a stand-in is drawn where its surface moves by at most
  // coarsePixels, pixelsPerRadian being the view's height in pixels over its field's.
  void Prepare(const Mat4& viewProjection, Vec3 eye, Vec3 forward, float pixelsPerRadian, float coarsePixels);
  void Release();
  // Make the frame target and the shadow map for the quality level; false when the picture cannot be made.
  bool ApplyQuality(std::string& error);
  void TimeTrialFrame(std::uint64_t start);

  RendererConfig config_;
  Engine* engine_ = nullptr;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Passes> passes_;
  bool ready_ = false;
  bool drawing_ = true;
  bool overlayVisible_ = false;
  int width_ = 0;
  int height_ = 0;
  RenderList list_;
  // What the scene holds this frame.
  std::vector<DrawItem> items_;
  // The drawn matrices of the last drawn object and its parents, root first:
  // drawables come in creation order, where a tree's objects follow one
  // another, so the next one shares most of the chain.
  std::vector<std::pair<const Object*, Mat4>> chain_;
  std::vector<const Object*> ancestors_;
  std::vector<const ParticleSystem*> particleSystems_;
  const Camera* camera_ = nullptr;
  const Light* light_ = nullptr;
  const RenderSettings* settings_ = nullptr;
  std::vector<DebugLine> lines_;
  std::function<double()> physicsTime_;
  std::function<void(std::vector<DebugLine>&)> lineSource_;
  std::function<void(std::vector<ScreenQuad>&)> quadSource_;
  std::vector<ScreenQuad> quads_;
  RenderQuality qualities_;
  Quality quality_ = Quality::Medium;
  bool qualityDirty_ = false;
  std::optional<QualityTrial> trial_;
  RenderStats stats_;
  std::uint64_t lastFrameStart_ = 0;
};

}  // namespace stuntline
