// Material text, read as a material of the shipped assets would be.
#include "FuzzEngine.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace stuntline;
  std::string error;
  Material::Parse(FuzzEngine(), FuzzText(data, size), "Fuzz", "materials/Fuzz.material.json", error);
  return 0;
}
