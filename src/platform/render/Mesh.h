#pragma once
// Triangle meshes on the CPU side: positions, normals, texture coordinates and
// an index list, counter-clockwise front faces. The renderer uploads a mesh the
// first time it draws it and again whenever its version changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace stuntline {

/// One corner of a mesh.
struct Vertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
};

class Mesh {
 public:
  Mesh() = default;
  Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::vector<Vertex>& vertices() const { return vertices_; }
  /// Three indices per triangle.
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  /// Box around every vertex, in the mesh's own space.
  const Bounds& bounds() const { return bounds_; }
  /// Changes every time the geometry is replaced.
  std::uint64_t version() const { return version_; }

  /// Replace the geometry; every index must name a vertex.
  void Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  /// Add another mesh's triangles moved by a matrix (static course pieces merged into one draw).
  void Append(const Mesh& other, const Mat4& transform);

  /// A stand-in with fewer facets, drawn where that does not show, and how far
  /// its surface can stray from this mesh's shape, in the mesh's own units;
  /// null when there is none. Replacing the geometry drops it.
  const Mesh* coarse() const { return coarse_.get(); }
  float coarseError() const { return coarseError_; }
  void SetCoarse(std::shared_ptr<const Mesh> coarse, float error);

  /// Every face has a neighbour across each edge, so from any side the faces turned
  /// away lie behind ones turned towards the viewer (a shadow map can skip them).
  /// Replacing the geometry clears it.
  bool closed() const { return closed_; }
  void SetClosed(bool closed) { closed_ = closed; }

  /// Where the renderer keeps this mesh's GPU buffers (opaque to everyone else).
  std::shared_ptr<void>& gpuSlot() const { return gpu_; }

 private:
  void Changed();
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
  std::shared_ptr<const Mesh> coarse_;
  float coarseError_ = 0;
  bool closed_ = false;
  mutable std::shared_ptr<void> gpu_;
};

}  // namespace stuntline
