#pragma once
// A picture for the UI: a texture and the part of it to show. Sprites come from
// picture files (assets, by path; "file.png#x,y,w,h" takes a sub-rectangle) or
// are made at run time from a texture or a downloaded picture.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace stuntline {

class Image;
class Texture;

class Sprite {
 public:
  /// A sprite over rect (x, y, width, height in texture pixels from the top-left) with a pivot.
  Sprite(std::string name, std::shared_ptr<Texture> texture, Vec4 rect, Vec2 pivot = {0.5f, 0.5f});

  /// The whole texture, pivot (0, 0).
  static std::shared_ptr<Sprite> FromTexture(std::string name, std::shared_ptr<Texture> texture);
  /// The whole picture in a new texture, pivot (0, 0) (pictures fetched at run time).
  static std::shared_ptr<Sprite> FromImage(std::string name, Image image);

  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// x, y, width, height in texture pixels from the top-left.
  Vec4 rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  /// Texture coordinates of the rectangle's top-left and bottom-right.
  Vec2 uvMin() const;
  Vec2 uvMax() const;

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  Vec4 rect_;
  Vec2 pivot_;
};

}  // namespace stuntline
