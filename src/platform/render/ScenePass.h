#pragma once
// The 3D picture: the sky gradient (or the camera's flat background), then every
// surface the camera sees, lit by the sun with hemisphere ambient, the sun's
// shadow map and fog. Solid surfaces come first in the order given (grouped by
// material and mesh), transparent ones after them, blended without writing
// depth. Used only while the renderer's context is current.
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawItem.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Material.h"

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
  };

  ScenePass() = default;
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;
  ~ScenePass();

  /// Compile the shaders; false with error set on failure.
  bool Build(bool gles, std::string& error);
  /// Clear the bound picture to the camera's background: the sky gradient, or its flat colour.
  void DrawBackground(const Camera& camera, const View& view, const RenderSettings& settings);
  /// Draw the visible items; draw calls and triangles are added to stats.
  void DrawSurfaces(const std::vector<DrawItem>& items, const View& view, const Shadows& shadows, const Light* sun,
                    const RenderSettings& settings, GpuUploads& uploads, RenderStats& stats);
  /// What a surface without a material is drawn with: plain white.
  const Material& plain() const { return plain_; }

 private:
  GlProgram surface_, sky_;
  struct {
    GLint model, normalMatrix, viewProjection, shadowMatrix, uvTransform, mainTexture, shadowMap, color, unlit,
        specular, shadowed, shadowStrength, shadowTexel, lightDirection, lightColor, ambientSky, ambientGround,
        cameraPosition, fog, fogColor;
  } su_{};
  GLint skyInverse_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyBottom_ = -1;
  GLuint emptyVao_ = 0;
  Material plain_;
};

}  // namespace stuntline
