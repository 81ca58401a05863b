/*
 * Turns text into positioned glyphs whose bitmaps lie in one atlas. Shape splits a line into runs
 * by the face that has the characters, ShapeRun has HarfBuzz choose and place the glyphs, and
 * GlyphByIndex renders those not yet in glyphs_. Faces open on first request through the finder,
 * and failures are remembered, so SetAssetFinder must come before the first request. Each face has
 * one current pixel size, so SetSize must run before its metrics, glyphs or shaper are used. When
 * the atlas fills up, it and glyphs_ are emptied together, which ends the life of pointers got
 * from Glyph.
 */
#include "platform/ui/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "platform/core/AssetReader.h"
#include "platform/core/Log.h"

namespace stuntline {

struct FontLibrary::Face {
  std::vector<std::uint8_t> bytes;  // FreeType reads the face from these for as long as it is open
  int which = 0;
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  int pixelSize = 0;
  // The shaper refers to the face and the face reads bytes, so they go in that order; bytes is
  // freed after this body.
  ~Face() {
    if (shaper) hb_font_destroy(shaper);
    if (face) FT_Done_Face(face);
  }
};

namespace {
// Which face (two bits), pixel size and glyph index; the metrics use glyph index 0 of a face.
std::uint64_t GlyphKey(int face, int pixelSize, std::uint32_t id) {
  // Face 1 at 16 pixels, glyph 5, gives 0x4000001000000005.
  return (static_cast<std::uint64_t>(face & 3) << 62) | (static_cast<std::uint64_t>(pixelSize & 0x3fffffff) << 32) |
         static_cast<std::uint64_t>(id);
}

// Decodes the UTF-8 character at i, moving i past it; a broken byte reads as U+FFFD.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  // How many bytes follow the first: 1 for 0xC3, and -1 for a byte that cannot begin a character,
  // such as 0x80.
  const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return c;
  }
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return U'\uFFFD';
  }
  // Keeps the payload bits of the first byte: 0xC3 0xA9 gives 3, then 3 * 64 + 41 = 233, which is
  // U+00E9.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Stops at the byte that does not fit, which is then read as the start of the next
      // character.
      i += k;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}
// Empty space around each glyph keeps filtering from reaching a neighbour.
constexpr int kPadding = 1;
}  // namespace

FontLibrary::FontLibrary(std::string regularFont, std::string boldFont, std::string fallbackFont)
    : names_{std::move(regularFont), std::move(boldFont), std::move(fallbackFont)} {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    LogError("ui", "FreeType did not start; labels will not draw");
    return;
  }
  library_ = library;
  buffer_ = hb_buffer_create();
}

