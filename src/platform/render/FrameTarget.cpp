/*
 * Manages the buffers a frame is drawn into: a full-size picture, which may be the window itself,
 * and, where needed, a separate scene buffer that is multisampled or smaller. Resize chooses the
 * arrangement and makes the buffers. In each frame BindScene comes first, then FinishScene copies
 * the scene into the picture and leaves the picture bound for whatever is drawn on top, and Read
 * or CopyToWindow takes the result. A frame buffer name of 0 carries meaning throughout: for the
 * picture it is the window, for the scene it means there is no separate buffer.
 */
#include "platform/render/FrameTarget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace stuntline {

namespace {

// Leaves the frame buffer bound, whether or not it is complete.
bool Complete(GLuint frameBuffer, int width, int height, std::string& error) {
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  error = fmt::format("frame buffer {}x{} incomplete", width, height);
  return false;
}

}  // namespace

FrameTarget::~FrameTarget() { Release(); }

// GL ignores the name 0 when deleting, so buffers that were never made need no check. Setting the
// names back to 0 lets this run again and restores the meaning of "window" and "no scene buffer".
// The GL context must be current.
void FrameTarget::Release() {
  const GLuint frameBuffers[] = {frameBuffer_, sceneFrameBuffer_};
  const GLuint renderBuffers[] = {colorBuffer_, depthBuffer_, sceneColorBuffer_, sceneDepthBuffer_};
  glDeleteFramebuffers(2, frameBuffers);
  glDeleteRenderbuffers(4, renderBuffers);
  frameBuffer_ = colorBuffer_ = depthBuffer_ = sceneFrameBuffer_ = sceneColorBuffer_ = sceneDepthBuffer_ = 0;
}

// On failure the buffers made so far keep their names in the members, and the next Resize or the
// destructor frees them.
bool FrameTarget::Resize(int width, int height, float scale, int samples, bool toWindow, std::string& error) {
  Release();
  width_ = width;
  height_ = height;
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = Clamp(samples, 1, std::max(maxSamples, 1));
  // A multisampled view resolves into the picture by a copy of the same size.
  scale = samples_ > 1 ? 1.0f : Clamp(scale, 0.25f, 1.0f);
  // Rounded to the nearest pixel and never below 1: 1279x719 at scale 0.5 gives a scene of
  // 640x360.
  sceneWidth_ = std::max(1, static_cast<int>(std::lround(width_ * scale)));
  sceneHeight_ = std::max(1, static_cast<int>(std::lround(height_ * scale)));
  // A multisampled view resolves only into a buffer of its own format, which the window's may not be.
  toWindow_ = toWindow && samples_ == 1;
  const bool separate = toWindow_ || samples_ > 1 || sceneWidth_ != width_ || sceneHeight_ != height_;
  if (toWindow_) {
    // At full size, a window with its own depth buffer can take the scene directly, so nothing is
    // allocated. Otherwise the scene gets its own buffer and frameBuffer_ stays 0, which makes
    // FinishScene copy into the window.
    if (windowDepth_ && sceneWidth_ == width_ && sceneHeight_ == height_) {
      Bind();
      return true;
    }
    return MakeScene(error);
  }

  glGenFramebuffers(1, &frameBuffer_);
  glGenRenderbuffers(1, &colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  // The picture needs depth only when the scene is drawn straight into it; with a separate scene
  // buffer the depth lives there.
  if (!separate) {
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  }
  if (!Complete(frameBuffer_, width_, height_, error)) return false;
  if (separate && !MakeScene(error)) return false;
  Bind();
  glClearColor(0, 0, 0, 1);
  // The depth bit is left out when the picture has no depth buffer of its own.
  glClear(GL_COLOR_BUFFER_BIT | (separate ? 0 : GL_DEPTH_BUFFER_BIT));
  return true;
}

bool FrameTarget::MakeScene(std::string& error) {
  glGenFramebuffers(1, &sceneFrameBuffer_);
  glGenRenderbuffers(1, &sceneColorBuffer_);
  glGenRenderbuffers(1, &sceneDepthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColorBuffer_);
  // A sample count of 0 asks for ordinary single-sampled storage. Colour and depth must be given
  // the same count, or the frame buffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0, GL_RGBA8, sceneWidth_, sceneHeight_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepthBuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0, GL_DEPTH_COMPONENT24, sceneWidth_,
                                   sceneHeight_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFrameBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepthBuffer_);
  if (!Complete(sceneFrameBuffer_, sceneWidth_, sceneHeight_, error)) return false;
  glViewport(0, 0, sceneWidth_, sceneHeight_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

void FrameTarget::BindScene() const {
  if (!sceneFrameBuffer_) return Bind();
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFrameBuffer_);
  glViewport(0, 0, sceneWidth_, sceneHeight_);
}

// Only colour is copied, so drawing after this cannot test against the depth of a separate scene
// buffer. A multisampled scene has the picture's size and is resolved one to one; a smaller one is
// stretched with linear filtering.
void FrameTarget::FinishScene() const {
  if (sceneFrameBuffer_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFrameBuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer_);
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      samples_ > 1 ? GL_NEAREST : GL_LINEAR);
  }
  Bind();
}

void FrameTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glViewport(0, 0, width_, height_);
}

// Gives an empty image when the frame goes straight to the window, as there is no picture buffer
// to read.
Image FrameTarget::Read() const {
  if (toWindow_) return {};
  Image image(width_, height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  image.FlipVertically();  // GL's rows run bottom-up
  // Alpha is every fourth byte, starting at index 3. It is forced to opaque so that whatever the
  // drawing left in alpha does not show in the image.
  for (std::size_t i = 3; i < image.pixels().size(); i += 4) image.pixels()[i] = 255;
  return image;
}

// Nothing to do when the frame was drawn to the window already. Otherwise the window is left bound
// for drawing and the picture for reading, so call Bind or BindScene before drawing to the target
// again.
void FrameTarget::CopyToWindow() const {
  if (toWindow_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace stuntline
