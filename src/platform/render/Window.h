#pragma once
// The game's window and its OpenGL context: 3.3 core first, ES 3.0 where that
// is all there is (or when asked for). Headless runs use SDL's offscreen driver
// (EGL on Mesa's software renderer) and a hidden window.
//
// Keys watched on the window: F11 toggles fullscreen, F3 asks for the overlay.
// Closing the window is reported, not acted on: whoever runs the engine reads
// quitRequested() and ends the run.
#include <string>

#include "platform/render/RendererConfig.h"

struct SDL_Window;
union SDL_Event;

namespace stuntline {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  /// Open the window, with a depth buffer if asked for, and make its context current;
  /// false with error set on failure.
  bool Open(const RendererConfig& config, bool depth, std::string& error);
  /// Destroy the context and the window (make the context current and free GL objects first).
  void Close();
  /// Make the window's context the current one.
  void MakeCurrent() const;
  /// Size of the drawable in pixels (high-DPI included).
  void DrawableSize(int& width, int& height) const;
  /// Show the default framebuffer's picture.
  void Present();

  /// Empty SDL's event queue (for runs without an input module) and apply an F11 asked for since.
  void Poll(bool pumpEvents);
  /// True once since F3 was pressed.
  bool TakeOverlayToggle();
  /// The player closed the window (or the system asked the app to quit).
  bool quitRequested() const { return quitRequested_; }
  /// Switch between windowed and fullscreen.
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  /// The window's framebuffer has a depth buffer.
  bool hasDepth() const { return hasDepth_; }
  /// The context is OpenGL ES.
  bool gles() const { return gles_; }
  /// "OpenGL 4.5 (Core Profile) Mesa ... / llvmpipe" or similar.
  const std::string& description() const { return description_; }

 private:
  static int WatchEvent(void* self, SDL_Event* event);

  bool headless_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  bool watching_ = false;
  bool gles_ = false;
  bool hasDepth_ = false;
  bool fullscreen_ = false;
  // Set inside SDL's event watch, read on the next frame.
  bool fullscreenToggle_ = false;
  bool overlayToggle_ = false;
  bool quitRequested_ = false;
  std::string description_;
};

}  // namespace stuntline
