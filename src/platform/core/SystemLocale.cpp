/*
 * Copies the language of each locale SDL lists, in SDL's order, up to the entry whose language is
 * null; a null list gives an empty result.
 */
#include "platform/core/SystemLocale.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>

namespace stuntline {

std::vector<std::string> SystemLocale::PreferredLanguages() {
  std::vector<std::string> languages;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* l = locales; l->language; ++l) languages.emplace_back(l->language);
    SDL_free(locales);
  }
  return languages;
}

}  // namespace stuntline
