#include "platform/render/ScenePass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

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

}  // namespace

ScenePass::~ScenePass() { glDeleteVertexArrays(1, &emptyVao_); }

bool ScenePass::Build(bool gles, std::string& error) {
  if (!surface_.Build("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment, gles, error) ||
      !sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles, error))
    return false;
  const GLuint s = surface_.id();
  auto u = [s](const char* name) { return glGetUniformLocation(s, name); };
  su_ = {u("uModel"),         u("uNormalMatrix"), u("uViewProjection"), u("uShadowMatrix"), u("uUvTransform"),
         u("uMainTexture"),   u("uShadowMap"),    u("uColor"),          u("uUnlit"),        u("uSpecular"),
         u("uShadowed"),      u("uShadowStrength"), u("uShadowTexel"),  u("uLightDirection"), u("uLightColor"),
         u("uAmbientSky"),    u("uAmbientGround"), u("uCameraPosition"), u("uFog"),         u("uFogColor")};
  glUseProgram(s);
  glUniform1i(su_.mainTexture, 0);
  glUniform1i(su_.shadowMap, 1);
  skyInverse_ = sky_.Uniform("uInverseViewProjection");
  skyTop_ = sky_.Uniform("uTop");
  skyHorizon_ = sky_.Uniform("uHorizon");
  skyBottom_ = sky_.Uniform("uBottom");
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

void ScenePass::DrawBackground(const Camera& camera, const View& view, const RenderSettings& settings) {
  const Color clear = camera.skybox ? settings.skyHorizonColor : camera.backgroundColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera.skybox) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(sky_.id());
  glUniformMatrix4fv(skyInverse_, 1, GL_FALSE, glm::value_ptr(glm::inverse(view.projection * view.view)));
  glUniform3fv(skyTop_, 1, glm::value_ptr(Rgb(settings.skyTopColor)));
  glUniform3fv(skyHorizon_, 1, glm::value_ptr(Rgb(settings.skyHorizonColor)));
  glUniform3fv(skyBottom_, 1, glm::value_ptr(Rgb(settings.skyBottomColor)));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void ScenePass::DrawSurfaces(const std::vector<DrawItem>& items, const View& view, const Shadows& shadows,
                             const Light* sun, const RenderSettings& settings, GpuUploads& uploads,
                             RenderStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The camera's view is mirrored (see Camera::ViewMatrix), so faces that are
  // counter-clockwise in the world reach the screen clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glUseProgram(surface_.id());
  glUniformMatrix4fv(su_.viewProjection, 1, GL_FALSE, glm::value_ptr(view.projection * view.view));
  glUniformMatrix4fv(su_.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadows.matrix));
  glUniform3fv(su_.cameraPosition, 1, glm::value_ptr(view.eye));
  const Vec3 sunDirection = sun ? sun->Direction() : Vec3{0.0f, -1.0f, 0.0f};
  const Vec3 sunColour = sun && sun->enabled() ? Rgb(sun->color) * sun->intensity : Vec3(0.0f);
  glUniform3fv(su_.lightDirection, 1, glm::value_ptr(sunDirection));
  glUniform3fv(su_.lightColor, 1, glm::value_ptr(sunColour));
  glUniform3fv(su_.ambientSky, 1, glm::value_ptr(Rgb(settings.ambientSkyColor)));
  glUniform3fv(su_.ambientGround, 1, glm::value_ptr(Rgb(settings.ambientGroundColor)));
  glUniform3f(su_.fog, settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f);
  glUniform3fv(su_.fogColor, 1, glm::value_ptr(Rgb(settings.fogColor)));
  glUniform1f(su_.shadowStrength, sun ? Clamp01(sun->shadowStrength) : 0.0f);
  glUniform1f(su_.shadowTexel, 1.0f / static_cast<float>(std::max(shadows.mapSize, 1)));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows.drawn ? shadows.map : 0);
  glActiveTexture(GL_TEXTURE0);

  const Material* boundMaterial = nullptr;
  const Mesh* boundMesh = nullptr;
  GLsizei count = 0;
  int shadowFlag = -1;
  bool blending = false;
  glDisable(GL_BLEND);
  for (const DrawItem& item : items) {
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
      glUniform4fv(su_.color, 1, glm::value_ptr(ToVec4(m.color)));
      glUniform4f(su_.uvTransform, m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
      glUniform1i(su_.unlit, m.unlit ? 1 : 0);
      glUniform1f(su_.specular, m.specular);
      const Texture& texture = m.mainTexture.asset ? *m.mainTexture.asset : uploads.white();
      glBindTexture(GL_TEXTURE_2D, uploads.TextureOnGpu(texture));
      if (m.doubleSided) glDisable(GL_CULL_FACE);
      else glEnable(GL_CULL_FACE);
      boundMaterial = item.material;
    }
    if (item.mesh != boundMesh) {
      const GpuUploads::MeshBinding gm = uploads.MeshOnGpu(*item.mesh);
      glBindVertexArray(gm.vertexArray);
      count = gm.indexCount;
      boundMesh = item.mesh;
    }
    const int wantShadow = shadows.drawn && item.receiveShadows ? 1 : 0;
    if (wantShadow != shadowFlag) {
      glUniform1i(su_.shadowed, wantShadow);
      shadowFlag = wantShadow;
    }
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(su_.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(su_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += count / 3;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace stuntline
