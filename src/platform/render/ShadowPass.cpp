#include "platform/render/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/Frustum.h"
#include "platform/render/GpuUploads.h"
#include "platform/render/RenderShaders.h"

namespace stuntline {

ShadowPass::~ShadowPass() { ReleaseMap(); }

void ShadowPass::ReleaseMap() {
  glDeleteFramebuffers(1, &frameBuffer_);
  glDeleteTextures(1, &map_);
  frameBuffer_ = map_ = 0;
  mapSize_ = 0;
}

bool ShadowPass::Build(bool gles, std::string& error) {
  if (!program_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles, error)) return false;
  model_ = program_.Uniform("uModel");
  viewProjection_ = program_.Uniform("uViewProjection");
  return true;
}

bool ShadowPass::CreateMap(int size) {
  ReleaseMap();
  size = Clamp(size, 256, 8192);
  glGenTextures(1, &map_);
  glBindTexture(GL_TEXTURE_2D, map_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &frameBuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogWarning("render", "shadow map framebuffer incomplete; drawing without shadows");
    ReleaseMap();
    return false;
  }
  mapSize_ = size;
  return true;
}

Mat4 ShadowPass::Fit(Vec3 dir, Vec3 eye, Vec3 forward, float reach, float fieldOfView, float aspect) const {
  // Fit the sun's box around the part of the view within reach, moved in
  // whole texels so that shadow edges do not crawl as the camera moves.
  const float halfHeight = reach * std::tan(glm::radians(fieldOfView) * 0.5f);
  const float radius = std::sqrt(reach * reach * 0.25f + halfHeight * halfHeight * (1.0f + aspect * aspect));
  const Vec3 upHint = std::abs(dir.y) > 0.99f ? kForward : kUp;
  const Mat4 turn = glm::lookAt(Vec3(0.0f), dir, upHint);
  Vec3 centre = Vec3(turn * Vec4(eye + forward * (reach * 0.5f), 1.0f));
  const float texel = 2.0f * radius / static_cast<float>(mapSize_);
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  centre = Vec3(glm::inverse(turn) * Vec4(centre, 1.0f));
  const float back = std::max(radius, 150.0f);  // casters up the sun's ray from the box still cast
  const Mat4 lightView = glm::lookAt(centre - dir * back, centre, upHint);
  const Mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
  return lightProjection * lightView;
}

int ShadowPass::Draw(const std::vector<DrawItem>& items, const Mat4& lightViewProjection, float coarseTexels,
                     GpuUploads& uploads) {
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glViewport(0, 0, mapSize_, mapSize_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Open shapes (roads) cast with both sides. Of a closed one only the faces turned
  // to the sun are drawn: they are the nearest to it wherever the shape is, so the
  // map is the same for half the triangles. The sun's view is not mirrored.
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  bool culling = false;
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(program_.id());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  const Frustum sun(lightViewProjection);
  // A caster narrower than a texel leaves no shadow the filtered lookups can
  // show (a spoke, a handlebar), but costs a draw like any other.
  const float texel = 2.0f / (glm::length(Vec3(glm::row(lightViewProjection, 0))) * static_cast<float>(mapSize_));
  const Mesh* bound = nullptr;
  GLsizei count = 0;
  int draws = 0;
  for (const DrawItem& item : items) {
    if (!item.castShadows || item.transparent || item.shadowWidth < texel || !sun.Sees(item.centre, item.radius))
      continue;
    if (item.closed != culling) {
      culling = item.closed;
      if (culling) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
    }
    const Mesh* mesh = item.coarse && item.coarseError <= coarseTexels * texel ? item.coarse : item.mesh;
    if (mesh != bound) {
      const GpuUploads::MeshBinding gm = uploads.MeshOnGpu(*mesh);
      glBindVertexArray(gm.vertexArray);
      count = gm.indexCount;
      bound = mesh;
    }
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(item.model));
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++draws;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  return draws;
}

}  // namespace stuntline
