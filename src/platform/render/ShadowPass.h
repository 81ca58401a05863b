#pragma once
// The sun's shadow map: the depth of every solid, shadow-casting surface seen
// from the sun, inside a square box fitted around the part of the camera's view
// nearest to it. The scene pass then samples the map. Used only while the
// renderer's context is current.
#include "platform/render/GlApi.h"

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawItem.h"
#include "platform/render/GlProgram.h"

namespace stuntline {

class GpuUploads;

class ShadowPass {
 public:
  ShadowPass() = default;
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;
  ~ShadowPass();

  /// Compile the shader; false with error set on failure.
  bool Build(bool gles, std::string& error);
  /// Make the map with about this many texels a side (in place of any before); false (with a log line) when the GPU cannot.
  bool CreateMap(int size);
  /// No map: nothing is drawn or sampled.
  void ReleaseMap();
  /// The map's side in texels (0 without a map).
  int mapSize() const { return mapSize_; }
  /// The depth texture the scene pass samples.
  GLuint map() const { return map_; }

  /// The sun's view-projection: a box along sunDirection around the view from eye along
  /// forward out to reach metres, for a camera of this vertical field of view (degrees) and aspect.
  Mat4 Fit(Vec3 sunDirection, Vec3 eye, Vec3 forward, float reach, float fieldOfView, float aspect) const;
  /// Draw the casters into the map, each with its stand-in where that moves its surface by at
  /// most coarseTexels of the map's texels; returns the draw calls made.
  int Draw(const std::vector<DrawItem>& items, const Mat4& lightViewProjection, float coarseTexels,
           GpuUploads& uploads);

 private:
  GlProgram program_;
  GLint model_ = -1, viewProjection_ = -1;
  GLuint frameBuffer_ = 0, map_ = 0;
  int mapSize_ = 0;
};

}  // namespace stuntline
