// Command lines: the bytes split into arguments at each newline.
#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "app/RunOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace stuntline;
  const std::string_view text = FuzzText(data, size);
  std::vector<std::string> args;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string_view::npos; from = at + 1)
    args.emplace_back(text.substr(from, at - from));
  // The text after the last newline is pushed even when empty, so n newlines give n + 1 arguments,
  // and an empty input gives one empty argument.
  args.emplace_back(text.substr(from));
  std::string error;
  RunOptions::Parse(args, error);
  return 0;
}
