// A panel drawn from its quads by a small software rasteriser: layout, tints,
// sprite coordinates and glyph coverage checked by pixels, without a GPU.
#include <cmath>

#include "UiTestKit.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace stuntline::test {
namespace {

// Draw quads in order over an opaque background, sampling textures at the
// nearest texel and blending by opacity.
Image Rasterise(const std::vector<ScreenQuad>& quads, int width, int height, Color background) {
  // Quads paint in vector order, so a later one covers or blends over what earlier ones left in
  // the image.
  Image out(width, height, background);
  for (const ScreenQuad& q : quads) {
    Vec2 lo = q.min, hi = q.max;
    // A negative clip width marks an unclipped quad. Clipping narrows only lo and hi; q.min and
    // q.max stay whole so that texture coordinates below don't shift or squeeze when part of the
    // quad is cut off.
    if (q.clip.z >= 0) lo = glm::max(lo, Vec2(q.clip.x, q.clip.y)), hi = glm::min(hi, Vec2(q.clip.x + q.clip.z, q.clip.y + q.clip.w));
    // Floor and ceil take in each pixel the box touches, and the clamps keep the loops inside the
    // image, so a quad wholly off screen runs no iterations.
    for (int y = std::max(0, static_cast<int>(std::floor(lo.y))); y < std::min(height, static_cast<int>(std::ceil(hi.y))); ++y)
      for (int x = std::max(0, static_cast<int>(std::floor(lo.x))); x < std::min(width, static_cast<int>(std::ceil(hi.x))); ++x) {
        const Vec2 p(x + 0.5f, y + 0.5f);
        // The pixel's centre decides coverage, with the far edge excluded. Two quads meeting at x
        // = 10.5 therefore never both paint pixel 10: its centre belongs to the right-hand one.
        if (p.x < lo.x || p.x >= hi.x || p.y < lo.y || p.y >= hi.y) continue;
        Color src = q.color;
        if (q.texture) {
          // Passing the test above means q.min < q.max on both axes, so this never divides by
          // zero.
          const Vec2 uv = glm::mix(q.uvMin, q.uvMax, (p - q.min) / (q.max - q.min));
          const Image& img = q.texture->image();
          // Truncation picks the texel: in a picture 2 wide, 0.49 gives 0 and 0.5 gives 1. The
          // clamp catches a coordinate of exactly 1, which would index one past the end.
          const int tx = std::clamp(static_cast<int>(uv.x * img.width()), 0, img.width() - 1);
          const int ty = std::clamp(static_cast<int>(uv.y * img.height()), 0, img.height() - 1);
          src = Multiply(img.GetPixel(tx, ty), src);
        }
        const Color dst = out.GetPixel(x, y);
        // Source over destination, with the result kept opaque. A disabled button over the panel
        // gives red 0.78 * 0.5 + 0 * 0.5 = 0.39 and blue 0.78 * 0.5 + 0.5 * 0.5 = 0.64.
        out.SetPixel(x, y, Color{src.r * src.a + dst.r * (1 - src.a), src.g * src.a + dst.g * (1 - src.a),
                                 src.b * src.a + dst.b * (1 - src.a), 1});
      }
  }
  return out;
}

// Alpha is not compared, because Rasterise writes 1 for each pixel it paints.
void ExpectPixel(const Image& image, int x, int y, Color expected, const char* what) {
  const Color c = image.GetPixel(x, y);
  EXPECT_NEAR(c.r, expected.r, 0.01f) << what;
  EXPECT_NEAR(c.g, expected.g, 0.01f) << what;
  EXPECT_NEAR(c.b, expected.b, 0.01f) << what;
}

class RasterTest : public UiFixture {};

TEST_F(RasterTest, PanelShowsItsLayoutTintsSpritesAndText) {
  // Half the reference size: every unit is half a pixel.
  ui.SetScreenSize(Vec2(640, 360));
  const Color blue{0, 0, 0.5f, 1};
  // The rectangles noted beside the elements are x, y, width, height in screen pixels from the top
  // left. Here 800x400 units become 400x200 pixels, centred at (640 - 400) / 2 = 120 and (360 -
  // 200) / 2 = 80.
  Object& panel = Panel("Panel", *canvas, Centered({0, 0}, {800, 400}), blue);  // {120, 80, 400, 200}
  // Layout y runs upwards while screen y runs down: the panel's bottom is at 280, less 10 pixels
  // of offset and 40 of height, which gives 230.
  Button& off = MakeButton("Off", panel, Layout{{0, 0}, {0, 0}, {0, 0}, {20, 20}, {160, 80}});  // {130, 230, 80, 40}
  off.interactable = false;
  Button& held = MakeButton("Held", panel, Layout{{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {160, 80}});  // {430, 230, 80, 40}
  // A 2x2 picture: red, green / blue, white; the sprite takes its bottom-right texel.
  Image picture(2, 2);
  picture.SetPixel(0, 0, Color{1, 0, 0, 1});
  picture.SetPixel(1, 0, Color{0, 1, 0, 1});
  picture.SetPixel(0, 1, Color{0, 0, 1, 1});
  picture.SetPixel(1, 1, Color{1, 1, 1, 1});
  auto texture = std::make_shared<Texture>(picture, TextureFilter::Nearest);
  Object& whole = Panel("Whole", panel, Layout{{0, 1}, {0, 1}, {0, 1}, {20, -20}, {80, 80}});  // {130, 90, 40, 40}
  whole.GetComponent<UiImage>()->SetSprite(Sprite::FromTexture("flag", texture));
  Object& corner = Panel("Corner", panel, Layout{{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {80, 80}});  // {470, 90, 40, 40}
  // The rectangle is in texels: column 1, row 1, one by one. That texel is white, so the tint
  // should come through unchanged.
  corner.GetComponent<UiImage>()->SetSprite(std::make_shared<Sprite>("flag#1,1,1,1", texture, Vec4(1, 1, 1, 1)));
  corner.GetComponent<UiImage>()->color = Color{1, 1, 0, 1};  // tinted yellow
  Object& label = Element("Label", panel, Centered({0, 40}, {300, 80}));  // {245, 140, 150, 40}
  auto* text = label.AddComponent<Text>();
  text->text = "OK";
  text->fontSize = 60;
  text->bold = true;
  text->color = Color{1, 1, 1, 1};
  text->alignment = static_cast<int>(TextAlignment::MiddleCenter);
  Object& bar = Panel("Bar", panel, Layout{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {200, 40}},
                      Color{1, 0.5f, 0, 1});  // {270, 250, 100, 20}
  bar.GetComponent<UiImage>()->fillMethod = static_cast<int>(FillMethod::Horizontal);
  bar.GetComponent<UiImage>()->fillAmount = 0.5f;

  // The finger goes down and is not lifted, so the button is still held when the quads are built.
  // The frame must run in between for the injected event to reach the button.
  Pointer(1, PointerKind::Down, CentreOf(held.object()));
  Frame();
  ASSERT_TRUE(held.isHeld());
  std::vector<ScreenQuad> quads;
  ui.BuildQuads(quads);
  const Image image = Rasterise(quads, 640, 360, Color{0, 0, 0, 1});

  ExpectPixel(image, 50, 50, Color{0, 0, 0, 1}, "outside the panel");
  ExpectPixel(image, 125, 85, blue, "panel corner");
  ExpectPixel(image, 515, 275, blue, "panel's other corner");
  // Disabled look: (0.78, 0.78, 0.78, 0.5) over blue.
  ExpectPixel(image, 170, 250, Color{0.39f, 0.39f, 0.64f, 1}, "disabled button");
  ExpectPixel(image, 470, 250, Color{0.78f, 0.78f, 0.78f, 1}, "pressed button");
  ExpectPixel(image, 135, 95, Color{1, 0, 0, 1}, "picture's top-left");
  ExpectPixel(image, 165, 95, Color{0, 1, 0, 1}, "picture's top-right");
  ExpectPixel(image, 135, 125, Color{0, 0, 1, 1}, "picture's bottom-left");
  // Two opposite corners are sampled to show that one texel fills the element. Had the entire
  // picture been drawn, this corner would be the red texel times yellow, which is red.
  ExpectPixel(image, 475, 95, Color{1, 1, 0, 1}, "sub-rectangle sprite, tinted");
  ExpectPixel(image, 505, 125, Color{1, 1, 0, 1}, "sub-rectangle sprite, tinted");
  // Half of the bar's 100 pixels is filled, from 270 to 320; one sample falls on each side of that
  // edge.
  ExpectPixel(image, 275, 260, Color{1, 0.5f, 0, 1}, "filled half of the bar");
  ExpectPixel(image, 365, 260, blue, "empty half of the bar");

  // The label: white glyph coverage inside its box, none outside it.
  int inside = 0, outside = 0;
  for (int y = 80; y < 280; ++y)
    for (int x = 120; x < 520; ++x) {
      const Color c = image.GetPixel(x, y);
      // Only nearly white pixels count. This drops the pressed button at 0.78 as well as the faint
      // edges of glyphs.
      if (c.r < 0.9f || c.g < 0.9f || c.b < 0.9f) continue;
      const bool inLabel = x >= 245 && x < 395 && y >= 140 && y < 180;
      // The picture's own bottom-right texel is white too, so its box must not count as stray
      // glyph coverage.
      const bool inPicture = x >= 130 && x < 170 && y >= 90 && y < 130;
      if (inLabel) ++inside;
      else if (!inPicture) ++outside;
    }
  EXPECT_GT(inside, 150);  // two bold glyphs some 20 pixels tall
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace stuntline::test
