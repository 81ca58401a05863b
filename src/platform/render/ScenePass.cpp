/*
 * Clears the picture, draws the scene's solid and transparent items, and fills in the sky between
 * the two groups. Surface shaders come in variants chosen by lighting, shadow taps and fog; apart
 * from the plain lit one they are built on first need and then kept. Build has to succeed before
 * anything is drawn. DrawBackground then has to come before DrawSurfaces, because it only records
 * the sky, and DrawSurfaces decides when that pending sky reaches the picture. WarmNext shares a
 * record of the kinds already drawn with DrawSurfaces, so it spends draws only on kinds not yet
 * seen.
 */
#include "platform/render/ScenePass.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuUploads.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/RenderStats.h"
#include "platform/render/Texture.h"

namespace stuntline {

namespace {

Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// Sorts a tap count into one of three slots: 0 or less gives 0, 1 to 3 give 1, and 4 or more give
// 2. SurfaceVariant compiles with 0, 1 or 4 taps by the same limits, so the two must change
// together.
int TapsIndex(int taps) { return taps <= 0 ? 0 : taps < 4 ? 1 : 2; }

}  // namespace

// One compiled variant of the surface shader with its uniform locations, looked up once so that
// drawing needs no lookups by name.
struct ScenePass::Surface {
  GlProgram program;
  // A uniform that a variant's defines compile out keeps location -1, which glUniform calls
  // silently ignore, so the drawing code can set every uniform without asking which variant it
  // has.
  GLint model = -1, normalMatrix = -1, viewProjection = -1, shadowMatrix = -1, uvTransform = -1, color = -1,
        specular = -1, shadowStrength = -1, shadowTexel = -1, lightDirection = -1, lightColor = -1, ambientSky = -1,
        ambientGround = -1, cameraPosition = -1, fog = -1, fogColor = -1;

