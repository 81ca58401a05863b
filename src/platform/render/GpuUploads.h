#pragma once
// The GPU copies of meshes and textures. A copy is made the first time
// something draws the asset and again whenever the asset's version moves; it
// sits in the asset's own slot and frees its GL objects only while the context
// it was made in still lives (assets outlive renderers). Used only while the
// renderer's context is current; destroy it before the context goes.
#include "platform/render/GlApi.h"

#include <memory>

namespace stuntline {

class Mesh;
class Texture;

class GpuUploads {
 public:
  /// What a draw of a mesh binds.
  struct MeshBinding {
    GLuint vertexArray = 0;
    GLsizei indexCount = 0;
  };

  GpuUploads();
  GpuUploads(const GpuUploads&) = delete;
  GpuUploads& operator=(const GpuUploads&) = delete;
  ~GpuUploads();

  /// The mesh's vertex array (uploaded now if it is new or has changed).
  MeshBinding MeshOnGpu(const Mesh& mesh);
  /// The texture's GL name (uploaded now if it is new or has changed).
  GLuint TextureOnGpu(const Texture& texture);
  /// A plain white pixel, for surfaces and rectangles without a picture.
  const Texture& white() const { return *white_; }

 private:
  // Declared first so that it outlives the white texture's copy, which then
  // still frees its GL name.
  std::shared_ptr<int> contextAlive_;
  std::shared_ptr<Texture> white_;
};

}  // namespace stuntline
