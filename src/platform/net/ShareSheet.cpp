/*
 * Records each share, then, unless headless, copies its subject and text to the clipboard, joined
 * by a line break.
 */
#include "platform/net/ShareSheet.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace stuntline {

ShareSheet::ShareSheet(bool headless) : headless_(headless) {}

void ShareSheet::Share(const std::string& subject, const std::string& text) {
  shared_.push_back({subject, text});
  if (headless_) return;
  const std::string clip = subject + "\n" + text;
  // The clipboard needs SDL's video subsystem, so that is checked first.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(clip.c_str()) != 0)
    LogWarning("net", "nothing to share with here, and the clipboard cannot take it");
  else
    LogInfo("net", "shared text put on the clipboard");
}

}  // namespace stuntline