FontLibrary::~FontLibrary() {
  // FT_Done_FreeType also closes faces still open, so these must be gone before it runs.
  for (auto& face : faces_) face.reset();
  if (buffer_) hb_buffer_destroy(static_cast<hb_buffer_t*>(buffer_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

FontLibrary::Face* FontLibrary::OpenFace(int i) {
  if (faces_[i]) return faces_[i].get();
  if (faceFailed_[i] || !library_) return nullptr;
  const std::optional<std::filesystem::path> file = finder_ ? finder_(names_[i]) : std::nullopt;
  if (!file) {
    faceFailed_[i] = true;
    LogError("ui", "font {} is not in the assets; {}", names_[i],
             i == kFallback ? "characters the main faces lack draw as boxes" : "its labels use the other face");
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  std::string error;
  if (!AssetReader::Read(*file, face->bytes, error) ||
      FT_New_Memory_Face(static_cast<FT_Library>(library_), face->bytes.data(), static_cast<FT_Long>(face->bytes.size()),
                         0, &face->face) != 0) {
    // Keeps ~Face from closing a face that never opened.
    face->face = nullptr;
    faceFailed_[i] = true;
    LogError("ui", "cannot open the font {}; {}", error.empty() ? file->string() : error,
             i == kFallback ? "characters the main faces lack draw as boxes" : "its labels use the other face");
    return nullptr;
  }
  face->which = i;
  face->shaper = hb_ft_font_create_referenced(face->face);
  faces_[i] = std::move(face);
  return faces_[i].get();
}

FontLibrary::Face* FontLibrary::FaceFor(bool bold) {
  // The other weight stands in; the result is null only when neither opens.
  if (Face* face = OpenFace(bold ? 1 : 0)) return face;
  return OpenFace(bold ? 0 : 1);
}

bool FontLibrary::SetSize(Face& face, int pixelSize) {
  if (face.pixelSize == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  face.pixelSize = pixelSize;
  // HarfBuzz keeps its own scale and must be told of the new size, or advances would stay those of
  // the old one.
  if (face.shaper) hb_ft_font_changed(face.shaper);
  return true;
}

LineMetrics FontLibrary::Metrics(bool bold, int pixelSize) {
  const std::uint64_t key = GlyphKey(bold ? 1 : 0, pixelSize, 0) | (1ull << 31);
  if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  Face* face = FaceFor(bold);
  if (!face || !SetSize(*face, pixelSize)) return {};
  const FT_Size_Metrics& m = face->face->size->metrics;
  // FreeType gives these in 1/64 pixel: 928 is 14.5 pixels.
  LineMetrics out{static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.height) / 64.0f};
  metrics_.emplace(key, out);
  return out;
}

const GlyphInfo* FontLibrary::Glyph(bool bold, int pixelSize, char32_t codepoint) {
  Face* face = FaceFor(bold);
  if (!face || !SetSize(*face, pixelSize)) return nullptr;
  // A character the face lacks is glyph 0, the face's box.
  return GlyphByIndex(*face, pixelSize, FT_Get_Char_Index(face->face, codepoint));
}

void FontLibrary::Shape(bool bold, int pixelSize, std::string_view text, std::vector<ShapedGlyph>& out) {
  Face* main = FaceFor(bold);
  if (!main || !buffer_ || text.empty()) return;
  // Runs of characters the main face has, and runs it lacks, which the fallback
  // face draws when it has them.
  std::size_t runStart = 0;
  bool runFallback = false;
  Face* fallback = nullptr;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t cp = NextCodepoint(text, i);
    bool useFallback = false;
    // Spaces and control characters stay with the main face even when it lacks them.
    if (cp > U' ' && FT_Get_Char_Index(main->face, cp) == 0) {
      if (!fallback && !faceFailed_[kFallback]) fallback = OpenFace(kFallback);
      useFallback = fallback && FT_Get_Char_Index(fallback->face, cp) != 0;
    }
    // A run ends where the face changes. Two letters, one character only the fallback has, and a
    // letter make three runs; at the very start there is nothing to shape yet.
    if (useFallback != runFallback && at > runStart) {
      ShapeRun(runFallback ? *fallback : *main, pixelSize, text, runStart, at, out);
      runStart = at;
    }
    runFallback = useFallback;
  }
  ShapeRun(runFallback ? *fallback : *main, pixelSize, text, runStart, text.size(), out);
}

void FontLibrary::ShapeRun(Face& face, int pixelSize, std::string_view text, std::size_t begin, std::size_t end,
                           std::vector<ShapedGlyph>& out) {
  if (begin >= end || !SetSize(face, pixelSize) || !face.shaper) return;
  hb_buffer_t* buffer = static_cast<hb_buffer_t*>(buffer_);
  hb_buffer_clear_contents(buffer);
  // The whole text goes in with the run's range, so HarfBuzz sees the neighbouring characters and
  // clusters count bytes from the start of text.
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                     static_cast<int>(end - begin));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(face.shaper, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  for (unsigned k = 0; k < count; ++k) {
    ShapedGlyph g;
    // After shaping, codepoint holds a glyph index. The info is copied because a later glyph may
    // empty glyphs_.
    if (const GlyphInfo* info = GlyphByIndex(face, pixelSize, infos[k].codepoint)) g.info = *info;
    g.advance = static_cast<float>(positions[k].x_advance) / 64.0f;
    g.offset = Vec2(positions[k].x_offset, positions[k].y_offset) / 64.0f;
    g.cluster = infos[k].cluster;
    out.push_back(g);
  }
}

const GlyphInfo* FontLibrary::GlyphByIndex(Face& face, int pixelSize, std::uint32_t index) {
  const std::uint64_t key = GlyphKey(face.which, pixelSize, index);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  if (!SetSize(face, pixelSize) || FT_Load_Glyph(face.face, index, FT_LOAD_RENDER) != 0) return nullptr;
  const FT_GlyphSlot g = face.face->glyph;
  GlyphInfo info;
  info.bearingX = g->bitmap_left;
  info.bearingY = g->bitmap_top;
  info.advance = static_cast<float>(g->advance.x) / 64.0f;
  const int w = static_cast<int>(g->bitmap.width), h = static_cast<int>(g->bitmap.rows);
  // A space has no bitmap and takes no atlas room; its advance is still stored.
  if (w > 0 && h > 0) {
    AtlasSlot slot;
    bool room = atlas_.Reserve(w + 2 * kPadding, h + 2 * kPadding, slot);
    if (!room) {
      // Full at its largest: start over; labels lay themselves out again.
      atlas_.Clear();
      // Kept entries would point at places now given to other glyphs.
      glyphs_.clear();
      room = atlas_.Reserve(w + 2 * kPadding, h + 2 * kPadding, slot);
    }
    if (room) {
      // A 10 by 12 bitmap reserves 12 by 14, and the slot names only the inner part.
      info.slot = AtlasSlot{slot.x + kPadding, slot.y + kPadding, w, h};
      atlas_.Write(info.slot, g->bitmap.buffer, g->bitmap.pitch);
    }
    ++rasterised_;
  }
  return &glyphs_.emplace(key, info).first->second;
}

}  // namespace stuntline