  // Compiles the variant through defines placed in the shared source: lit with 4 taps and fog
  // gives UNLIT 0, SHADOW_TAPS 4, FOG 1. On failure it returns false with error set, before any
  // location is read.
  bool Build(bool gles, bool unlit, int taps, bool withFog, std::string& error) {
    const std::string defines = fmt::format("#define UNLIT {}\n#define SHADOW_TAPS {}\n#define FOG {}\n", unlit ? 1 : 0,
                                            taps, withFog ? 1 : 0);
    if (!program.Build("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment, gles, error, defines))
      return false;
    const GLuint s = program.id();
    auto u = [s](const char* name) { return glGetUniformLocation(s, name); };
    model = u("uModel");
    normalMatrix = u("uNormalMatrix");
    viewProjection = u("uViewProjection");
    shadowMatrix = u("uShadowMatrix");
    uvTransform = u("uUvTransform");
    color = u("uColor");
    specular = u("uSpecular");
    shadowStrength = u("uShadowStrength");
    shadowTexel = u("uShadowTexel");
    lightDirection = u("uLightDirection");
    lightColor = u("uLightColor");
    ambientSky = u("uAmbientSky");
    ambientGround = u("uAmbientGround");
    cameraPosition = u("uCameraPosition");
    fog = u("uFog");
    fogColor = u("uFogColor");
    // glUniform1i writes to the program in use, so it must be bound first. The units are fixed
    // here for good: 0 for the material's texture and 1 for the shadow map, matching the units
    // DrawSurfaces and WarmNext bind to.
    glUseProgram(s);
    glUniform1i(u("uMainTexture"), 0);
    glUniform1i(u("uShadowMap"), 1);
    return true;
  }
};

// Three equal vertices make a triangle without area, which WarmNext draws to exercise a shader.
ScenePass::ScenePass() : warmPoint_(std::vector<Vertex>(3), {0, 1, 2}) {}

// Needs the GL context to be still current.
ScenePass::~ScenePass() { glDeleteVertexArrays(1, &emptyVao_); }

namespace {

// Lit variants take slots 0 to 5 and unlit ones 6 and 7, as unlit ignores taps. Lit with 4 taps
// and fog is 0 + 2 * 2 + 1 = 5.
std::size_t VariantIndex(bool unlit, int taps, bool fog) {
  return (unlit ? 6 : 0) + TapsIndex(unlit ? 0 : taps) * 2 + (fog ? 1 : 0);
}

}  // namespace

// Doubles the variant's slot to tell blended draws from solid ones, since the driver may prepare a
// shader separately for each: slot 5 gives 10 when solid and 11 when blended.
std::size_t ScenePass::DrawnIndex(bool unlit, int taps, bool fog, bool blended) {
  return VariantIndex(unlit, taps, fog) * 2 + (blended ? 1 : 0);
}

// Returns the variant for these choices, compiling it on the first request. The result is never
// null once Build has succeeded, because slot 0 is then filled.
ScenePass::Surface* ScenePass::SurfaceVariant(bool unlit, int taps, bool fog) {
  if (unlit) taps = 0;
  std::unique_ptr<Surface>& slot = surfaces_[VariantIndex(unlit, taps, fog)];
  if (!slot) {
    auto variant = std::make_unique<Surface>();
    std::string error;
    if (!variant->Build(gles_, unlit, taps <= 0 ? 0 : taps < 4 ? 1 : 4, fog, error)) {
      // The plain lit variant was built at start; a variant the driver refuses falls back to it.
      LogError("render", "{}", error);
      return surfaces_[0].get();
    }
    slot = std::move(variant);
  }
  return slot.get();
}

// Returns false with error set when the plain lit shader fails. The gles flag is kept because
// later variants and the sky are compiled long after this call.
bool ScenePass::Build(bool gles, std::string& error) {
  gles_ = gles;
  // One variant is built now, so a shader the driver refuses stops the start; the
  // others (and the sky) wait for the first frame that draws them, which keeps the
  // start-up screen's first frame quick.
  auto plainLit = std::make_unique<Surface>();
  if (!plainLit->Build(gles, false, 0, false, error)) return false;
  // Slot 0 is VariantIndex(false, 0, false), the one SurfaceVariant falls back to, so it must stay
  // filled.
  surfaces_[0] = std::move(plainLit);
  // A core profile context draws nothing without a bound vertex array, even when the shader reads
  // no vertex attributes, as with the sky's triangle.
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

const GlProgram* ScenePass::Sky(bool detail) {
  GlProgram& sky = skies_[detail ? 1 : 0];
  // A refusal is remembered for each detail level, so a failed sky is compiled and logged once
  // rather than every frame.
  if (skyRefused_[detail ? 1 : 0]) return nullptr;
  if (!sky.id()) {
    std::string error;
    if (!sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles_, error,
                   fmt::format("#define SKY_DETAIL {}\n", detail ? 1 : 0))) {
      LogError("render", "{}; the sky is drawn flat", error);
      skyRefused_[detail ? 1 : 0] = true;
      return nullptr;
    }
  }
  return &sky;
}

void ScenePass::DrawBackground(const Camera& camera, const View& view, const RenderSettings& settings,
                               const Detail& detail) {
  // With a skybox the horizon colour is the clear colour, so a sky shader that fails still leaves
  // a fitting flat background.
  const Color clear = camera.skybox ? settings.skyHorizonColor : camera.backgroundColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  skyPending_ = camera.skybox ? Sky(detail.sky) : nullptr;
  if (!skyPending_) return;
  // The matrix and colours are stored because DrawSky runs later, from inside DrawSurfaces,
  // without the camera or settings at hand.
  skyInverseViewProjection_ = glm::inverse(view.projection * view.view);
  skyColors_[0] = Rgb(settings.skyTopColor);
  skyColors_[1] = Rgb(settings.skyHorizonColor);
  skyColors_[2] = Rgb(settings.skyBottomColor);
}

void ScenePass::DrawSky() {
  if (!skyPending_) return;
  const GlProgram& sky = *skyPending_;
  // Clearing the pointer makes the sky draw once per DrawBackground; DrawSurfaces can therefore
  // call this both before the first blended item and at the end.
  skyPending_ = nullptr;
  // At the far plane after the solid surfaces: only the pixels they left
  // uncovered run the sky's shader.
  glEnable(GL_DEPTH_TEST);
  // Cleared depth equals the far plane's, so GL_LESS would reject the sky everywhere; GL_LEQUAL
  // lets it through where no surface wrote a nearer depth.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky.id());
  glUniformMatrix4fv(sky.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(skyInverseViewProjection_));
  glUniform3fv(sky.Uniform("uTop"), 1, glm::value_ptr(skyColors_[0]));
  glUniform3fv(sky.Uniform("uHorizon"), 1, glm::value_ptr(skyColors_[1]));
  glUniform3fv(sky.Uniform("uBottom"), 1, glm::value_ptr(skyColors_[2]));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

// Expects visible solid items ahead of all transparent ones: the loop switches blending on at the
// first transparent item and does not switch it back until the end.
void ScenePass::DrawSurfaces(const std::vector<DrawItem>& items, const View& view, const Shadows& shadows,
                             const Light* sun, const RenderSettings& settings, const Detail& detail,
                             GpuUploads& uploads, RenderStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The camera's view is mirrored (see Camera::ViewMatrix), so faces that are
  // counter-clockwise in the world reach the screen clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  const Mat4 viewProjection = view.projection * view.view;
  const Vec3 sunDirection = sun ? sun->Direction() : Vec3{0.0f, -1.0f, 0.0f};
  // A missing or disabled sun gives black light, leaving the ambient colours; the direction above
  // still needs some valid value for the uniform.
  const Vec3 sunColour = sun && sun->enabled() ? Rgb(sun->color) * sun->intensity : Vec3(0.0f);
  const bool fog = settings.fog && detail.fog;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows.drawn ? shadows.map : 0);
  glActiveTexture(GL_TEXTURE0);

  // A variant gets the frame's uniforms when it is first used in the frame.
  std::array<const Surface*, 12> ready{};
  // Entries below readyCount already hold this call's uniforms. Fog is fixed for the call and taps
  // are either 0 or shadows.taps, so at most four surfaces occur, counting the fallback, and 12
  // places suffice.
  std::size_t readyCount = 0;
  const Surface* bound = nullptr;
  // Returns true when the program changed, which tells the caller to send the material's uniforms
  // again, as they belong to each program.
  auto use = [&](const Surface& s) {
    if (&s == bound) return false;
    bound = &s;
    glUseProgram(s.program.id());
    if (std::find(ready.begin(), ready.begin() + readyCount, &s) != ready.begin() + readyCount) return true;
    ready[readyCount++] = &s;
    glUniformMatrix4fv(s.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(s.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadows.matrix));
    glUniform3fv(s.cameraPosition, 1, glm::value_ptr(view.eye));
    glUniform3fv(s.lightDirection, 1, glm::value_ptr(sunDirection));
    glUniform3fv(s.lightColor, 1, glm::value_ptr(sunColour));
    glUniform3fv(s.ambientSky, 1, glm::value_ptr(Rgb(settings.ambientSkyColor)));
    glUniform3fv(s.ambientGround, 1, glm::value_ptr(Rgb(settings.ambientGroundColor)));
    glUniform3f(s.fog, settings.fogStart, settings.fogEnd, 1.0f);
    glUniform3fv(s.fogColor, 1, glm::value_ptr(Rgb(settings.fogColor)));
    glUniform1f(s.shadowStrength, sun ? Clamp01(sun->shadowStrength) : 0.0f);
    // The size of one texel in texture coordinates, 1/2048 for a 2048 map; the max avoids dividing
    // by zero when there is no map.
    glUniform1f(s.shadowTexel, 1.0f / static_cast<float>(std::max(shadows.mapSize, 1)));
    return true;
  };

  const Material* boundMaterial = nullptr;
  const Mesh* boundMesh = nullptr;
  GLsizei count = 0;
  bool blending = false;
  glDisable(GL_BLEND);
  for (const DrawItem& item : items) {
    if (!item.visible) continue;
    if (item.transparent != blending) {
      blending = item.transparent;
      if (blending) {
        // The sky must be in place before anything blends over it. DrawSky changes the program,
        // vertex array, culling, blending and depth writes, so the cached bindings are dropped and
        // the blend state is set only afterwards. The ready list stays valid, since uniforms live
        // in their programs.
        DrawSky();
        bound = nullptr;
        boundMaterial = nullptr;
        boundMesh = nullptr;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
    }
    const Material& m = *item.material;
    // Items that cannot show a shadow use the variant without taps and skip the shadow lookups.
    const int taps = shadows.drawn && item.receiveShadows && item.inShadowBox ? shadows.taps : 0;
    const Surface& s = *SurfaceVariant(m.unlit, taps, fog);
    drawn_[DrawnIndex(m.unlit, taps, fog, blending)] = true;
    const bool switched = use(s);
    if (item.material != boundMaterial || switched) {
      glUniform4fv(s.color, 1, glm::value_ptr(ToVec4(m.color)));
      glUniform4f(s.uvTransform, m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
      glUniform1f(s.specular, m.specular);
      // Texture and culling are context state and survive a program switch, so only a new material
      // sets them.
      if (item.material != boundMaterial) {
        const Texture& texture = m.mainTexture.asset ? *m.mainTexture.asset : uploads.white();
        glBindTexture(GL_TEXTURE_2D, uploads.TextureOnGpu(texture));
        if (m.doubleSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
      }
      boundMaterial = item.material;
    }
    const Mesh* mesh = item.drawCoarse ? item.coarse : item.mesh;
    if (mesh != boundMesh) {
      const GpuUploads::MeshBinding gm = uploads.MeshOnGpu(*mesh);
      glBindVertexArray(gm.vertexArray);
      count = gm.indexCount;
      boundMesh = mesh;
    }
    // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
    // multiplies normals by (0.5, 1, 1).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(s.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(s.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += count / 3;
  }
  // Draws the sky when no visible transparent item did; otherwise it returns at once.
  DrawSky();
  glDisable(GL_BLEND);
  // glClear leaves depth untouched while depth writes are off, so the next frame's clear relies on
  // this.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Readies one kind of draw per call and returns true, or false once none is left. For unchanged
// settings that takes at most six draws with shadows (lit with taps, lit without, unlit, each
// solid and blended) and four without. A change of fog or taps can bring up new kinds.
bool ScenePass::WarmNext(const Shadows& shadows, const RenderSettings& settings, const Detail& detail,
                         GpuUploads& uploads) {
  const bool fog = settings.fog && detail.fog;
  const int shadowTaps = shadows.drawn ? shadows.taps : 0;
  const int tapChoices[2] = {shadowTaps, 0};
  for (const bool blended : {false, true})
    for (const bool unlit : {false, true})
      for (int t = shadowTaps > 0 && !unlit ? 0 : 1; t < 2; ++t) {
        const int taps = tapChoices[t];
        const std::size_t index = DrawnIndex(unlit, taps, fog, blended);
        if (drawn_[index]) continue;
        // Marked before the variant is fetched, so a shader the driver refuses is not tried here
        // again.
        drawn_[index] = true;
        const Surface& s = *SurfaceVariant(unlit, taps, fog);
        // The state the frame's own draws of this kind use: the driver prepares a
        // shader for each when a draw first asks for it, whatever the draw covers.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(blended ? GL_FALSE : GL_TRUE);
        if (blended) {
          glEnable(GL_BLEND);
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
          glDisable(GL_BLEND);
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, taps > 0 ? shadows.map : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, uploads.TextureOnGpu(uploads.white()));
        glUseProgram(s.program.id());
        // Every corner at one point outside the view: nothing is covered.
        const Mat4 outside = glm::translate(Mat4(1.0f), Vec3(4.0f, 4.0f, 0.0f));
        // This overwrites the program's view matrix, which does no harm to later frames because
        // DrawSurfaces sends it again on each call. With identity here, the model's shift of 4
        // lands directly in clip space, where the view ends at 1.
        glUniformMatrix4fv(s.viewProjection, 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
        glUniformMatrix4fv(s.model, 1, GL_FALSE, glm::value_ptr(outside));
        const GpuUploads::MeshBinding point = uploads.MeshOnGpu(warmPoint_);
        glBindVertexArray(point.vertexArray);
        glDrawElements(GL_TRIANGLES, point.indexCount, GL_UNSIGNED_INT, nullptr);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return true;
      }
  return false;
}

}  // namespace stuntline
