#pragma once
// The offscreen picture every pass draws into: colour and depth at the
// picture's size in pixels. Screenshots read it back; a windowed run copies it
// into the window. Used only while the renderer's context is current.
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

  /// (Re)make the buffers at this size and clear them to black; false with error set when incomplete.
  bool Resize(int width, int height, std::string& error);
  /// Draw into the picture, over all of it.
  void Bind() const;
  int width() const { return width_; }
  int height() const { return height_; }
  /// The picture, top row first, fully opaque.
  Image Read() const;
  /// Copy the picture into the window's framebuffer.
  void CopyToWindow() const;

 private:
  GLuint frameBuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace stuntline
