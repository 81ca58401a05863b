#include "platform/render/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/Texture.h"

namespace stuntline {

namespace {

double Milliseconds(std::uint64_t from, std::uint64_t to) {
  return static_cast<double>(to - from) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// GPU copies of meshes and textures, kept in the assets' slots.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::uint64_t version = 0;
  std::weak_ptr<int> context;
  ~GpuMesh() {
    if (context.expired()) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

struct GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  std::weak_ptr<int> context;
  ~GpuTexture() {
    if (!context.expired()) glDeleteTextures(1, &id);
  }
};

GpuMesh* MeshOnGpu(const Mesh& mesh, const std::shared_ptr<int>& context) {
  auto* gm = static_cast<GpuMesh*>(mesh.gpuSlot().get());
  if (gm && gm->version == mesh.version() && gm->context.lock() == context) return gm;
  if (!gm || gm->context.lock() != context) {
    auto fresh = std::make_shared<GpuMesh>();
    fresh->context = context;
    glGenVertexArrays(1, &fresh->vao);
    glGenBuffers(1, &fresh->vbo);
    glGenBuffers(1, &fresh->ibo);
    gm = fresh.get();
    mesh.gpuSlot() = std::move(fresh);
  }
  glBindVertexArray(gm->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
               mesh.vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
               mesh.indices().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  gm->indexCount = static_cast<GLsizei>(mesh.indices().size());
  gm->version = mesh.version();
  return gm;
}

GLuint TextureOnGpu(const Texture& texture, const std::shared_ptr<int>& context) {
  auto* gt = static_cast<GpuTexture*>(texture.gpuSlot().get());
  if (gt && gt->version == texture.version() && gt->context.lock() == context) return gt->id;
  if (!gt || gt->context.lock() != context) {
    auto fresh = std::make_shared<GpuTexture>();
    fresh->context = context;
    glGenTextures(1, &fresh->id);
    gt = fresh.get();
    texture.gpuSlot() = std::move(fresh);
  }
  glBindTexture(GL_TEXTURE_2D, gt->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const Image& image = texture.image();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  const bool nearest = texture.filter() == TextureFilter::Nearest;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gt->version = texture.version();
  return gt->id;
}

// Planes of a view volume as (normal, distance), normals pointing inwards.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]}, row1{m[0][1], m[1][1], m[2][1], m[3][1]},
        row2{m[0][2], m[1][2], m[2][2], m[3][2]}, row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  bool Sees(Vec3 centre, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

// A 5x7 pixel font for the overlay: rows top to bottom, bit 4 the left column.
struct Glyph {
  char c;
  std::uint8_t rows[7];
};
constexpr Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};

struct FlatVertex {
  Vec3 position;
  Vec4 color;
};

struct ScreenVertex {
  Vec2 position;
  Vec2 uv;
  Vec4 color;
};

// A run of screen quads with one texture and one clip rectangle.
struct ScreenBatch {
  GLint first = 0;
  GLsizei count = 0;
  GLuint texture = 0;
  Vec4 clip{0.0f, 0.0f, -1.0f, -1.0f};
};

void AddQuad(std::vector<FlatVertex>& out, float x0, float y0, float x1, float y1, Vec4 color) {
  out.push_back({{x0, y0, 0}, color});
  out.push_back({{x1, y0, 0}, color});
  out.push_back({{x1, y1, 0}, color});
  out.push_back({{x0, y0, 0}, color});
  out.push_back({{x1, y1, 0}, color});
  out.push_back({{x0, y1, 0}, color});
}

void AddText(std::vector<FlatVertex>& out, std::string_view text, float x, float y, float pixel, Vec4 color) {
  for (char raw : text) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
    for (const Glyph& g : kFont) {
      if (g.c != c) continue;
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g.rows[row] & (0x10 >> col))
            AddQuad(out, x + col * pixel, y + row * pixel, x + (col + 1) * pixel, y + (row + 1) * pixel, color);
      break;
    }
    x += 6 * pixel;
  }
}

}  // namespace

struct Renderer::DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Mat4 model{1.0f};
  Vec3 centre{0.0f};
  float radius = 0;
  float distance = 0;
  bool castShadows = true;
  bool receiveShadows = true;
  bool visible = true;
  bool transparent = false;
};

struct Renderer::Gpu {
  GlProgram surface, shadow, sky, flatProgram, screen;
  struct {
    GLint model, normalMatrix, viewProjection, shadowMatrix, uvTransform, mainTexture, shadowMap, color, unlit,
        specular, shadowed, shadowStrength, shadowTexel, lightDirection, lightColor, ambientSky, ambientGround,
        cameraPosition, fog, fogColor;
  } su{};
  GLint shadowModel = -1, shadowViewProjection = -1;
  GLint skyInverse = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1;
  GLint flatViewProjection = -1;
  GLint screenMatrix = -1;
  GLuint screenVao = 0, screenVbo = 0;
  GLsizeiptr screenCapacity = 0;
  std::vector<ScreenVertex> screenVertices;
  std::vector<ScreenBatch> screenBatches;
  GLuint frameBuffer = 0, colorBuffer = 0, depthBuffer = 0;
  GLuint shadowFrameBuffer = 0, shadowMap = 0;
  GLuint emptyVao = 0, flatVao = 0, flatVbo = 0;
  GLsizeiptr flatCapacity = 0;
  std::shared_ptr<Texture> white;
  Material plain;
  std::vector<FlatVertex> flat;
  ParticleRenderer particles;
  // What the scene holds this frame.
  std::vector<const ParticleSystem*> particleSystems;
  const Camera* camera = nullptr;
  const Light* light = nullptr;
  const RenderSettings* settings = nullptr;
  RenderSettings defaults;

