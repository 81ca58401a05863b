#include "platform/render/ProceduralMesh.h"

#include <fmt/format.h>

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

}  // namespace

void ProceduralMesh::Rebuild() {
  std::string key = fmt::format("{}|{},{},{}|{}|{}|{}|{}|{}", shape, size.x, size.y, size.z, radius, height, tubeRadius,
                                segments, rings);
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
  else if (shape == "sphere") built = MeshGenerator::Sphere(radius, segments, rings);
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
  // Drop entries of meshes nobody draws any more before adding one.
  for (auto it = shared.begin(); it != shared.end();) it = it->second.expired() ? shared.erase(it) : std::next(it);
  shared[key] = built;
  mesh = {"", std::move(built)};
}

}  // namespace stuntline
