/*
 * Keeps one vertex array over one buffer, laid out once by Create and rewritten from its first
 * byte by each Fill, which leaves the array bound for the draw that follows.
 */
#include "platform/render/StreamBuffer.h"

#include <algorithm>

namespace stuntline {

StreamBuffer::~StreamBuffer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void StreamBuffer::Create(GLsizei stride, std::initializer_list<Attribute> attributes) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  for (const Attribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    // With a buffer bound, the last argument is a byte offset into it, and the vertex array
    // remembers that buffer.
    glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
  }
}

void StreamBuffer::Fill(const void* data, GLsizeiptr bytes) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fills of 10,000 and then 70,000 bytes allocate 65,536 and then 70,000; smaller fills reuse the
  // storage.
  if (bytes > capacity_) {
    capacity_ = std::max<GLsizeiptr>(bytes, 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

}  // namespace stuntline
