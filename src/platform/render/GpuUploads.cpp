/*
 * Keeps GL copies of meshes and textures in step with their CPU side. Both lookups follow the same
 * path: return the record in the asset's slot if its version and context still match, make new GL
 * names when there is no record for this context, then upload and note the version. contextAlive_
 * is the shared token: records hold it weakly, so its expiry tells them that their names are gone.
 */
#include "platform/render/GpuUploads.h"

#include <cstddef>
#include <cstdint>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/image/Image.h"

namespace stuntline {

namespace {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::uint64_t version = 0;
  std::weak_ptr<int> context;
  ~GpuMesh() {
    // Names of a dead context mean nothing, and the same numbers may by now belong to a newer
    // context, so they are left alone.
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

}  // namespace

GpuUploads::GpuUploads()
    : contextAlive_(std::make_shared<int>(0)), white_(std::make_shared<Texture>(Image(1, 1, Color{1, 1, 1, 1}))) {}

GpuUploads::~GpuUploads() = default;

GpuUploads::MeshBinding GpuUploads::MeshOnGpu(const Mesh& mesh) {
  auto* gm = static_cast<GpuMesh*>(mesh.gpuSlot().get());
  if (gm && gm->version == mesh.version() && gm->context.lock() == contextAlive_) return {gm->vao, gm->indexCount};
  // A changed version alone keeps the old names and only refills them.
  if (!gm || gm->context.lock() != contextAlive_) {
    auto fresh = std::make_shared<GpuMesh>();
    fresh->context = contextAlive_;
    glGenVertexArrays(1, &fresh->vao);
    glGenBuffers(1, &fresh->vbo);
    glGenBuffers(1, &fresh->ibo);
    gm = fresh.get();
    // The slot is a shared_ptr to void, which still remembers GpuMesh's destructor, so dropping
    // the slot runs it.
    mesh.gpuSlot() = std::move(fresh);
  }
  // The vertex array records the index buffer binding and the attribute layout, so it must be
  // bound before they are set.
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
  return {gm->vao, gm->indexCount};
}

GLuint GpuUploads::TextureOnGpu(const Texture& texture) {
  auto* gt = static_cast<GpuTexture*>(texture.gpuSlot().get());
  if (gt && gt->version == texture.version() && gt->context.lock() == contextAlive_) return gt->id;
  if (!gt || gt->context.lock() != contextAlive_) {
    auto fresh = std::make_shared<GpuTexture>();
    fresh->context = contextAlive_;
    glGenTextures(1, &fresh->id);
    gt = fresh.get();
    texture.gpuSlot() = std::move(fresh);
  }
  glBindTexture(GL_TEXTURE_2D, gt->id);
  // Rows are tightly packed; under a leftover alignment of 8, a 3 pixel row of 12 bytes would be
  // read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const Image& image = texture.image();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels().data());
  // The smaller levels are made here rather than by glGenerateMipmap: a software
  // rasteriser draws each level with a blit shader it first compiles, which
  // cost the first frame tens of milliseconds and every upload a few.
  GLint level = 0;
  // The mipmap filters below need a full chain down to 1 by 1, or the texture counts as
  // incomplete: 8 by 2 needs 4 by 1, 2 by 1 and 1 by 1.
  for (Image smaller = image; smaller.width() > 1 || smaller.height() > 1;) {
    smaller = smaller.HalfSize();
    glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, smaller.width(), smaller.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 smaller.pixels().data());
  }
  const bool nearest = texture.filter() == TextureFilter::Nearest;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gt->version = texture.version();
  return gt->id;
}

}  // namespace stuntline
