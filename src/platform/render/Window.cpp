/*
 * Creates an SDL window with an OpenGL context and turns window and key events into flags for the
 * frame loop. Open starts SDL video, tries up to two context profiles, records what the driver
 * gave and, last of all, registers WatchEvent. Poll later applies the fullscreen flag, while the
 * quit and overlay flags wait for the caller to read them. Close undoes whatever part of Open
 * succeeded, so it also cleans up after a failed Open.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include "platform/render/GlApi.h"
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/Log.h"

namespace stuntline {

Window::~Window() { Close(); }

bool Window::Open(const RendererConfig& config, bool depth, std::string& error) {
  headless_ = config.headless;
  // SDL picks its driver during initialisation, so the variable must be set first. If video is
  // already running, the call below only adds a reference and the old driver stays.
  if (config.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = fmt::format("SDL video: {}", SDL_GetError());
    return false;
  }
  ownsVideo_ = true;
  if (config.headless && std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0)
    LogWarning("render", "headless run on the \"{}\" video driver (SDL video was started before the renderer)",
               SDL_GetCurrentVideoDriver());

  for (int attempt = 0; attempt < 2 && !context_; ++attempt) {
    // The first attempt takes the configured profile, the second the other one: with gles false,
    // false != false gives desktop, then false != true gives ES.
    const bool es = config.gles != (attempt == 1);
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.headless) flags |= SDL_WINDOW_HIDDEN;
    else flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(config.width, 1), std::max(config.height, 1), flags);
    if (!window_) {
      error = fmt::format("window: {}", SDL_GetError());
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = fmt::format("{} context: {}", es ? "OpenGL ES 3.0" : "OpenGL 3.3", SDL_GetError());
      // The GL attributes take effect when a window is created, so the next attempt needs a new
      // window.
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
  }
  if (!context_) return false;
  SDL_GL_MakeCurrent(window_, context_);
  int depthBits = 0;
  // The 24 bits above are only a request. The real size can be queried once a context is current,
  // and 16 bits are enough to count.
  hasDepth_ = depth && SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits) == 0 && depthBits >= 16;
  fullscreen_ = config.fullscreen && !config.headless;
#ifdef __EMSCRIPTEN__
  gles_ = true;  // WebGL 2 is OpenGL ES 3.0
  const int version = 30;
#else
  gles_ = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
#endif
  // Versions are ten times major plus minor, so 33 means 3.3.
  if (version < (gles_ ? 30 : 33)) {
    error = fmt::format("GL version {}.{} is too old", version / 10, version % 10);
    return false;
  }
  description_ = fmt::format("{} / {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  if (config.headless) SDL_GL_SetSwapInterval(0);
  else if (!config.vsync) SDL_GL_SetSwapInterval(0);
  else if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive where the driver has it
  // Registered after the last failure return, so a failed Open never leaves SDL holding this
  // pointer.
  SDL_AddEventWatch(&Window::WatchEvent, this);
  watching_ = true;
  return true;
}

void Window::Close() {
  if (watching_) SDL_DelEventWatch(&Window::WatchEvent, this);
  watching_ = false;
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo_ = false;
}

void Window::MakeCurrent() const {
  if (context_) SDL_GL_MakeCurrent(window_, context_);
}

void Window::DrawableSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::Present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

int Window::WatchEvent(void* userData, SDL_Event* event) {
  // Runs inside SDL's event pump on the main thread: set flags only, no GL.
  auto* self = static_cast<Window*>(userData);
  switch (event->type) {
    case SDL_QUIT:
      self->quitRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event->window.event == SDL_WINDOWEVENT_CLOSE && self->window_ &&
          event->window.windowID == SDL_GetWindowID(self->window_))
        self->quitRequested_ = true;
      break;
    case SDL_KEYDOWN:
      // Without this, holding F11 down would keep switching between windowed and fullscreen.
      if (event->key.repeat) break;
      if (event->key.keysym.scancode == SDL_SCANCODE_F11) self->fullscreenToggle_ = true;
      // Flips rather than sets, so two presses between reads cancel out; two F11 presses before a
      // Poll still give one switch.
      if (event->key.keysym.scancode == SDL_SCANCODE_F3) self->overlayToggle_ = !self->overlayToggle_;
      break;
    default:
      break;
  }
  return 1;
}

void Window::Poll(bool pumpEvents) {
  if (pumpEvents) {
    SDL_PumpEvents();
    // Watches run as events are queued, so emptying the queue loses none of the flags.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  if (fullscreenToggle_) {
    fullscreenToggle_ = false;
    SetFullscreen(!fullscreen_);
  }
}

bool Window::TakeOverlayToggle() { return std::exchange(overlayToggle_, false); }

void Window::SetFullscreen(bool fullscreen) {
  if (!window_ || headless_ || fullscreen == fullscreen_) return;
  // fullscreen_ changes only after SDL succeeds, so a failed switch can be asked for again.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning("render", "fullscreen switch failed: {}", SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
}

}  // namespace stuntline
