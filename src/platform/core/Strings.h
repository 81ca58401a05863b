#pragma once
// Checks and trims for text that comes from outside the game (files, options).
#include <cstddef>
#include <string>
#include <string_view>

namespace stuntline {

/// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// Text fit for an error line: at most max bytes (cut at a character boundary, "..." after
/// the cut), control characters and broken UTF-8 bytes shown as '?'.
std::string Excerpt(std::string_view text, std::size_t max = 60);

/// Excerpt(text) in double quotes.
std::string Quoted(std::string_view text, std::size_t max = 60);

}  // namespace stuntline
