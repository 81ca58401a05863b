/*
 * Stores triangle geometry and keeps what is derived from it in step. Set and Append both end in
 * Changed, which rebuilds the bounds and takes a new version, so SetCoarse and SetClosed have to
 * come after them.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace stuntline {

namespace {
// Versions are unique across meshes so that a mesh rebuilt in place is never
// mistaken for the buffers of an earlier one.
std::atomic<std::uint64_t> nextVersion{1};
}  // namespace

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  Set(std::move(vertices), std::move(indices));
}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  Changed();
}

void Mesh::Append(const Mesh& other, const Mat4& transform) {
  // With 4 vertices already here, the other mesh's index 0 becomes 4.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  // The inverse transpose keeps normals square to the surface under uneven scale; a matrix that
  // flattens an axis has no inverse.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (const Vertex& v : other.vertices_)
    vertices_.push_back({TransformPoint(transform, v.position), glm::normalize(normalMatrix * v.normal), v.uv});
  for (std::uint32_t i : other.indices_) indices_.push_back(base + i);
  Changed();
}

void Mesh::SetCoarse(std::shared_ptr<const Mesh> coarse, float error) {
  coarse_ = std::move(coarse);
  coarseError_ = coarse_ ? std::max(error, 0.0f) : 0.0f;
}

void Mesh::Changed() {
  coarse_.reset();
  coarseError_ = 0;
  closed_ = false;
  assert(indices_.size() % 3 == 0);
  bounds_ = Bounds{};
  for (const Vertex& v : vertices_) bounds_.Encapsulate(v.position);
#ifndef NDEBUG
  for (std::uint32_t i : indices_) assert(i < vertices_.size());
#endif
  version_ = nextVersion.fetch_add(1);
}

}  // namespace stuntline