  void UploadFlat() {
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
    const auto bytes = static_cast<GLsizeiptr>(flat.size() * sizeof(FlatVertex));
    if (bytes > flatCapacity) {
      flatCapacity = std::max<GLsizeiptr>(bytes, 64 * 1024);
      glBufferData(GL_ARRAY_BUFFER, flatCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, flat.data());
  }

  ~Gpu() {
    glDeleteFramebuffers(1, &frameBuffer);
    glDeleteRenderbuffers(1, &colorBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    glDeleteFramebuffers(1, &shadowFrameBuffer);
    glDeleteTextures(1, &shadowMap);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &flatVao);
    glDeleteBuffers(1, &flatVbo);
    glDeleteVertexArrays(1, &screenVao);
    glDeleteBuffers(1, &screenVbo);
  }
};

Renderer::Renderer(RendererConfig config) : config_(std::move(config)) {}

Renderer::~Renderer() { Release(); }

void Renderer::Attach(Engine& engine) {
  engine_ = &engine;
  std::string error;
  if (!Start(error)) {
    LogError("render", "no picture: {}", error);
    Release();
  }
}

bool Renderer::Start(std::string& error) {
  if (config_.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = fmt::format("SDL video: {}", SDL_GetError());
    return false;
  }
  ownsVideo_ = true;
  if (config_.headless && std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0)
    LogWarning("render", "headless run on the \"{}\" video driver (SDL video was started before the renderer)",
               SDL_GetCurrentVideoDriver());

  // Desktop GL 3.3 core first, GLES 3.0 where that is all there is (or asked for).
  for (int attempt = 0; attempt < 2 && !context_; ++attempt) {
    const bool es = config_.gles != (attempt == 1);
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene has its own depth buffer
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config_.headless) flags |= SDL_WINDOW_HIDDEN;
    else flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (config_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(config_.width, 1), std::max(config_.height, 1), flags);
    if (!window_) {
      error = fmt::format("window: {}", SDL_GetError());
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = fmt::format("{} context: {}", es ? "OpenGL ES 3.0" : "OpenGL 3.3", SDL_GetError());
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
  }
  if (!context_) return false;
  SDL_GL_MakeCurrent(window_, context_);
  fullscreen_ = config_.fullscreen && !config_.headless;
  gles_ = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  if (version < (gles_ ? 30 : 33)) {
    error = fmt::format("GL version {}.{} is too old", version / 10, version % 10);
    return false;
  }
  contextDescription_ = fmt::format("{} / {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  if (config_.headless) SDL_GL_SetSwapInterval(0);
  else if (!config_.vsync) SDL_GL_SetSwapInterval(0);
  else if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive where the driver has it

  contextAlive_ = std::make_shared<int>(0);
  gpu_ = std::make_unique<Gpu>();
  Gpu& g = *gpu_;
  if (!g.surface.Build("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment, gles_, error) ||
      !g.shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles_, error) ||
      !g.sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles_, error) ||
      !g.flatProgram.Build("flat", shaders::kFlatVertex, shaders::kFlatFragment, gles_, error) ||
      !g.screen.Build("screen", shaders::kScreenVertex, shaders::kScreenFragment, gles_, error) ||
      !g.particles.Build(gles_, error))
    return false;
  const GLuint s = g.surface.id();
  auto u = [s](const char* name) { return glGetUniformLocation(s, name); };
  g.su = {u("uModel"),         u("uNormalMatrix"), u("uViewProjection"), u("uShadowMatrix"), u("uUvTransform"),
          u("uMainTexture"),   u("uShadowMap"),    u("uColor"),          u("uUnlit"),        u("uSpecular"),
          u("uShadowed"),      u("uShadowStrength"), u("uShadowTexel"),  u("uLightDirection"), u("uLightColor"),
          u("uAmbientSky"),    u("uAmbientGround"), u("uCameraPosition"), u("uFog"),         u("uFogColor")};
  glUseProgram(s);
  glUniform1i(g.su.mainTexture, 0);
  glUniform1i(g.su.shadowMap, 1);
  g.shadowModel = g.shadow.Uniform("uModel");
  g.shadowViewProjection = g.shadow.Uniform("uViewProjection");
  g.skyInverse = g.sky.Uniform("uInverseViewProjection");
  g.skyTop = g.sky.Uniform("uTop");
  g.skyHorizon = g.sky.Uniform("uHorizon");
  g.skyBottom = g.sky.Uniform("uBottom");
  g.flatViewProjection = g.flatProgram.Uniform("uViewProjection");
  g.screenMatrix = g.screen.Uniform("uScreen");
  glUseProgram(g.screen.id());
  glUniform1i(g.screen.Uniform("uTexture"), 0);
  g.white = std::make_shared<Texture>(Image(1, 1, Color{1, 1, 1, 1}));
  glGenVertexArrays(1, &g.screenVao);
  glGenBuffers(1, &g.screenVbo);
  glBindVertexArray(g.screenVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.screenVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), reinterpret_cast<void*>(offsetof(ScreenVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), reinterpret_cast<void*>(offsetof(ScreenVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), reinterpret_cast<void*>(offsetof(ScreenVertex, color)));

  glGenVertexArrays(1, &g.emptyVao);
  glGenVertexArrays(1, &g.flatVao);
  glGenBuffers(1, &g.flatVbo);
  glBindVertexArray(g.flatVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.flatVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, color)));

