/*
 * Draws debug output over the scene with one flat-colour shader: line segments placed in the
 * world, and a four-line panel of timings placed in screen pixels. Both paths clear and refill the
 * same vertex list, upload it through the same stream buffer and issue a single draw call; they
 * differ in matrix and primitive type. Text uses no texture, since each lit font pixel becomes a
 * small rectangle. Build has to succeed before either path draws.
 */
#include "platform/render/DebugOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/RenderShaders.h"

namespace stuntline {

namespace {

// A 5x7 pixel font for the overlay: rows top to bottom, bit 4 the left column.
struct Glyph {
  char c;
  std::uint8_t rows[7];
};
// AddText searches this table from the start, so the order of entries is free. Only capitals are
// listed because the text is upper-cased first, and a character without an entry shows as a blank.
constexpr Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};

}  // namespace

// Slots 0 and 1 must agree with the inputs of the flat vertex shader. When the program fails to
// build, the stream buffer is not created.
bool DebugOverlay::Build(bool gles, std::string& error) {
  if (!program_.Build("flat", shaders::kFlatVertex, shaders::kFlatFragment, gles, error)) return false;
  viewProjection_ = program_.Uniform("uViewProjection");
  stream_.Create(sizeof(Vertex), {{0, 3, offsetof(Vertex, position)}, {1, 4, offsetof(Vertex, color)}});
  return true;
}

// Two triangles sharing the diagonal from (x0, y0) to (x1, y1), so a rectangle costs six vertices.
void DebugOverlay::AddQuad(float x0, float y0, float x1, float y1, Vec4 color) {
  vertices_.push_back({{x0, y0, 0}, color});
  vertices_.push_back({{x1, y0, 0}, color});
  vertices_.push_back({{x1, y1, 0}, color});
  vertices_.push_back({{x0, y0, 0}, color});
  vertices_.push_back({{x1, y1, 0}, color});
  vertices_.push_back({{x0, y1, 0}, color});
}

// x and y are the top-left corner of the first character, and pixel is the side of one font pixel
// on screen.
void DebugOverlay::AddText(std::string_view text, float x, float y, float pixel, Vec4 color) {
  for (char raw : text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
    for (const Glyph& g : kFont) {
      if (g.c != c) continue;
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g.rows[row] & (0x10 >> col))
            AddQuad(x + col * pixel, y + row * pixel, x + (col + 1) * pixel, y + (row + 1) * pixel, color);
      break;
    }
    // Five columns and one empty one make a cell of six font pixels. The step is taken even when
    // no glyph matched, which is how a space gets its width.
    x += 6 * pixel;
  }
}

// An empty list returns before any GL state is touched. Otherwise the depth test is still off on
// return, so a later pass that needs it must turn it on.
int DebugOverlay::DrawLines(const std::vector<DebugLine>& lines, const Mat4& viewProjection) {
  if (lines.empty()) return 0;
  vertices_.clear();
  for (const DebugLine& line : lines) {
    vertices_.push_back({line.from, ToVec4(line.color)});
    vertices_.push_back({line.to, ToVec4(line.color)});
  }
  stream_.Fill(vertices_);
  // Outlines are meant to be seen through what they outline.
  glDisable(GL_DEPTH_TEST);
  glUseProgram(program_.id());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
  return 1;
}

void DebugOverlay::DrawPanel(const RenderStats& stats, std::optional<double> physicsMs, int width, int height) {
  vertices_.clear();
  // One font pixel per 360 rows of picture, but at least 2: a height of 720 gives 2 and 1080 gives
  // 3. A text line then takes seven rows plus two of spacing.
  const float pixel = std::max(2.0f, std::round(height / 360.0f));
  const float line = 9 * pixel;
  std::string text[4];
  // A frame time of zero shows as 0 FPS instead of dividing by it; 20 ms shows as 50.
  text[0] = fmt::format("FRAME {:.2f} MS  {:.0f} FPS", stats.frameMs, stats.frameMs > 0 ? 1000.0 / stats.frameMs : 0.0);
  text[1] = fmt::format("CPU SUBMIT {:.2f} MS PREPARE {:.2f}", stats.cpuSubmitMs, stats.prepareMs);
  text[2] = physicsMs ? fmt::format("PHYSICS {:.2f} MS", *physicsMs) : std::string("PHYSICS -");
  text[3] = fmt::format("DRAWS {} SHADOW {} TRIS {}", stats.drawCalls, stats.shadowDrawCalls, stats.triangles);
  // The backdrop has room for 34 characters and a margin, 618 by 114 at a font pixel of 3. It must
  // be added before the text, because triangles blend in the order they stand in the list. Widen
  // it if a line of text grows.
  AddQuad(0, 0, 6 * pixel * 34 + 2 * pixel, line * 4 + 2 * pixel, {0, 0, 0, 0.6f});
  for (int i = 0; i < 4; ++i) AddText(text[i], 2 * pixel, 2 * pixel + i * line, pixel, {1, 1, 0.4f, 1});
  stream_.Fill(vertices_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  // Bottom is height and top is 0, so y runs down from the top-left corner and vertices can be
  // given directly in pixels.
  const Mat4 screen = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(screen));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  // Blending and culling go back to the state the scene drawing expects, but the depth test stays
  // off.
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace stuntline
