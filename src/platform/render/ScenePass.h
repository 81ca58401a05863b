#pragma once
// The 3D picture: every surface the camera sees over the camera's flat
// background or the sky gradient, lit by the sun with hemisphere ambient, the sun's
// shadow map and fog. Solid surfaces come first in the order given (grouped by
// material and mesh), transparent ones after them, blended without writing
// depth. Used only while the renderer's context is current.
#include "platform/render/GlApi.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawItem.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace stuntline {

class Camera;
class GpuUploads;
class Light;
class RenderSettings;
struct RenderStats;

class ScenePass {
 public:
  /// Where the scene is seen from this frame.
  struct View {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 eye{0.0f};
  };
  /// The sun's shadow map as the shadow pass left it.
  struct Shadows {
    bool drawn = false;
    GLuint map = 0;
    int mapSize = 1;
    /// World to the map's texture coordinates and depth.
    Mat4 matrix{1.0f};
    /// Lookups per pixel: 1 (a 2x2 filtered comparison) or 4 (softer edges).
    int taps = 4;
  };
  /// How much of the look the quality setting keeps.
  struct Detail {
    bool fog = true;
    /// The sky's gradient bent as drawn, or by a cheaper curve.
    bool sky = true;
  };

  ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;
  ~ScenePass();

  /// Compile the shaders; false with error set on failure.
  bool Build(bool gles, std::string& error);
  /// Clear the bound picture to the camera's background colour; a camera with a
  /// sky gets its gradient after the solid surfaces.
  void DrawBackground(const Camera& camera, const View& view, const RenderSettings& settings, const Detail& detail);
  /// Draw the visible items (and the sky between the solid and the transparent ones);
  /// draw calls and triangles are added to stats.
  void DrawSurfaces(const std::vector<DrawItem>& items, const View& view, const Shadows& shadows, const Light* sun,
                    const RenderSettings& settings, const Detail& detail, GpuUploads& uploads, RenderStats& stats);
  /// Have the driver ready one way of drawing a surface that no frame has used yet
  /// at these shadows and this look's fog (lit or unlit, shadowed or not, solid or
  /// blended), by a draw that covers no pixel, so that the first frame to need it
  /// does not wait for its compiling; false once none is left.
  bool WarmNext(const Shadows& shadows, const RenderSettings& settings, const Detail& detail, GpuUploads& uploads);
  /// What a surface without a material is drawn with: plain white.
  const Material& plain() const { return plain_; }

 private:
  struct Surface;
  // One compiled variant of the surface shader, made when first needed.
  Surface* SurfaceVariant(bool unlit, int taps, bool fog);
  // Where a variant drawn solid or blended is noted as drawn.
  static std::size_t DrawnIndex(bool unlit, int taps, bool fog, bool blended);
  void DrawSky();
  // The sky's program, built when first needed; nullptr when the driver refuses it.
  const GlProgram* Sky(bool detail);

  bool gles_ = false;
  std::array<std::unique_ptr<Surface>, 12> surfaces_;
  // Each variant, solid and blended, once drawn (or warmed): the driver has it ready.
  std::array<bool, 24> drawn_{};
  Mesh warmPoint_;
  GlProgram skies_[2];
  bool skyRefused_[2] = {false, false};
  GLuint emptyVao_ = 0;
  // The sky waits for the frame's solid surfaces.
  const GlProgram* skyPending_ = nullptr;
  Mat4 skyInverseViewProjection_{1.0f};
  Vec3 skyColors_[3];
  Material plain_;
};

}  // namespace stuntline
