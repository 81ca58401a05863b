#include "platform/render/Renderer.h"

#include <SDL.h>
#include "platform/render/GlApi.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/FrameTarget.h"
#include "platform/render/Frustum.h"
#include "platform/render/GpuUploads.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScenePass.h"
#include "platform/render/ScreenPass.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/Window.h"

namespace stuntline {

namespace {

double Milliseconds(std::uint64_t from, std::uint64_t to) {
  return static_cast<double>(to - from) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// The GL side, made once the context exists and destroyed while it is still current.
struct Renderer::Passes {
  // First in, last out: the passes' own textures free their copies through it.
  GpuUploads uploads;
  FrameTarget target;
  ShadowPass shadow;
  ScenePass scene;
  ScreenPass screen;
  DebugOverlay overlay;
  RenderSettings defaults;  // the look of a scene without RenderSettings
};

Renderer::Renderer(RendererConfig config) : config_(std::move(config)) {}

Renderer::~Renderer() { Release(); }

const std::string& Renderer::contextDescription() const {
  static const std::string kNone;
  return window_ ? window_->description() : kNone;
}

bool Renderer::quitRequested() const { return window_ && window_->quitRequested(); }

bool Renderer::fullscreen() const { return window_ && window_->fullscreen(); }

void Renderer::SetFullscreen(bool fullscreen) {
  if (window_) window_->SetFullscreen(fullscreen);
}

void Renderer::Attach(Engine& engine) {
  engine_ = &engine;
  list_.AddLive(engine);
  std::string error;
  if (!Start(error)) {
    LogError("render", "no picture: {}", error);
    Release();
  }
}

bool Renderer::Start(std::string& error) {
  if (engine_) qualities_ = RenderQuality::Load(engine_->settings().assetDir / "render" / "quality.json");
  quality_ = config_.quality;
  if (config_.pickQuality) {
    trial_.emplace(Quality::Medium, qualities_.trial());
    quality_ = trial_->quality();
  }
  // The window gets a depth buffer only when the level it starts on draws the
  // 3D view straight into it; a smaller or multisampled view has its own.
  const QualityLevel& first = qualities_.Level(quality_);
  const bool viewInWindow =
      !config_.headless && !config_.keepPicture && first.renderScale >= 1.0f && first.samples <= 1;
  window_ = std::make_unique<Window>();
  if (!window_->Open(config_, viewInWindow, error)) return false;
  const bool gles = window_->gles();
  passes_ = std::make_unique<Passes>();
  Passes& p = *passes_;
  p.target.SetWindowDepth(window_->hasDepth());
  if (!p.scene.Build(gles, error) || !p.shadow.Build(gles, error) || !p.screen.Build(gles, error)) return false;
  p.overlay.Build(gles);
  if (config_.headless) {
    width_ = std::max(config_.width, 1);
    height_ = std::max(config_.height, 1);
  } else {
    window_->DrawableSize(width_, height_);
  }
  if (!ApplyQuality(error)) return false;
  ready_ = true;
  LogInfo("render", "{} at {}x{}, {} quality", window_->description(), width_, height_, RenderQuality::Name(quality_));
  return true;
}

bool Renderer::ApplyQuality(std::string& error) {
  Passes& p = *passes_;
  qualityDirty_ = false;
  const QualityLevel& level = qualities_.Level(quality_);
  const int mapSize = config_.shadowMapSize > 0 ? config_.shadowMapSize : level.shadowMapSize;
  if (!config_.shadows || !level.shadows) p.shadow.ReleaseMap();
  else if (p.shadow.mapSize() != mapSize && !p.shadow.CreateMap(mapSize)) config_.shadows = false;
  return p.target.Resize(width_, height_, level.renderScale, level.samples, !config_.headless && !config_.keepPicture,
                         error);
}

void Renderer::SetQuality(Quality quality) {
  trial_.reset();
  if (quality == quality_) return;
  quality_ = quality;
  qualityDirty_ = true;
}

void Renderer::TimeTrialFrame(std::uint64_t start) {
  // Only frames that draw a scene tell what the device can do; the work is
  // waited for here, as a swap may also wait for the display.
  if (!camera_ || stats_.drawCalls == 0) return;
  glFinish();
  const Quality next = trial_->Add(Milliseconds(start, SDL_GetPerformanceCounter()));
  if (trial_->settled()) LogInfo("render", "{} quality kept after timing the first frames", RenderQuality::Name(next));
  if (next == quality_) return;
  quality_ = next;
  qualityDirty_ = true;
}

void Renderer::BeginFrame(double) {
  if (!ready_) return;
  window_->Poll(config_.pumpEvents);
  if (window_->TakeOverlayToggle()) overlayVisible_ = !overlayVisible_;
}

const Mat4& Renderer::DrawnMatrix(const Object& object) {
  ancestors_.clear();
  for (const Object* o = &object; o; o = o->parent()) ancestors_.push_back(o);
  const std::size_t depth = ancestors_.size();
  std::size_t shared = 0;
  while (shared < chain_.size() && shared < depth && chain_[shared].first == ancestors_[depth - 1 - shared]) ++shared;
  chain_.resize(shared);
  for (std::size_t level = shared; level < depth; ++level) {
    const Object* o = ancestors_[depth - 1 - level];
    chain_.emplace_back(o, o->renderLocalToWorld(level > 0 ? chain_[level - 1].second : Mat4(1.0f)));
  }
  return chain_.back().second;
}

void Renderer::Gather() {
  items_.clear();
  chain_.clear();  // poses move between frames
  particleSystems_.clear();
  // Whatever is being destroyed this frame leaves the list at the frame's end, but is no longer drawn.
  auto dying = [](const Component* c) { return c->object().destroyPending(); };
  camera_ = Camera::Choose(list_.cameras());
  light_ = nullptr;
  for (const Light* l : list_.lights())
    if (!dying(l)) {
      light_ = l;
      break;
    }
  settings_ = nullptr;
  for (const RenderSettings* s : list_.settings())
    if (!dying(s)) {
      settings_ = s;
      break;
    }
  for (const ParticleSystem* ps : list_.particleSystems())
    if (ps->particleCount() > 0 && !dying(ps)) particleSystems_.push_back(ps);
  for (const MeshRenderer* renderer : list_.renderers()) {
    if (dying(renderer)) continue;
    const MeshFilter* filter = renderer->filter();
    if (!filter || !filter->mesh.asset) continue;
    const Mesh* mesh = filter->mesh.asset.get();
    if (mesh->triangleCount() == 0) continue;
    DrawItem item;
    item.mesh = mesh;
    item.material = renderer->material.asset ? renderer->material.asset.get() : &passes_->scene.plain();
    item.model = DrawnMatrix(renderer->object());
    const glm::mat3 basis(item.model);
    const Vec3 axisScale(glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2]));
    item.centre = TransformPoint(item.model, mesh->bounds().center());
    item.radius = glm::length(mesh->bounds().extents()) * std::max({axisScale.x, axisScale.y, axisScale.z});
    const Vec3 size = mesh->bounds().extents() * 2.0f * axisScale;
    item.shadowWidth = std::max(std::min(size.x, size.y), std::min(std::max(size.x, size.y), size.z));
    item.coarse = mesh->coarse();
    item.coarseError = mesh->coarseError() * std::max({axisScale.x, axisScale.y, axisScale.z});
    item.castShadows = renderer->castShadows;
    item.closed = mesh->closed();
    item.receiveShadows = renderer->receiveShadows;
    item.transparent = item.material->transparent;
    items_.push_back(item);
  }
}

void Renderer::Prepare(const Mat4& viewProjection, Vec3 eye, Vec3 forward, float pixelsPerRadian,
                       float coarsePixels) {
  const Frustum frustum(viewProjection);
  const float nearest = std::max(camera_->nearClipPlane, 1e-4f);
  for (DrawItem& item : items_) {
    item.visible = frustum.Sees(item.centre, item.radius);
    item.distance = glm::dot(item.centre - eye, forward);
    // Measured at the part's nearest possible point, so no facet edge moves more than allowed.
    const float range = std::max(glm::length(item.centre - eye) - item.radius, nearest);
    item.drawCoarse = item.coarse && item.coarseError * pixelsPerRadian <= coarsePixels * range;
    if (!item.visible) ++stats_.culled;
  }
  // Solid surfaces from near to far by their centres, so that the depth test
  // turns away the hidden pixels before they are shaded (on a software
  // rasteriser that is most of a frame; the state changes it costs are few),
  // then transparent ones from far to near.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) return a.distance > b.distance;
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
  });
}

