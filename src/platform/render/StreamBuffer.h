#pragma once
// A vertex array over one buffer that is refilled every frame (debug lines, UI
// rectangles, particle sprites): the buffer grows to the largest frame seen and
// is then overwritten in place. Used only while the renderer's context is current.
#include "platform/render/GlApi.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace stuntline {

class StreamBuffer {
 public:
  /// One float vertex attribute: shader location, component count, byte offset in the vertex.
  struct Attribute {
    GLuint location;
    GLint components;
    std::size_t offset;
  };

  StreamBuffer() = default;
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;
  ~StreamBuffer();

  /// Make the vertex array for vertices of stride bytes with these attributes.
  void Create(GLsizei stride, std::initializer_list<Attribute> attributes);
  /// Bind the vertex array and copy the vertices into the buffer.
  template <class V>
  void Fill(const std::vector<V>& vertices) {
    Fill(vertices.data(), static_cast<GLsizeiptr>(vertices.size() * sizeof(V)));
  }
  void Fill(const void* data, GLsizeiptr bytes);

 private:
  GLuint vao_ = 0, vbo_ = 0;
  GLsizeiptr capacity_ = 0;
};

}  // namespace stuntline
