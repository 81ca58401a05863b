/*
 * Turns particles and pixel rectangles into triangles of one vertex layout and draws both with one
 * program, which samples texture unit 0 and gets its matrix anew in each drawing method. Build has
 * to succeed first, because it also creates the two vertex streams the other methods fill. Each
 * drawing method then fills a stream, sets the GL state it depends on and issues its draws, one
 * per run of vertices. Blending is switched off again on the way out, since other drawing shares
 * the same context.
 */
#include "platform/render/ScreenPass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GpuUploads.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/Texture.h"

namespace stuntline {

bool ScreenPass::Build(bool gles, std::string& error) {
  if (!program_.Build("sprites", shaders::kSpriteVertex, shaders::kSpriteFragment, gles, error)) return false;
  viewProjection_ = program_.Uniform("uViewProjection");
  // A uniform is set on the program in use, so this must come before the sampler is assigned. The
  // program keeps the value, so no draw sets it again.
  glUseProgram(program_.id());
  glUniform1i(program_.Uniform("uTexture"), 0);
  // Particles and rectangles have separate buffers, so filling one does not overwrite vertices
  // that draws from the other may still be reading.
  for (StreamBuffer* stream : {&spriteStream_, &quadStream_})
    stream->Create(sizeof(SpriteVertex), {{0, 3, offsetof(SpriteVertex, position)},
                                          {1, 2, offsetof(SpriteVertex, uv)},
                                          {2, 4, offsetof(SpriteVertex, color)}});
  return true;
}

int ScreenPass::DrawParticles(const std::vector<const ParticleSystem*>& systems, const Mat4& view,
                              const Mat4& projection, GpuUploads& uploads) {
  if (!sprites_.Build(systems, view, uploads)) return 0;
  spriteStream_.Fill(sprites_.vertices());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // With depth writes off, overlapping sprites blend together instead of the nearer one cutting
  // out those drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glUseProgram(program_.id());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(projection * view));
  glActiveTexture(GL_TEXTURE0);
  int draws = 0;
  for (const ParticleSprites::Batch& batch : sprites_.batches()) {
    SetParticleBlend(batch.additive);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++draws;
  }
  // Depth writes must come back on here: the mask also governs glClear, so a later depth clear
  // would otherwise do nothing.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  return draws;
}

// Adding keeps the whole picture behind the sprite, the other blend fades it by the sprite's
// alpha: 0.4 at alpha 0.5 over 0.6 gives 0.8 when adding and 0.5 otherwise. Real and warming draws
// both pass through here, so the mark covers either.
void ScreenPass::SetParticleBlend(bool additive) {
  if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  blendDrawn_[additive ? 1 : 0] = true;
}

// Handles at most one blend per call. If neither has been used, the first two calls draw and
// return true, and the third returns false.
bool ScreenPass::WarmParticles(GpuUploads& uploads) {
  for (const bool additive : {false, true}) {
    if (blendDrawn_[additive ? 1 : 0]) continue;
    // The particles' own state, with every corner at one point outside the view.
    const SpriteVertex outside{{4.0f, 4.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    const SpriteVertex corners[3] = {outside, outside, outside};
    spriteStream_.Fill(corners, sizeof corners);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    SetParticleBlend(additive);
    glUseProgram(program_.id());
    // Under the identity matrix the corners' x and y of 4 lie beyond the clip range of -1 to 1, so
    // the triangle is discarded.
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, uploads.TextureOnGpu(uploads.white()));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    return true;
  }
  return false;
}

// Only neighbours in the list share a run, because merging across others would change what lies on
// top. With equal clips, textures A, A, B, A make three draws of 12, 6 and 6 vertices.
int ScreenPass::DrawQuads(const std::vector<ScreenQuad>& quads, int width, int height, GpuUploads& uploads) {
  if (quads.empty()) return 0;
  vertices_.clear();
  batches_.clear();
  for (const ScreenQuad& q : quads) {
    const GLuint texture = uploads.TextureOnGpu(q.texture ? static_cast<const Texture&>(*q.texture) : uploads.white());
    // Every negative width means the same thing, so all are reduced to one value; otherwise
    // unclipped rectangles with differing leftover numbers would split a run.
    const Vec4 clip = q.clip.z < 0.0f ? Vec4{0.0f, 0.0f, -1.0f, -1.0f} : q.clip;
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().clip != clip)
      batches_.push_back({static_cast<GLint>(vertices_.size()), 0, texture, clip});
    const Vec4 c = ToVec4(q.color);
    const SpriteVertex a{{q.min, 0.0f}, q.uvMin, c}, b{{q.max.x, q.min.y, 0.0f}, {q.uvMax.x, q.uvMin.y}, c},
        d{{q.max, 0.0f}, q.uvMax, c}, e{{q.min.x, q.max.y, 0.0f}, {q.uvMin.x, q.uvMax.y}, c};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
    batches_.back().count += 6;
  }
  quadStream_.Fill(vertices_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  // Bottom and top are passed swapped so that y grows downwards: y = 0 lands on the top edge and y
  // = height on the bottom one.
  const Mat4 screen = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(screen));
  glActiveTexture(GL_TEXTURE0);
  int draws = 0;
  for (const Batch& batch : batches_) {
    if (batch.clip.z >= 0.0f) {
      // GL's scissor box counts rows from the bottom.
      glEnable(GL_SCISSOR_TEST);
      // For a picture 600 high, a clip at y = 100 with height 50 starts at row 600 - 100 - 50 =
      // 450. Negative heights become 0 because GL rejects them.
      glScissor(static_cast<GLint>(batch.clip.x), static_cast<GLint>(height - batch.clip.y - batch.clip.w),
                static_cast<GLsizei>(batch.clip.z), static_cast<GLsizei>(std::max(batch.clip.w, 0.0f)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++draws;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  return draws;
}

}  // namespace stuntline
