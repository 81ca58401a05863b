#pragma once
// A named surface shared by every object and scene that uses it: colour, main
// texture and shading. Materials live in assets/materials/<name>.material.json:
//
//   {"version": 1, "color": "#d03020", "mainTexture": "generated:checker?cells=4",
//    "tiling": [2, 1], "offset": [0, 0], "unlit": false, "specular": 0.2,
//    "transparent": false, "doubleSided": false}
//
// Every field but version is optional. The engine's asset cache holds one
// Material per name, so a change made at run time shows on every user.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace stuntline {

class Engine;

class Material {
 public:
  /// The name it is known by (its file name without .material.json).
  std::string name;
  /// Multiplies the texture; its opacity counts for transparent materials.
  Color color;
  /// The picture on the surface; white when empty.
  AssetRef<Texture> mainTexture;
  /// Texture repeats and shift, applied to the mesh's coordinates.
  Vec2 tiling{1.0f, 1.0f};
  Vec2 offset{0.0f, 0.0f};
  /// Drawn in its own colour with no light, shadow or shading (fog still applies).
  bool unlit = false;
  /// Strength of the sun's highlight, 0 for none.
  float specular = 0.0f;
  /// Blended by opacity and drawn after solid surfaces (water).
  bool transparent = false;
  /// Both sides of each face are drawn.
  bool doubleSided = false;

  /// Path of a material's file under the asset folder.
  static std::string FilePath(std::string_view name);
  /// Read a material file by name; its texture comes through the engine's asset cache. Null with error set on failure.
  /// Read material text; label names it in the error.
  static std::shared_ptr<Material> Parse(Engine& engine, std::string_view text, std::string_view name,
                                         const std::string& label, std::string& error);
  static std::shared_ptr<Material> Load(Engine& engine, std::string_view name, std::string& error);
  /// The shared material of that name (loaded once); null when the engine has no material loader.
  static std::shared_ptr<Material> Get(Engine& engine, const std::string& name);
};

}  // namespace stuntline
