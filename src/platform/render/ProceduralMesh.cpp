#include "platform/render/ProceduralMesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/MeshGenerator.h"

namespace stuntline {

namespace {

// Meshes by their parameters: a course's hundred identical crates draw one mesh.
std::unordered_map<std::string, std::weak_ptr<Mesh>>& SharedMeshes() {
  static std::unordered_map<std::string, std::weak_ptr<Mesh>> meshes;
  return meshes;
}

// How far inside a circle of radius r its n straight chords run at their middles.
float ChordDepth(float r, int n) { return r * (1.0f - std::cos(3.14159265f / static_cast<float>(std::max(n, 3)))); }

// The round shapes again with half their facets each way, for where they are too
// small on screen (or in the sun's map) for the difference to show, and how far
// that stand-in's surface strays from the true shape at most.
std::shared_ptr<Mesh> CoarseRound(const ProceduralMesh& p, float& error) {
  const int segments = std::max(p.segments / 2, 6), rings = std::max(p.rings / 2, 4);
  const bool fewerRings = p.shape != "cylinder" && rings < p.rings;
  if (segments >= p.segments && !fewerRings) return nullptr;
  if (p.shape == "cylinder") {
    error = ChordDepth(p.radius, segments);
    return MeshGenerator::Cylinder(p.radius, p.height, segments);
  }
  if (p.shape == "sphere" || p.shape == "capsule") {
    // Rings run from pole to pole: each chord spans half the angle a segment's does. A
    // facet's middle is in from both its edges' chords, by at most their sum.
    error = ChordDepth(p.radius, segments) + ChordDepth(p.radius, 2 * rings);
    return p.shape == "sphere" ? MeshGenerator::Sphere(p.radius, segments, rings, p.cutBelow)
                               : MeshGenerator::Capsule(p.radius, p.height, segments, rings);
  }
  if (p.shape == "torus") {
    error = ChordDepth(p.radius + p.tubeRadius, segments) + ChordDepth(p.tubeRadius, rings);
    return MeshGenerator::Torus(p.radius, p.tubeRadius, segments, rings);
  }
  return nullptr;
}

}  // namespace

void ProceduralMesh::Rebuild() {
  std::string key = fmt::format("{}|{},{},{}|{}|{}|{}|{}|{}|{}", shape, size.x, size.y, size.z, radius, height,
                                tubeRadius, segments, rings, cutBelow);
  if (shape == "extrusion") {
    key += fmt::format("|{}{}{}|{},{},{}|{},{},{}|{},{}|", closedProfile, capEnds, pathSubdivisions, up.x, up.y, up.z,
                       side.x, side.y, side.z, uvScale.x, uvScale.y);
    for (Vec2 p : profile) key += fmt::format("{},{};", p.x, p.y);
    key += '|';
    for (Vec3 p : path) key += fmt::format("{},{},{};", p.x, p.y, p.z);
  }
  auto& shared = SharedMeshes();
  if (auto it = shared.find(key); it != shared.end())
    if (auto existing = it->second.lock()) {
      mesh = {"", std::move(existing)};
      return;
    }
  std::shared_ptr<Mesh> built;
  if (shape == "box") built = MeshGenerator::Box(size);
  else if (shape == "plane") built = MeshGenerator::Plane({size.x, size.z});
  else if (shape == "cylinder") built = MeshGenerator::Cylinder(radius, height, segments);
  else if (shape == "sphere") built = MeshGenerator::Sphere(radius, segments, rings, cutBelow);
  else if (shape == "capsule") built = MeshGenerator::Capsule(radius, height, segments, rings);
  else if (shape == "torus") built = MeshGenerator::Torus(radius, tubeRadius, segments, rings);
  else if (shape == "extrusion") {
    ExtrudeOptions options;
    options.up = up;
    options.side = side;
    options.closedProfile = closedProfile;
    options.capEnds = capEnds;
    options.pathSubdivisions = pathSubdivisions;
    options.uvScale = uvScale;
    if (profile.size() < 2 || path.size() < 2)
      LogWarning("render", "{}: ProceduralMesh: an extrusion needs 2 or more profile and path points",
                 object().Path());
    built = MeshGenerator::Extrude(profile, path, options);
  } else {
    LogError("render", "{}: ProceduralMesh: unknown shape \"{}\", drawing a box", object().Path(), shape);
    built = MeshGenerator::Box(size);
  }
  const bool closed = shape == "box" || shape == "cylinder" || shape == "capsule" || shape == "torus" ||
                     (shape == "sphere" && cutBelow <= -1.0f) ||
                     (shape == "extrusion" && closedProfile && capEnds && profile.size() >= 3);
  built->SetClosed(closed);
  float coarseError = 0;
  if (std::shared_ptr<Mesh> coarse = CoarseRound(*this, coarseError)) {
    coarse->SetClosed(closed);
    built->SetCoarse(std::move(coarse), coarseError);
  }
  // Drop entries of meshes nobody draws any more before adding one.
  for (auto it = shared.begin(); it != shared.end();) it = it->second.expired() ? shared.erase(it) : std::next(it);
  shared[key] = built;
  mesh = {"", std::move(built)};
}

}  // namespace stuntline
