#pragma once
// The rendering service: an SDL2 window with an OpenGL 3.3 core (or ES 3.0)
// context, drawing the running scene's MeshRenderers through the current Camera
// into an offscreen framebuffer that is then shown in the window. Screenshots
// read that framebuffer back. Headless runs use SDL's offscreen driver (EGL on
// Mesa's software renderer) and a hidden window.
//
// Keys watched on the window: F11 toggles fullscreen, F3 the debug overlay.
// Closing the window asks the engine to quit.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/render/ScreenQuad.h"
#include "platform/render/image/Image.h"

struct SDL_Window;
union SDL_Event;

namespace stuntline {

class Engine;

struct RendererConfig {
  /// Window size in screen points; in headless runs the picture's size in pixels.
  int width = 1280;
  int height = 720;
  /// No visible window: SDL's offscreen driver and a hidden window.
  bool headless = false;
  bool fullscreen = false;
  /// Wait for the display's refresh when showing a frame (windowed runs only).
  bool vsync = true;
  /// Ask for an OpenGL ES 3.0 context instead of OpenGL 3.3 core.
  bool gles = false;
  /// Sun shadows and the size of their map in texels.
  bool shadows = true;
  int shadowMapSize = 1024;
  /// Pump and empty SDL's event queue each frame; for runs without an input
  /// module (which otherwise reads the queue).
  bool pumpEvents = false;
  std::string title = "Stuntline";
};

/// One line segment to draw over the scene this frame.
struct DebugLine {
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  Color color{0.0f, 1.0f, 0.0f, 1.0f};
};

/// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;
  int shadowDrawCalls = 0;
  int triangles = 0;
  /// Objects left out because the camera could not see them.
  int culled = 0;
  /// CPU time spent finding, culling and sorting what to draw, in ms.
  double prepareMs = 0;
  /// The part of prepareMs spent finding what the scene holds, in ms.
  double gatherMs = 0;
  /// CPU time from gathering the scene to the last GL call of the frame, in ms
  /// (a software GL does its vertex work and some waits inside those calls).
  double cpuSubmitMs = 0;
  /// Time between the starts of the last two frames, in ms (smoothed).
  double frameMs = 0;
  std::int64_t frames = 0;
};

class Renderer : public EngineService {
 public:
  explicit Renderer(RendererConfig config = {});
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer() override;

  /// True once the window and context exist (false after a failed start; nothing draws then).
  bool ready() const { return ready_; }
  const RendererConfig& config() const { return config_; }
  /// Size of the picture in pixels (the window's drawable size, high-DPI included).
  int pixelWidth() const { return fbWidth_; }
  int pixelHeight() const { return fbHeight_; }
  /// Width over height of the picture.
  float aspect() const { return fbHeight_ > 0 ? static_cast<float>(fbWidth_) / fbHeight_ : 1.0f; }
  /// The SDL window (null when not ready), for the input module.
  SDL_Window* window() const { return window_; }
  /// "OpenGL 4.5 (Core Profile) Mesa ..." or similar.
  const std::string& contextDescription() const { return contextDescription_; }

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
  /// Switch between windowed and fullscreen (F11).
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }

  void Attach(Engine& engine) override;
  void BeginFrame(double unscaledDt) override;
  void Render(float alpha) override;
  void Shutdown() override;

 private:
  struct Gpu;
  struct DrawItem;
  static int WatchEvent(void* self, SDL_Event* event);
  bool Start(std::string& error);
  bool CreateTargets(std::string& error);
  void Gather();
  void DrawShadows(const Mat4& lightViewProjection);
  void DrawScene(const Mat4& view, const Mat4& projection, const Vec3& cameraPosition, const Mat4& shadowMatrix,
                 bool shadowed);
  void DrawLines(const Mat4& viewProjection);
  void DrawScreenQuads();
  void DrawOverlay();
  void Release();

  RendererConfig config_;
  Engine* engine_ = nullptr;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ready_ = false;
  bool ownsVideo_ = false;
  bool gles_ = false;
  bool fullscreen_ = false;
  bool overlayVisible_ = false;
  bool fullscreenToggle_ = false;  // asked for by F11 inside SDL's event watch
  int fbWidth_ = 0;
  int fbHeight_ = 0;
  std::string contextDescription_;
  std::unique_ptr<Gpu> gpu_;
  // Keeps the GPU copies of meshes and textures honest: they free their GL
  // objects only while this token lives (the context is gone after it).
  std::shared_ptr<int> contextAlive_;
  std::vector<DrawItem> items_;
  std::vector<DebugLine> lines_;
  std::function<double()> physicsTime_;
  std::function<void(std::vector<DebugLine>&)> lineSource_;
  std::function<void(std::vector<ScreenQuad>&)> quadSource_;
  std::vector<ScreenQuad> quads_;
  RenderStats stats_;
  std::uint64_t lastFrameStart_ = 0;
};

}  // namespace stuntline
