#pragma once
// The offscreen picture every pass draws into, at the picture's size in pixels.
// The 3D view may be drawn smaller or multisampled into a buffer of its own,
// which is then scaled or resolved into the picture before the UI goes on at
// full size. Screenshots read the picture back; a windowed run copies it into
// the window. Used only while the renderer's context is current.
#include "platform/render/GlApi.h"

#include <string>

#include "platform/render/image/Image.h"

namespace stuntline {

class FrameTarget {
 public:
  FrameTarget() = default;
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;
  ~FrameTarget();

  /// (Re)make the buffers for a picture of this size, the 3D view at scale (0.25 to 1) of it
  /// with this many samples (1 for none; at a scale of 1 only), cleared to black;
  /// false with error set when incomplete.
  /// With toWindow (and no samples) the window's own framebuffer is the picture: one copy
  /// less a frame, and nothing to read back; when the window has a depth buffer and the
  /// 3D view the picture's size, the view too is drawn straight into it (no copy at all).
  bool Resize(int width, int height, float scale, int samples, bool toWindow, std::string& error);
  bool Resize(int width, int height, std::string& error) { return Resize(width, height, 1.0f, 1, false, error); }
  /// The window's framebuffer has a depth buffer (before Resize).
  void SetWindowDepth(bool hasDepth) { windowDepth_ = hasDepth; }
  /// Draw the 3D view, over all of it.
  void BindScene() const;
  /// Bring the 3D view into the picture and draw over the picture from here on (the UI).
  void FinishScene() const;
  /// Draw into the picture, over all of it.
  void Bind() const;
  int width() const { return width_; }
  int height() const { return height_; }
  /// Size of the 3D view in pixels.
  int sceneWidth() const { return sceneWidth_; }
  int sceneHeight() const { return sceneHeight_; }
  int samples() const { return samples_; }
  /// The picture, top row first, fully opaque; empty when the window is the picture.
  Image Read() const;
  /// The window's framebuffer is the picture.
  bool drawsToWindow() const { return toWindow_; }
  /// Copy the picture into the window's framebuffer.
  void CopyToWindow() const;

 private:
  void Release();
  bool MakeScene(std::string& error);
  // The picture; the 3D view is drawn into it directly when it has the picture's size and no samples.
  GLuint frameBuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  GLuint sceneFrameBuffer_ = 0, sceneColorBuffer_ = 0, sceneDepthBuffer_ = 0;
  int width_ = 0, height_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0, samples_ = 1;
  bool toWindow_ = false;
  bool windowDepth_ = false;
};

}  // namespace stuntline
