#pragma once
// One mesh to draw this frame, as the renderer gathered it from a MeshRenderer:
// shared by the shadow pass and the scene pass.
#include "platform/core/Math.h"

namespace stuntline {

class Material;
class Mesh;

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  /// The mesh's stand-in with fewer facets (null if none) and how far its surface
  /// strays from the mesh's, in metres in the world.
  const Mesh* coarse = nullptr;
  float coarseError = 0;
  Mat4 model{1.0f};
  /// Bounding sphere in the world.
  Vec3 centre{0.0f};
  float radius = 0;
  /// The narrowest shadow it can cast, in metres: the middle one of its box's
  /// three sizes (a rod's thickness, a plate's width).
  float shadowWidth = 0;
  /// Along the camera's gaze: solids are drawn near to far, transparent surfaces far to near.
  float distance = 0;
  bool castShadows = true;
  /// The mesh is closed: the sun's map needs only its faces turned to the sun.
  bool closed = false;
  bool receiveShadows = true;
  /// Inside the sun's shadow box this frame: its pixels look the shadow map up.
  bool inShadowBox = false;
  /// Inside the camera's view this frame.
  bool visible = true;
  /// Small enough in the view this frame for the scene pass to draw the stand-in.
  bool drawCoarse = false;
  bool transparent = false;
};

}  // namespace stuntline
