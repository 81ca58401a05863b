/*
 * Walks UTF-8 text one sequence at a time. A helper measures the sequence at the front, both loops
 * drop that many bytes and go on, and a length of 0 marks a broken byte: the check rejects the
 * text there, while the excerpt writes '?' and moves on by one byte.
 */
#include "platform/core/Strings.h"

#include <algorithm>

namespace stuntline {

namespace {

// Length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;        // overlong
    else if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;        // overlong
    else if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // The size test comes first, so a sequence cut off by the end of text gives 0 before byte(1) is
  // read.
  if (text.size() < n || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return n;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t n = SequenceLength(text);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

std::string Excerpt(std::string_view text, std::size_t max) {
  std::string out;
  while (!text.empty()) {
    std::size_t n = SequenceLength(text);
    // A broken byte has n == 0 but still costs one byte of output. The dots come on top of max:
    // "abcdef" with max 4 gives "abcd...".
    if (out.size() + std::max<std::size_t>(n, 1) > max) {
      out += "...";
      break;
    }
    if (n == 0 || (n == 1 && (static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7F))) {
      out += '?';
      n = 1;
    } else {
      out.append(text.substr(0, n));
    }
    text.remove_prefix(n);
  }
  return out;
}

std::string Quoted(std::string_view text, std::size_t max) { return "\"" + Excerpt(text, max) + "\""; }

}  // namespace stuntline
