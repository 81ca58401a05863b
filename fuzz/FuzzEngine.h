#pragma once
// The engine the fuzz targets read into: the shipped project settings and
// every game class, no devices. Made once per process.
#include <string>
#include <string_view>

namespace stuntline {

class Engine;

/// The shared engine.
Engine& FuzzEngine();

/// The fuzzer's bytes as text.
inline std::string_view FuzzText(const unsigned char* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace stuntline