void Renderer::Render(float) {
  if (!ready_ || !drawing_) return;
  Passes& p = *passes_;
  const std::uint64_t start = SDL_GetPerformanceCounter();
  if (lastFrameStart_) {
    const double frame = Milliseconds(lastFrameStart_, start);
    stats_.frameMs = stats_.frameMs > 0 ? stats_.frameMs * 0.9 + frame * 0.1 : frame;
  }
  lastFrameStart_ = start;
  window_->MakeCurrent();

  if (!config_.headless) {
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    if (w > 0 && h > 0 && (w != width_ || h != height_)) {
      width_ = w;
      height_ = h;
      qualityDirty_ = true;
    }
  }
  if (qualityDirty_) {
    std::string error;
    if (!ApplyQuality(error)) LogError("render", "{}", error);
  }
  const QualityLevel& level = qualities_.Level(quality_);

  // 1. What the scene holds this frame, from the list its components keep.
  const std::uint64_t gatherStart = SDL_GetPerformanceCounter();
  Gather();
  stats_.gatherMs = Milliseconds(gatherStart, SDL_GetPerformanceCounter());
  if (lineSource_) lineSource_(lines_);
  stats_.drawCalls = stats_.shadowDrawCalls = stats_.triangles = stats_.culled = 0;

  p.target.BindScene();
  glDepthMask(GL_TRUE);
  if (!camera_) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    const RenderSettings& settings = settings_ ? *settings_ : p.defaults;
    ScenePass::View view{camera_->ViewMatrix(), camera_->ProjectionMatrix(aspect()), Vec3(0.0f)};
    const Mat4 viewProjection = view.projection * view.view;
    const Mat4 cameraWorld = glm::inverse(view.view);
    view.eye = Vec3(cameraWorld[3]);
    const Vec3 forward = -Vec3(cameraWorld[2]);
    // 2. What the camera sees, in drawing order.
    const float pixelsPerRadian = static_cast<float>(p.target.sceneHeight()) * 0.5f * view.projection[1][1];
    Prepare(viewProjection, view.eye, forward, pixelsPerRadian, level.coarsePixels);
    stats_.prepareMs = Milliseconds(start, SDL_GetPerformanceCounter());

    // 3. The sun's shadow map.
    ScenePass::Shadows shadows;
    shadows.map = p.shadow.map();
    shadows.mapSize = p.shadow.mapSize();
    shadows.taps = level.shadowTaps;
    shadows.drawn = p.shadow.mapSize() > 0 && light_ && light_->shadows && settings.shadowDistance > 0;
    if (shadows.drawn) {
      const Mat4 lightViewProjection =
          p.shadow.Fit(light_->Direction(), view.eye, forward, settings.shadowDistance * level.shadowReach,
                       camera_->fieldOfView, aspect());
      stats_.shadowDrawCalls += p.shadow.Draw(items_, lightViewProjection, level.coarsePixels, p.uploads);
      // Surfaces wholly outside the sun's box draw without the map's lookups.
      const Frustum sunBox(lightViewProjection);
      for (DrawItem& item : items_) item.inShadowBox = item.visible && sunBox.Sees(item.centre, item.radius);
      const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
      shadows.matrix = bias * lightViewProjection;
    }

    // 4. The surfaces and the sky, then the sprites, which need the surfaces' depth.
    p.target.BindScene();
    ScenePass::Detail detail;
    detail.fog = level.fog;
    detail.sky = level.skyDetail;
    p.scene.DrawBackground(*camera_, view, settings, detail);
    p.scene.DrawSurfaces(items_, view, shadows, light_, settings, detail, p.uploads, stats_);
    // One way of drawing not yet used at this quality gets ready a frame, from the
    // start-up screens on, so a ride does not stop for the driver to compile it; not
    // while the first frames are timed for the quality.
    const bool warm = config_.warmUp && !qualityTrialRunning();
    const bool warmed = warm && p.scene.WarmNext(shadows, settings, detail, p.uploads);
    const int particleDraws = p.screen.DrawParticles(particleSystems_, view.view, view.projection, p.uploads);
    stats_.drawCalls += particleDraws;
    if (warm && !warmed && particleDraws == 0) p.screen.WarmParticles(p.uploads);
    stats_.drawCalls += p.overlay.DrawLines(lines_, viewProjection);
  }
  lines_.clear();
  p.target.FinishScene();
  // 5. The UI over everything, then the debug panel over the UI.
  if (quadSource_) {
    quads_.clear();
    quadSource_(quads_);
    stats_.drawCalls += p.screen.DrawQuads(quads_, width_, height_, p.uploads);
  }
  if (overlayVisible_) {
    // Not counted: the panel shows the frame's figures without itself.
    quads_.clear();
    DebugOverlay::AddPanel(stats_, physicsTime_ ? std::optional<double>(physicsTime_()) : std::nullopt, height_, quads_);
    p.screen.DrawQuads(quads_, width_, height_, p.uploads);
  }
  stats_.cpuSubmitMs = Milliseconds(start, SDL_GetPerformanceCounter());
  ++stats_.frames;
  if (qualityTrialRunning()) TimeTrialFrame(start);

  if (!config_.headless) {
    p.target.CopyToWindow();
    window_->Present();
  } else {
    glFlush();
  }
}

Image Renderer::ReadFrame() const {
  if (!ready_) return {};
  window_->MakeCurrent();
  return passes_->target.Read();
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  if (!ready_) {
    error = "no picture to save: the renderer did not start";
    return false;
  }
  if (passes_->target.drawsToWindow()) {
    error = "no picture to save: this run draws straight into the window";
    return false;
  }
  return ReadFrame().Save(file, error);
}

void Renderer::Shutdown() { Release(); }

void Renderer::Release() {
  if (window_) {
    // The GL objects go while their context is still current.
    window_->MakeCurrent();
    passes_.reset();
    window_->Close();
    window_.reset();
  }
  passes_.reset();
  ready_ = false;
  engine_ = nullptr;
}

}  // namespace stuntline