  if (config_.shadows) {
    const int size = Clamp(config_.shadowMapSize, 256, 8192);
    glGenTextures(1, &g.shadowMap);
    glBindTexture(GL_TEXTURE_2D, g.shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &g.shadowFrameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFrameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowMap, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      LogWarning("render", "shadow map framebuffer incomplete; drawing without shadows");
      config_.shadows = false;
    } else {
      config_.shadowMapSize = size;
    }
  }

  if (config_.headless) {
    fbWidth_ = std::max(config_.width, 1);
    fbHeight_ = std::max(config_.height, 1);
  } else {
    SDL_GL_GetDrawableSize(window_, &fbWidth_, &fbHeight_);
  }
  if (!CreateTargets(error)) return false;
  SDL_AddEventWatch(&Renderer::WatchEvent, this);
  ready_ = true;
  LogInfo("render", "{} at {}x{}", contextDescription_, fbWidth_, fbHeight_);
  return true;
}

bool Renderer::CreateTargets(std::string& error) {
  Gpu& g = *gpu_;
  if (!g.frameBuffer) {
    glGenFramebuffers(1, &g.frameBuffer);
    glGenRenderbuffers(1, &g.colorBuffer);
    glGenRenderbuffers(1, &g.depthBuffer);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, g.colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, fbWidth_, fbHeight_);
  glBindRenderbuffer(GL_RENDERBUFFER, g.depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, fbWidth_, fbHeight_);
  glBindFramebuffer(GL_FRAMEBUFFER, g.frameBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.colorBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depthBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = fmt::format("frame buffer {}x{} incomplete", fbWidth_, fbHeight_);
    return false;
  }
  glViewport(0, 0, fbWidth_, fbHeight_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

int Renderer::WatchEvent(void* userData, SDL_Event* event) {
  // Runs inside SDL's event pump on the main thread: set flags only, no GL.
  auto* self = static_cast<Renderer*>(userData);
  switch (event->type) {
    case SDL_QUIT:
      if (self->engine_) self->engine_->Quit();
      break;
    case SDL_WINDOWEVENT:
      if (event->window.event == SDL_WINDOWEVENT_CLOSE && self->window_ &&
          event->window.windowID == SDL_GetWindowID(self->window_) && self->engine_)
        self->engine_->Quit();
      break;
    case SDL_KEYDOWN:
      if (event->key.repeat) break;
      if (event->key.keysym.scancode == SDL_SCANCODE_F11) self->fullscreenToggle_ = true;
      if (event->key.keysym.scancode == SDL_SCANCODE_F3) self->overlayVisible_ = !self->overlayVisible_;
      break;
    default:
      break;
  }
  return 1;
}

void Renderer::SetFullscreen(bool fullscreen) {
  if (!window_ || config_.headless || fullscreen == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning("render", "fullscreen switch failed: {}", SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
}

void Renderer::BeginFrame(double) {
  if (!ready_) return;
  if (config_.pumpEvents) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  if (fullscreenToggle_) {
    fullscreenToggle_ = false;
    SetFullscreen(!fullscreen_);
  }
}

void Renderer::Gather() {
  Gpu& g = *gpu_;
  items_.clear();
  g.camera = nullptr;
  g.light = nullptr;
  g.settings = nullptr;
  g.particleSystems.clear();
  bool cameraIsMain = false;
  for (Object* o : engine_->objects()) {
    if (!o->activeInHierarchy() || o->destroyPending()) continue;
    const MeshRenderer* renderer = nullptr;
    const MeshFilter* filter = nullptr;
    for (const auto& component : o->components()) {
      Component* c = component.get();
      if (!renderer)
        if (auto* r = dynamic_cast<const MeshRenderer*>(c)) {
          renderer = r;
          continue;
        }
      if (!filter)
        if (auto* f = dynamic_cast<const MeshFilter*>(c)) {
          filter = f;
          continue;
        }
      if (!c->enabled()) continue;
      if (auto* ps = dynamic_cast<const ParticleSystem*>(c)) {
        if (ps->particleCount() > 0) g.particleSystems.push_back(ps);
      } else if (auto* cam = dynamic_cast<const Camera*>(c)) {
        const bool isMain = o->name() == "Main Camera";
        if (!g.camera || cam->depth > g.camera->depth || (cam->depth == g.camera->depth && isMain && !cameraIsMain)) {
          g.camera = cam;
          cameraIsMain = isMain;
        }
      } else if (auto* light = dynamic_cast<const Light*>(c)) {
        if (!g.light) g.light = light;
      } else if (auto* settings = dynamic_cast<const RenderSettings*>(c)) {
        if (!g.settings) g.settings = settings;
      }
    }
    if (!renderer || !renderer->enabled() || !filter || !filter->mesh.asset) continue;
    const Mesh* mesh = filter->mesh.asset.get();
    if (mesh->triangleCount() == 0) continue;
    DrawItem item;
    item.mesh = mesh;
    item.material = renderer->material.asset ? renderer->material.asset.get() : &g.plain;
    item.model = o->renderLocalToWorld();
    const glm::mat3 basis(item.model);
    const float scale = std::max({glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])});
    item.centre = TransformPoint(item.model, mesh->bounds().center());
    item.radius = glm::length(mesh->bounds().extents()) * scale;
    item.castShadows = renderer->castShadows;
    item.receiveShadows = renderer->receiveShadows;
    item.transparent = item.material->transparent;
    items_.push_back(item);
  }
}

void Renderer::Render(float) {
  if (!ready_) return;
  Gpu& g = *gpu_;
  const std::uint64_t start = SDL_GetPerformanceCounter();
  if (lastFrameStart_) {
    const double frame = Milliseconds(lastFrameStart_, start);
    stats_.frameMs = stats_.frameMs > 0 ? stats_.frameMs * 0.9 + frame * 0.1 : frame;
  }
  lastFrameStart_ = start;
  SDL_GL_MakeCurrent(window_, context_);

  if (!config_.headless) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0 && (w != fbWidth_ || h != fbHeight_)) {
      fbWidth_ = w;
      fbHeight_ = h;
      std::string error;
      if (!CreateTargets(error)) LogError("render", "{}", error);
    }
  }

  Gather();
  stats_.gatherMs = Milliseconds(start, SDL_GetPerformanceCounter());
  if (lineSource_) lineSource_(lines_);
  stats_.drawCalls = stats_.shadowDrawCalls = stats_.triangles = stats_.culled = 0;

  glBindFramebuffer(GL_FRAMEBUFFER, g.frameBuffer);
  glViewport(0, 0, fbWidth_, fbHeight_);
  glDepthMask(GL_TRUE);
  if (!g.camera) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    const RenderSettings& settings = g.settings ? *g.settings : g.defaults;
    const Mat4 view = g.camera->ViewMatrix();
    const Mat4 projection = g.camera->ProjectionMatrix(aspect());
    const Mat4 viewProjection = projection * view;
    const Mat4 cameraWorld = glm::inverse(view);
    const Vec3 eye{cameraWorld[3]};
    const Vec3 forward = -Vec3(cameraWorld[2]);

    const Frustum frustum(viewProjection);
    for (DrawItem& item : items_) {
      item.visible = frustum.Sees(item.centre, item.radius);
      item.distance = glm::dot(item.centre - eye, forward);
      if (!item.visible) ++stats_.culled;
    }
    // Solid surfaces by material then mesh (fewest state changes), then
    // transparent ones from far to near.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.transparent != b.transparent) return !a.transparent;
      if (a.transparent) return a.distance > b.distance;
      if (a.material != b.material) return a.material < b.material;
      return a.mesh < b.mesh;
    });

    stats_.prepareMs = Milliseconds(start, SDL_GetPerformanceCounter());

    Mat4 shadowMatrix(1.0f);
    const bool shadowed = config_.shadows && g.light && g.light->shadows && settings.shadowDistance > 0;
    if (shadowed) {
      // Fit the sun's box around the part of the view within shadowDistance,
      // moved in whole texels so that shadow edges do not crawl as the camera moves.
      const Vec3 dir = g.light->Direction();
      const float reach = settings.shadowDistance;
      const float halfHeight = reach * std::tan(glm::radians(g.camera->fieldOfView) * 0.5f);
      const float radius = std::sqrt(reach * reach * 0.25f + halfHeight * halfHeight * (1.0f + aspect() * aspect()));
      const Vec3 upHint = std::abs(dir.y) > 0.99f ? kForward : kUp;
      const Mat4 turn = glm::lookAt(Vec3(0.0f), dir, upHint);
      Vec3 centre = Vec3(turn * Vec4(eye + forward * (reach * 0.5f), 1.0f));
      const float texel = 2.0f * radius / static_cast<float>(config_.shadowMapSize);
      centre.x = std::floor(centre.x / texel) * texel;
      centre.y = std::floor(centre.y / texel) * texel;
      centre = Vec3(glm::inverse(turn) * Vec4(centre, 1.0f));
      const float back = std::max(radius, 150.0f);  // casters up the sun's ray from the box still cast
      const Mat4 lightView = glm::lookAt(centre - dir * back, centre, upHint);
      const Mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
      const Mat4 lightViewProjection = lightProjection * lightView;
      DrawShadows(lightViewProjection);
      const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
      shadowMatrix = bias * lightViewProjection;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, g.frameBuffer);
    glViewport(0, 0, fbWidth_, fbHeight_);
    const Color clear = g.camera->skybox ? settings.skyHorizonColor : g.camera->backgroundColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (g.camera->skybox) {
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glUseProgram(g.sky.id());
      glUniformMatrix4fv(g.skyInverse, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
      glUniform3fv(g.skyTop, 1, glm::value_ptr(Rgb(settings.skyTopColor)));
      glUniform3fv(g.skyHorizon, 1, glm::value_ptr(Rgb(settings.skyHorizonColor)));
      glUniform3fv(g.skyBottom, 1, glm::value_ptr(Rgb(settings.skyBottomColor)));
      glBindVertexArray(g.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    DrawScene(view, projection, eye, shadowMatrix, shadowed);
    // Sprites go over the surfaces, which their depth test needs drawn first.
    stats_.drawCalls += g.particles.Draw(g.particleSystems, view, projection, [this](const Texture& t) {
      return TextureOnGpu(t, contextAlive_);
    });
    DrawLines(viewProjection);
  }
  lines_.clear();
  DrawScreenQuads();
  if (overlayVisible_) DrawOverlay();
  stats_.cpuSubmitMs = Milliseconds(start, SDL_GetPerformanceCounter());
  ++stats_.frames;

  if (!config_.headless) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, fbWidth_, fbHeight_, 0, 0, fbWidth_, fbHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(window_);
  } else {
    glFlush();
  }
}

