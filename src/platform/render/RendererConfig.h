#pragma once
// How the renderer starts: the window, the context, the shadow map and the quality.
#include <string>

#include "platform/render/RenderQuality.h"

namespace stuntline {

struct RendererConfig {
  /// Window size in screen points; in headless runs the picture's size in pixels.
  int width = 1280;
  int height = 720;
  /// No visible window: SDL's offscreen driver and a hidden window.
  bool headless = false;
  bool fullscreen = false;
  /// Wait for the display's refresh when showing a frame (windowed runs only).
  bool vsync = true;
  /// Ask for an OpenGL ES 3.0 context instead of OpenGL 3.3 core.
  bool gles = false;
  /// Sun shadows at all, and the size of their map in texels (0: the quality level's).
  bool shadows = true;
  int shadowMapSize = 0;
  /// The quality level drawn from the start.
  Quality quality = Quality::Medium;
  /// Time the first frames and step down from medium to a level this device draws
  /// within the budget (a first start); quality is then ignored. High is the player's choice.
  bool pickQuality = false;
  /// Keep each frame's picture to read back (screenshots); without it a windowed run
  /// draws the picture straight into the window, a full-screen copy less a frame.
  bool keepPicture = true;
  /// Ready the ways of drawing not yet used, one a frame, by draws that cover no pixel,
  /// so the driver has compiled them before a ride needs them (runs that are not
  /// timed can leave it out).
  bool warmUp = true;
  /// Pump and empty SDL's event queue each frame; for runs without an input
  /// module (which otherwise reads the queue).
  bool pumpEvents = false;
  std::string title = "Stuntline";
};

}  // namespace stuntline
