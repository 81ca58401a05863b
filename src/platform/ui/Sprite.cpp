/*
 * Pairs a shared texture with a pixel rectangle and converts that rectangle to texture
 * coordinates. FromImage wraps the picture in a texture and hands over to FromTexture.
 */
#include "platform/ui/Sprite.h"

#include "platform/render/Texture.h"

namespace stuntline {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Vec4 rect, Vec2 pivot)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::string name, std::shared_ptr<Texture> texture) {
  // Measured before the pointer is moved away below; a null texture gives an empty rectangle.
  const Vec4 rect = texture ? Vec4(0.0f, 0.0f, texture->width(), texture->height()) : Vec4(0.0f);
  return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, Vec2(0.0f, 0.0f));
}

std::shared_ptr<Sprite> Sprite::FromImage(std::string name, Image image) {
  return FromTexture(std::move(name), std::make_shared<Texture>(std::move(image)));
}

Vec2 Sprite::uvMin() const {
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0.0f, 0.0f};
  return {rect_.x / texture_->width(), rect_.y / texture_->height()};
}

Vec2 Sprite::uvMax() const {
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {1.0f, 1.0f};
  // In a texture 256 wide, x 64 and width 32 give u from 0.25 to 0.375.
  return {(rect_.x + rect_.z) / texture_->width(), (rect_.y + rect_.w) / texture_->height()};
}

}  // namespace stuntline