void Renderer::DrawShadows(const Mat4& lightViewProjection) {
  Gpu& g = *gpu_;
  glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFrameBuffer);
  glViewport(0, 0, config_.shadowMapSize, config_.shadowMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Open shapes (roads) cast too, so both sides are drawn.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(g.shadow.id());
  glUniformMatrix4fv(g.shadowViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  const Frustum sun(lightViewProjection);
  const Mesh* bound = nullptr;
  GLsizei count = 0;
  for (const DrawItem& item : items_) {
    if (!item.castShadows || item.transparent || !sun.Sees(item.centre, item.radius)) continue;
    if (item.mesh != bound) {
      const GpuMesh* gm = MeshOnGpu(*item.mesh, contextAlive_);
      glBindVertexArray(gm->vao);
      count = gm->indexCount;
      bound = item.mesh;
    }
    glUniformMatrix4fv(g.shadowModel, 1, GL_FALSE, glm::value_ptr(item.model));
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++stats_.shadowDrawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawScene(const Mat4& view, const Mat4& projection, const Vec3& eye, const Mat4& shadowMatrix,
                         bool shadowed) {
  Gpu& g = *gpu_;
  const RenderSettings& settings = g.settings ? *g.settings : g.defaults;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The camera's view is mirrored (see Camera::ViewMatrix), so faces that are
  // counter-clockwise in the world reach the screen clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glUseProgram(g.surface.id());
  const auto& su = g.su;
  glUniformMatrix4fv(su.viewProjection, 1, GL_FALSE, glm::value_ptr(projection * view));
  glUniformMatrix4fv(su.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  glUniform3fv(su.cameraPosition, 1, glm::value_ptr(eye));
  const Vec3 sunDirection = g.light ? g.light->Direction() : Vec3{0.0f, -1.0f, 0.0f};
  const Vec3 sunColour = g.light && g.light->enabled() ? Rgb(g.light->color) * g.light->intensity : Vec3(0.0f);
  glUniform3fv(su.lightDirection, 1, glm::value_ptr(sunDirection));
  glUniform3fv(su.lightColor, 1, glm::value_ptr(sunColour));
  glUniform3fv(su.ambientSky, 1, glm::value_ptr(Rgb(settings.ambientSkyColor)));
  glUniform3fv(su.ambientGround, 1, glm::value_ptr(Rgb(settings.ambientGroundColor)));
  glUniform3f(su.fog, settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f);
  glUniform3fv(su.fogColor, 1, glm::value_ptr(Rgb(settings.fogColor)));
  glUniform1f(su.shadowStrength, g.light ? Clamp01(g.light->shadowStrength) : 0.0f);
  glUniform1f(su.shadowTexel, 1.0f / static_cast<float>(std::max(config_.shadowMapSize, 1)));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowed ? g.shadowMap : 0);
  glActiveTexture(GL_TEXTURE0);

  const Material* boundMaterial = nullptr;
  const Mesh* boundMesh = nullptr;
  GLsizei count = 0;
  int shadowFlag = -1;
  bool blending = false;
  glDisable(GL_BLEND);
  for (const DrawItem& item : items_) {
    if (!item.visible) continue;
    if (item.transparent != blending) {
      blending = item.transparent;
      if (blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
    }
    if (item.material != boundMaterial) {
      const Material& m = *item.material;
      glUniform4fv(su.color, 1, glm::value_ptr(ToVec4(m.color)));
      glUniform4f(su.uvTransform, m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
      glUniform1i(su.unlit, m.unlit ? 1 : 0);
      glUniform1f(su.specular, m.specular);
      const Texture& texture = m.mainTexture.asset ? *m.mainTexture.asset : *g.white;
      glBindTexture(GL_TEXTURE_2D, TextureOnGpu(texture, contextAlive_));
      if (m.doubleSided) glDisable(GL_CULL_FACE);
      else glEnable(GL_CULL_FACE);
      boundMaterial = item.material;
    }
    if (item.mesh != boundMesh) {
      const GpuMesh* gm = MeshOnGpu(*item.mesh, contextAlive_);
      glBindVertexArray(gm->vao);
      count = gm->indexCount;
      boundMesh = item.mesh;
    }
    const int wantShadow = shadowed && item.receiveShadows ? 1 : 0;
    if (wantShadow != shadowFlag) {
      glUniform1i(su.shadowed, wantShadow);
      shadowFlag = wantShadow;
    }
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(su.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(su.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += count / 3;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void Renderer::DrawLines(const Mat4& viewProjection) {
  if (lines_.empty()) return;
  Gpu& g = *gpu_;
  g.flat.clear();
  for (const DebugLine& line : lines_) {
    g.flat.push_back({line.from, ToVec4(line.color)});
    g.flat.push_back({line.to, ToVec4(line.color)});
  }
  g.UploadFlat();
  // Outlines are meant to be seen through what they outline.
  glDisable(GL_DEPTH_TEST);
  glUseProgram(g.flatProgram.id());
  glUniformMatrix4fv(g.flatViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(g.flat.size()));
  ++stats_.drawCalls;
}

void Renderer::DrawScreenQuads() {
  if (!quadSource_) return;
  quads_.clear();
  quadSource_(quads_);
  if (quads_.empty()) return;
  Gpu& g = *gpu_;
  g.screenVertices.clear();
  g.screenBatches.clear();
  for (const ScreenQuad& q : quads_) {
    const GLuint texture = TextureOnGpu(q.texture ? *q.texture : *g.white, contextAlive_);
    const Vec4 clip = q.clip.z < 0.0f ? Vec4{0.0f, 0.0f, -1.0f, -1.0f} : q.clip;
    if (g.screenBatches.empty() || g.screenBatches.back().texture != texture || g.screenBatches.back().clip != clip)
      g.screenBatches.push_back({static_cast<GLint>(g.screenVertices.size()), 0, texture, clip});
    const Vec4 c = ToVec4(q.color);
    const ScreenVertex a{q.min, q.uvMin, c}, b{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, c}, d{q.max, q.uvMax, c},
        e{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, c};
    g.screenVertices.insert(g.screenVertices.end(), {a, b, d, a, d, e});
    g.screenBatches.back().count += 6;
  }
  glBindVertexArray(g.screenVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.screenVbo);
  const auto bytes = static_cast<GLsizeiptr>(g.screenVertices.size() * sizeof(ScreenVertex));
  if (bytes > g.screenCapacity) {
    g.screenCapacity = std::max<GLsizeiptr>(bytes, 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, g.screenCapacity, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, g.screenVertices.data());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(g.screen.id());
  const Mat4 screen = glm::ortho(0.0f, static_cast<float>(fbWidth_), static_cast<float>(fbHeight_), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(g.screenMatrix, 1, GL_FALSE, glm::value_ptr(screen));
  glActiveTexture(GL_TEXTURE0);
  for (const ScreenBatch& batch : g.screenBatches) {
    if (batch.clip.z >= 0.0f) {
      // GL's scissor box counts rows from the bottom.
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(batch.clip.x), static_cast<GLint>(fbHeight_ - batch.clip.y - batch.clip.w),
                static_cast<GLsizei>(batch.clip.z), static_cast<GLsizei>(std::max(batch.clip.w, 0.0f)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++stats_.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void Renderer::DrawOverlay() {
  Gpu& g = *gpu_;
  g.flat.clear();
  const float pixel = std::max(2.0f, std::round(fbHeight_ / 360.0f));
  const float line = 9 * pixel;
  std::string text[4];
  text[0] = fmt::format("FRAME {:.2f} MS  {:.0f} FPS", stats_.frameMs, stats_.frameMs > 0 ? 1000.0 / stats_.frameMs : 0.0);
  text[1] = fmt::format("CPU SUBMIT {:.2f} MS PREPARE {:.2f}", stats_.cpuSubmitMs, stats_.prepareMs);
  text[2] = physicsTime_ ? fmt::format("PHYSICS {:.2f} MS", physicsTime_()) : std::string("PHYSICS -");
  text[3] = fmt::format("DRAWS {} SHADOW {} TRIS {}", stats_.drawCalls, stats_.shadowDrawCalls, stats_.triangles);
  AddQuad(g.flat, 0, 0, 6 * pixel * 34 + 2 * pixel, line * 4 + 2 * pixel, {0, 0, 0, 0.6f});
  for (int i = 0; i < 4; ++i) AddText(g.flat, text[i], 2 * pixel, 2 * pixel + i * line, pixel, {1, 1, 0.4f, 1});
  g.UploadFlat();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(g.flatProgram.id());
  const Mat4 screen = glm::ortho(0.0f, static_cast<float>(fbWidth_), static_cast<float>(fbHeight_), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(g.flatViewProjection, 1, GL_FALSE, glm::value_ptr(screen));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.flat.size()));
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

Image Renderer::ReadFrame() const {
  if (!ready_) return {};
  SDL_GL_MakeCurrent(window_, context_);
  Image image(fbWidth_, fbHeight_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->frameBuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, fbWidth_, fbHeight_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  image.FlipVertically();  // GL's rows run bottom-up
  for (std::size_t i = 3; i < image.pixels().size(); i += 4) image.pixels()[i] = 255;
  return image;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  if (!ready_) {
    error = "no picture to save: the renderer did not start";
    return false;
  }
  return ReadFrame().Save(file, error);
}

void Renderer::Shutdown() { Release(); }

void Renderer::Release() {
  if (engine_ || window_) SDL_DelEventWatch(&Renderer::WatchEvent, this);
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    gpu_.reset();
    contextAlive_.reset();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  gpu_.reset();
  contextAlive_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo_ = false;
  ready_ = false;
  engine_ = nullptr;
}

}  // namespace stuntline
