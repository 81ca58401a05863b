#include "platform/ui/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/Log.h"

namespace stuntline {

struct FontLibrary::Face {
  FT_Face face = nullptr;
  int pixelSize = 0;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

namespace {
std::uint64_t GlyphKey(bool bold, int pixelSize, char32_t codepoint) {
  return (static_cast<std::uint64_t>(bold) << 63) | (static_cast<std::uint64_t>(pixelSize & 0x7fffffff) << 32) |
         static_cast<std::uint64_t>(codepoint);
}
// Empty space around each glyph keeps filtering from reaching a neighbour.
constexpr int kPadding = 1;
}  // namespace

FontLibrary::FontLibrary(std::string regularFont, std::string boldFont)
    : names_{std::move(regularFont), std::move(boldFont)} {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    LogError("ui", "FreeType did not start; labels will not draw");
    return;
  }
  library_ = library;
}

FontLibrary::~FontLibrary() {
  faces_[0].reset();
  faces_[1].reset();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

FontLibrary::Face* FontLibrary::OpenFace(bool bold) {
  const int i = bold ? 1 : 0;
  if (faces_[i]) return faces_[i].get();
  if (faceFailed_[i] || !library_) return nullptr;
  const std::optional<std::filesystem::path> file = finder_ ? finder_(names_[i]) : std::nullopt;
  if (!file) {
    faceFailed_[i] = true;
    LogError("ui", "font {} is not in the assets; its labels use the other face", names_[i]);
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  if (FT_New_Face(static_cast<FT_Library>(library_), file->c_str(), 0, &face->face) != 0) {
    face->face = nullptr;
    faceFailed_[i] = true;
    LogError("ui", "cannot open the font {}; its labels use the other face", file->string());
    return nullptr;
  }
  faces_[i] = std::move(face);
  return faces_[i].get();
}

FontLibrary::Face* FontLibrary::FaceFor(bool bold) {
  if (Face* face = OpenFace(bold)) return face;
  return OpenFace(!bold);
}

bool FontLibrary::SetSize(Face& face, int pixelSize) {
  if (face.pixelSize == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  face.pixelSize = pixelSize;
  return true;
}

LineMetrics FontLibrary::Metrics(bool bold, int pixelSize) {
  const std::uint64_t key = GlyphKey(bold, pixelSize, 0);
  if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  Face* face = FaceFor(bold);
  if (!face || !SetSize(*face, pixelSize)) return {};
  const FT_Size_Metrics& m = face->face->size->metrics;
  LineMetrics out{static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.height) / 64.0f};
  metrics_.emplace(key, out);
  return out;
}

const GlyphInfo* FontLibrary::Glyph(bool bold, int pixelSize, char32_t codepoint) {
  const std::uint64_t key = GlyphKey(bold, pixelSize, codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  Face* face = FaceFor(bold);
  if (!face || !SetSize(*face, pixelSize)) return nullptr;
  // A character the face lacks loads glyph 0, the face's box.
  if (FT_Load_Char(face->face, codepoint, FT_LOAD_RENDER) != 0) return nullptr;
  const FT_GlyphSlot g = face->face->glyph;
  GlyphInfo info;
  info.bearingX = g->bitmap_left;
  info.bearingY = g->bitmap_top;
  info.advance = static_cast<float>(g->advance.x) / 64.0f;
  const int w = static_cast<int>(g->bitmap.width), h = static_cast<int>(g->bitmap.rows);
  if (w > 0 && h > 0) {
    AtlasSlot slot;
    bool room = atlas_.Reserve(w + 2 * kPadding, h + 2 * kPadding, slot);
    if (!room) {
      // Full at its largest: start over; labels lay themselves out again.
      atlas_.Clear();
      glyphs_.clear();
      room = atlas_.Reserve(w + 2 * kPadding, h + 2 * kPadding, slot);
    }
    if (room) {
      info.slot = AtlasSlot{slot.x + kPadding, slot.y + kPadding, w, h};
      atlas_.Write(info.slot, g->bitmap.buffer, g->bitmap.pitch);
    }
    ++rasterised_;
  }
  return &glyphs_.emplace(key, info).first->second;
}

}  // namespace stuntline
